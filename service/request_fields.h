#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/whole_number.h"

namespace service {

// The fields of a form body "name=value&name=value" (or of a query), percent-decoded. A "+" stays a
// plus sign: the game sends Base64 text unescaped. One line end (LF or CR LF) after the body is
// allowed. Malformed escapes, a pair without "=", a field
// given twice or too many fields throw BadRequest (400).
std::map<std::string, std::string> parseForm(std::string_view body);

// Typed, range-checked access to the fields of one request; every failure throws BadRequest (400)
// naming the field.
class RequestFields {
public:
    explicit RequestFields(std::map<std::string, std::string> fields) : fields_(std::move(fields)) {}

    bool has(const std::string& name) const { return fields_.contains(name); }
    const std::string& text(const std::string& name) const;
    // Plain decimal digits (no sign, no spaces) whose value lies in [low, high].
    int64_t whole(const std::string& name, int64_t low, int64_t high) const;
    // The field must hold exactly this word.
    void expect(const std::string& name, std::string_view word) const;

private:
    std::map<std::string, std::string> fields_;
};

using base::parseWhole;

}  // namespace service
