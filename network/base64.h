#pragma once
#include <string>
#include <string_view>

namespace network {

// Standard Base64 (A-Z a-z 0-9 + /, "=" fill) on one line.
std::string encodeBase64(std::string_view bytes);

}  // namespace network
