/*
 * Splits a form body into decoded fields and hands them out with checks. The parser builds a map
 * in which each name occurs once, and the typed getters all read through the one that throws when
 * a field is missing. Bad input ends in a BadRequest with status 400, so callers need no error
 * values.
 */
#include "service/request_fields.h"

#include "service/bad_request.h"

namespace service {

namespace {

// A body may hold 32 fields; the next one is refused before it is stored.
constexpr size_t kMaxFields = 32;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // An escape needs two more characters in the text; the size test comes before either is
        // read. "%2B" gives 2 * 16 + 11 = 43, a plus sign, while "%2" at the end of the text is
        // refused.
        const int high = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(text[i + 2]) : -1;
        if (low < 0) throw BadRequest(400, "malformed percent escape");
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

// One line end (LF or CR LF) after a body, as some clients send it, is not part of its last field.
std::string_view withoutLineEnd(std::string_view body) {
    // CR LF is tested first, since it also ends in LF and would otherwise leave its CR in the last
    // field. Just one line end goes; a second one stays in the value.
    if (body.ends_with("\r\n")) return body.substr(0, body.size() - 2);
    if (body.ends_with("\n")) return body.substr(0, body.size() - 1);
    return body;
}

}  // namespace

std::map<std::string, std::string> parseForm(std::string_view body) {
    body = withoutLineEnd(body);
    std::map<std::string, std::string> fields;
    size_t start = 0;
    // When no "&" is left, `start` becomes one past the size and ends the loop. Empty pairs, as in
    // "a=1&&b=2&" or an empty body, are skipped.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;
        // The first "=" splits the pair, so Base64 padding stays in the value: "r=QQ==" gives
        // "QQ==". Decoding comes after the splitting, so an escaped "&" or "=" is part of the
        // text.
        const size_t equals = pair.find('=');
        if (equals == std::string_view::npos) throw BadRequest(400, "field without value");
        std::string name = percentDecode(pair.substr(0, equals));
        if (fields.size() == kMaxFields) throw BadRequest(400, "too many fields");
        // Names are compared decoded, so "a" and "%61" are the same field given twice.
        if (!fields.emplace(std::move(name), percentDecode(pair.substr(equals + 1))).second)
            throw BadRequest(400, "a field given twice");
    }
    return fields;
}

// The reference points into this object's map and is valid only as long as the object lives.
const std::string& RequestFields::text(const std::string& name) const {
    auto found = fields_.find(name);
    if (found == fields_.end()) throw BadRequest(400, "missing " + name);
    return found->second;
}

int64_t RequestFields::whole(const std::string& name, int64_t low, int64_t high) const {
    int64_t value = 0;
    if (!parseWhole(text(name), low, high, value))
        throw BadRequest(400, name + " must be a whole number from " + std::to_string(low) + " to " +
                                  std::to_string(high));
    return value;
}

// A missing field is reported as missing, before the comparison with the word.
void RequestFields::expect(const std::string& name, std::string_view word) const {
    if (text(name) != word) throw BadRequest(400, name + " must be " + std::string(word));
}

}  // namespace service
