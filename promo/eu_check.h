#pragma once
#include <string>

namespace promo {

// The locale country of the environment (LC_ALL, then LC_MESSAGES, then LANG, as in "de_DE.UTF-8"),
// upper-cased; empty when none is set.
std::string localeCountry();

// Whether a country code counts as in the EU: upper-cased, an empty code counting as "US".
bool countsAsEU(const std::string& country);

}  // namespace promo
