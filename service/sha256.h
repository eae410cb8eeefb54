#pragma once
#include <string>
#include <string_view>

namespace service {

// SHA-256 of the bytes, as 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

}  // namespace service
