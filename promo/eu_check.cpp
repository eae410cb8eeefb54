/*
 * Takes a country code from the locale variables and compares country codes with a fixed list,
 * ignoring case.
 */
#include "promo/eu_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace promo {

namespace {

// As the advertising terms list them: "UK" and "DD" are on it and "GB" is not.
constexpr std::array<const char*, 29> kEUCountries = {"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR",
                                                      "DE", "DD", "GR", "HU", "IE", "IT", "LV", "LT", "LU", "MT",
                                                      "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "UK"};

std::string upper(std::string s) {
    // toupper() is undefined for most negative values, so each character is taken as unsigned
    // char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

}  // namespace

std::string localeCountry() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string locale = value;  // language[_COUNTRY][.codeset][@modifier]
        size_t underscore = locale.find('_');
        // The first variable that is set decides: "C" gives an empty country without a look at the
        // next one.
        if (underscore == std::string::npos) return "";
        size_t end = locale.find_first_of(".@", underscore);
        // In "de_DE.UTF-8" the underscore is at 2 and the dot at 5, so 5 - 2 - 1 = 2 letters are
        // taken: "DE".
        return upper(locale.substr(underscore + 1, end == std::string::npos ? std::string::npos : end - underscore - 1));
    }
    return "";
}

bool countsAsEU(const std::string& country) {
    std::string code = country.empty() ? "US" : upper(country);
    return std::any_of(kEUCountries.begin(), kEUCountries.end(), [&](const char* eu) { return code == eu; });
}

}  // namespace promo
