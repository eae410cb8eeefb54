/*
 * Lays an optional ads.json over the built-in ad settings, key by key, and then lets the
 * environment force failing loads. Problems are reported on stderr and never stop the start-up.
 */
#include "promo/ad_config.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/folder_file.h"

namespace promo {

namespace {

void warn(const std::filesystem::path& file, const std::string& why) {
    std::fprintf(stderr, "cindertrack: %s: %s; ignored\n", file.string().c_str(),
                 why.c_str());
}

void readFile(const std::filesystem::path& file, game::AdConfig& ads) {
    constexpr std::size_t kLargestConfig = 64 * 1024;
    std::string error;
    const std::optional<std::string> text = engine::readFolderFile(file, kLargestConfig, error);
    if (!text) return warn(file, "cannot be read (" + error + ")");
    // The false turns exceptions off: malformed text yields a discarded value, which is not an
    // object and so ends in the warning below.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) return warn(file, "is not a JSON object");
    const std::pair<const char*, std::string*> texts[] = {{"appId", &ads.appId},
                                                          {"banner", &ads.bannerUnit},
                                                          {"interstitial", &ads.interstitialUnit},
                                                          {"rewardedVideo", &ads.rewardedVideoUnit}};
    for (const auto& [key, target] : texts) {
        if (!json.contains(key)) continue;
        // A value of the wrong type costs only its own key; the others are still taken.
        if (json[key].is_string()) *target = json[key].get<std::string>();
        else warn(file, std::string("\"") + key + "\" is not a text");
    }
    if (json.contains("failLoads")) {
        if (json["failLoads"].is_boolean()) ads.failLoads = json["failLoads"].get<bool>();
        else warn(file, "\"failLoads\" is not true or false");
    }
}

}  // namespace

void readAdConfig(game::Config& config) {
    std::filesystem::path file = config.dataDir / "ads.json";
    std::error_code error;
    // symlink_status does not follow links, so a link to a missing target still reaches readFile
    // and gets a warning, while a plainly absent file is passed over silently.
    if (std::filesystem::exists(std::filesystem::symlink_status(file, error))) readFile(file, config.ads);
    // Comes after the file, so "fail" wins even over "failLoads": false; other values change
    // nothing.
    if (const char* mode = std::getenv("CT2_ADS"); mode && std::string_view(mode) == "fail") config.ads.failLoads = true;
}

}  // namespace promo
