#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace service {

// Decodes standard Base64 (A-Z a-z 0-9 + /, "=" fill, length a multiple of four, no line breaks).
// Anything else, including fill bits that are not zero, gives nothing.
std::optional<std::string> decodeBase64(std::string_view text);

}  // namespace service
