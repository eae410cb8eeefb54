// Answers of the race service as the game reads them: a race list, a sign-up answer (its first
// line the token header, the rest the body) and the id of a published race.
#include <cstddef>
#include <cstdint>
#include <string>

#include "network/race_list.h"
#include "network/race_service_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto list = network::parseRaceList(text)) network::lastPage(list->total);
    const size_t lineEnd = text.find('\n');
    const std::string token = lineEnd == std::string::npos ? std::string() : text.substr(0, lineEnd);
    network::parseSignup(lineEnd == std::string::npos ? text : text.substr(lineEnd + 1), token);
    network::parsePublished(text);
    return 0;
}
