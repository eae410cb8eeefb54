/*
 * Words one line for each doubtful row of a storage box. Each named value is looked up with
 * findSetting, then tested in order: unknown name, value its setting does not accept, accepted
 * value whose row is listed as mistyped. Rows the box could not read come from a separate list and
 * follow after those.
 */
#include "game/box_check.h"

#include <charconv>

#include "game/settings_table.h"

namespace game {

namespace {

std::string shown(const engine::BoxValue& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
    if (const std::string* text = std::get_if<std::string>(&value)) {
        constexpr size_t kLongest = 40;
        std::string out;
        // The cast matters where char is signed: the bytes of UTF-8 above 0x7F would count as
        // negative there and turn into '?' too.
        for (char c : text->substr(0, kLongest)) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
        return '"' + out + (text->size() > kLongest ? "...\"" : "\"");
    }
    char number[32];
    // to_chars gives the shortest text that reads back as the same double, so 0.1 shows as 0.1.
    // That is at most 24 characters, which the buffer holds.
    const auto end = std::to_chars(number, number + sizeof number, std::get<double>(value)).ptr;
    return std::string(number, end);
}

std::string fallbackOf(const SettingKey& key) {
    const auto firstRun = key.firstRunValue();
    return firstRun ? "it reads as its first-run value " + shown(*firstRun) : "it reads as never stored";
}

}  // namespace

std::vector<std::string> badRowsOf(const engine::StorageBox& box) {
    std::vector<std::string> lines;
    for (const auto& [name, value] : box.all()) {
        const std::optional<SettingKey> key = findSetting(name);
        if (!key) {
            lines.push_back("storage box: '" + name + "' is no key of this game; kept as it is");
        } else if (!key->setting->accepts(value)) {
            // A refused value may still have a usable reading, and then the line names that one;
            // otherwise it falls back on the key's first-run value.
            const std::optional<engine::BoxValue> readable = key->setting->readable(value);
            lines.push_back("storage box: '" + name + "' holds " + shown(value) + ", not " +
                            describeValidValues(*key->setting) + "; " +
                            (readable ? "it reads as " + shown(*readable) : fallbackOf(*key)));
        } else if (const auto mistyped = box.mistypedRows().find(name); mistyped != box.mistypedRows().end()) {
            lines.push_back("storage box: the row of '" + name + "' is " + mistyped->second + "; it reads as " +
                            shown(value));
        }
    }
    for (const auto& [name, why] : box.unreadableRows()) {
        const std::optional<SettingKey> key = findSetting(name);
        lines.push_back("storage box: the row of '" + name + "' cannot be read (" + why + "); " +
                        (key ? fallbackOf(*key) : "left as it is"));
    }
    return lines;
}

}  // namespace game
