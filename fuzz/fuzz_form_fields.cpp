// A request body through the form reader and every field rule the endpoints apply to it: whole
// numbers, fixed words, and the player-name rules. Refusals are BadRequest; anything else escaping
// is a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "service/bad_request.h"
#include "service/player_name.h"
#include "service/request_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    try {
        const service::RequestFields fields(service::parseForm(body));
        for (const char* name : {"userid", "Page", "track", "timer", "username", "UserName"}) {
            if (!fields.has(name)) continue;
            try {
                fields.whole(name, -1'000'000, 999'999'999'999);
            } catch (const service::BadRequest&) {
            }
            const std::string& text = fields.text(name);
            try {
                service::checkPlayerName(text);
                service::playerNameKey(text);
                service::acceptedPlayerName(text);
                service::reservedForAnotherAccount(text, 57);
            } catch (const service::BadRequest&) {
            }
        }
        fields.expect("game", "User");
    } catch (const service::BadRequest&) {
    }
    int64_t value = 0;
    service::parseWhole(body, INT64_MIN, INT64_MAX, value);
    return 0;
}
