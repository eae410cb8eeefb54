#pragma once
// Reading a whole number the way the race service's wire writes one: plain decimal digits, no
// sign, no spaces, at most 18 of them so that it always fits.

#include <cstdint>
#include <string_view>

namespace base {

// Whether `text` is such a number from `low` to `high`; if so, it is put in `value`.
inline bool parseWhole(std::string_view text, int64_t low, int64_t high, int64_t& value) {
    if (text.empty() || text.size() > 18) return false;
    int64_t result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        result = result * 10 + (c - '0');
    }
    if (result < low || result > high) return false;
    value = result;
    return true;
}

}  // namespace base
