#include "service/player_name.h"

#include <unicode/unorm2.h>
#include <unicode/uspoof.h>
#include <unicode/ustring.h>

#include <stdexcept>
#include <string_view>
#include <utility>

#include "base/player_name.h"
#include "service/bad_request.h"

namespace service {

namespace {

void checkIcu(UErrorCode status) {
    // U_FAILURE ignores warnings, which matters here: a buffer of exactly the needed length leaves
    // no room for a terminator, and ICU reports that as a warning.
    if (U_FAILURE(status)) throw std::runtime_error(std::string("Unicode library: ") + u_errorName(status));
}

std::u16string toUtf16(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    // The sizing call has no buffer, so overflow is its normal outcome and any other failure is
    // real. The status must be reset before the second call, because ICU functions do nothing when
    // handed a failed status.
    if (status != U_BUFFER_OVERFLOW_ERROR) checkIcu(status);
    std::u16string wide(static_cast<size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8(wide.data(), length, nullptr, text.data(), static_cast<int32_t>(text.size()), &status);
    checkIcu(status);
    return wide;
}

std::string toUtf8(std::u16string_view wide) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strToUTF8(nullptr, 0, &length, wide.data(), static_cast<int32_t>(wide.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR) checkIcu(status);
    std::string text(static_cast<size_t>(length), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(text.data(), length, nullptr, wide.data(), static_cast<int32_t>(wide.size()), &status);
    checkIcu(status);
    return text;
}

using Normalizer = const UNormalizer2* (*)(UErrorCode*);

std::string normalized(std::string_view text, Normalizer instance) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* normalizer = instance(&status);
    checkIcu(status);
    const std::u16string wide = toUtf16(text);
    const auto size = static_cast<int32_t>(wide.size());
    // The result can be longer than the input, so it is measured first instead of reusing the
    // input's size. Both sizes count UTF-16 units.
    const int32_t length = unorm2_normalize(normalizer, wide.data(), size, nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR) checkIcu(status);
    std::u16string result(static_cast<size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    unorm2_normalize(normalizer, wide.data(), size, result.data(), length, &status);
    checkIcu(status);
    return toUtf8(result);
}

// Refuses a name that holds one script's letters among another's where they pass for each other
// (Latin with Cyrillic or Greek), digits of different systems, or marks stacked to hide. Latin
// beside one other script, as in Japanese or Arabic names with Latin letters, is fine. Used from
// many threads at once, which the checker allows as long as nobody changes its settings.
const USpoofChecker* spoofChecker() {
    static const USpoofChecker* const checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* made = uspoof_open(&status);
        uspoof_setChecks(made, USPOOF_RESTRICTION_LEVEL | USPOOF_MIXED_NUMBERS | USPOOF_INVISIBLE, &status);
        uspoof_setRestrictionLevel(made, USPOOF_MODERATELY_RESTRICTIVE);
        // One check is enough for the calls that share the status, since a failure in the first
        // makes the next do nothing.
        checkIcu(status);
        return made;
    }();
    return checker;
}

[[noreturn]] void notAllowed(const std::string& why) { throw BadRequest(422, why); }

void checkCharacters(const std::string& name) {
    switch (base::showFault(name)) {
    case base::NameFault::TurnsDirection: notAllowed("The name holds a character that turns the writing direction.");
    case base::NameFault::Invisible: notAllowed("The name holds an invisible or control character.");
    case base::NameFault::OddSpace: notAllowed("The name holds a space other than the ordinary one.");
    case base::NameFault::TwoSpaces: notAllowed("The name holds two spaces in a row.");
    case base::NameFault::EdgeSpace: notAllowed("The name starts or ends with a space.");
    default: return;
    }
}

std::string skeletonOf(const std::string& text) {
    if (text.empty()) return {};  // the spoof checker refuses empty text
    UErrorCode status = U_ZERO_ERROR;
    const auto size = static_cast<int32_t>(text.size());
    const int32_t length = uspoof_getSkeletonUTF8(spoofChecker(), 0, text.data(), size, nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR) checkIcu(status);
    std::string skeleton(static_cast<size_t>(length), '\0');
    status = U_ZERO_ERROR;
    uspoof_getSkeletonUTF8(spoofChecker(), 0, text.data(), size, skeleton.data(), length, &status);
    checkIcu(status);
    return skeleton;
}

// Look-alikes the Unicode skeleton keeps apart, mostly because it tells the cases apart: digits
// that pass for letters, letter pairs that pass for one letter (the skeleton itself turns "m" into
// "rn"), and the dots of initials. Applied to the folded skeleton, pairs first.
constexpr std::pair<std::string_view, std::string_view> kLookAlikes[] = {
    {"vv", "w"}, {"cl", "d"}, {"0", "o"}, {"1", "l"}, {"i", "l"}, {"|", "l"}, {"5", "s"},
    {"2", "z"}, {"8", "b"}, {"\u00b7", "."}, {"\u2022", "."}, {"\u2219", "."}, {"\u2024", "."}, {"\u30fb", "."},
};

std::string withLookAlikesFolded(const std::string& text) {
    std::string folded;
    for (size_t at = 0; at < text.size();) {
        bool replaced = false;
        for (const auto& [from, to] : kLookAlikes)
            if (std::string_view(text).substr(at).starts_with(from)) {
                folded += to;
                at += from.size();
                replaced = true;
                break;
            }
        if (!replaced) folded += text[at++];
    }
    return folded;
}

}  // namespace

// Account 1 gets "Player101".
std::string defaultPlayerName(int64_t accountId) { return "Player" + std::to_string(100 + accountId); }

std::string playerNameKey(std::string_view name) {
    // The skeleton comes before case folding, so that capitals that pass for other letters (Greek
    // and Cyrillic capitals, "I" for "l") meet their look-alikes; folding again after it makes the
    // case not matter. NFKC with case folding also drops the characters that show nothing.
    const std::string skeleton = skeletonOf(normalized(name, unorm2_getNFKCInstance));
    const std::string folded = normalized(skeleton, unorm2_getNFKCCasefoldInstance);
    return withLookAlikesFolded(skeletonOf(folded));
}

void checkPlayerName(std::string_view name) {
    switch (base::listFault(name)) {
    case base::NameFault::TooLong: throw BadRequest(400, "name too long");
    case base::NameFault::NotUtf8: throw BadRequest(400, "name is not UTF-8 text");
    case base::NameFault::Control: throw BadRequest(400, "name holds a control character");
    case base::NameFault::Breaker: throw BadRequest(400, "name holds ' , / or \"");
    default: return;
    }
}

std::string acceptedPlayerName(std::string_view typed) {
    checkPlayerName(typed);
    const std::string compatible = normalized(typed, unorm2_getNFKCInstance);
    // Compatibility forms can turn into the separators the race list needs for itself (a
    // full-width comma becomes a comma) and grow the name.
    checkPlayerName(compatible);
    const std::string name(typed);
    for (const std::string* form : {&name, &compatible}) {
        checkCharacters(*form);
        UErrorCode status = U_ZERO_ERROR;
        const int32_t suspicious = uspoof_check2UTF8(spoofChecker(), form->data(), static_cast<int32_t>(form->size()), nullptr, &status);
        checkIcu(status);
        if (suspicious != 0) notAllowed("The name mixes letters of different scripts that look alike.");
    }
    return name;
}

bool reservedForAnotherAccount(std::string_view name, int64_t accountId) {
    static const std::string prefix = playerNameKey("player");
    // The bytes found in the keys of the ten digits. A digit's skeleton can be a letter, as 1 and
    // l share one, so comparing with plain 0 to 9 would miss it.
    static const std::string digits = [] {
        std::string keys;
        for (char digit = '0'; digit <= '9'; ++digit) keys += playerNameKey(std::string(1, digit));
        return keys;
    }();
    const std::string key = playerNameKey(name);
    // Bare "player" has no number and is left free.
    if (!key.starts_with(prefix) || key.size() == prefix.size()) return false;
    if (key.find_first_not_of(digits, prefix.size()) != std::string::npos) return false;
    // Account 1 may take "Player101", account 2 may not, and "Player007" is refused to both, as it
    // equals neither default key.
    return key != playerNameKey(defaultPlayerName(accountId));
}

}  // namespace service
