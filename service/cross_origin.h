#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace service {

// Answers for pages of other origins that the service is told to trust (--allow-origin): the
// headers that let such a page send requests with an account token and read the token back.
// Empty when `origin` is not one of them, so the browser keeps the answer from the page.
std::vector<std::pair<std::string, std::string>> crossOriginHeaders(const std::vector<std::string>& allowed,
                                                                    std::string_view origin, bool preflight);

}  // namespace service
