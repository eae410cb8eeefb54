#include "service/web_files.h"

#include <array>
#include <cctype>
#include <fstream>
#include <sstream>
#include <utility>

namespace service {

namespace {

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) return false;
    return true;
}

}  // namespace

std::string webContentType(std::string_view fileName) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kTypes = {{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".mp3", "audio/mpeg"},
        {".txt", "text/plain; charset=utf-8"},
    }};
    for (const auto& [ending, type] : kTypes)
        if (fileName.ends_with(ending)) return std::string(type);
    return "application/octet-stream";
}

Reply WebFiles::answer(std::string_view target) const {
    const std::string_view folder = kWebFolder;
    std::string_view name = target.substr(folder.size());
    if (name.empty()) name = "cindertrack.html";
    if (!isPlainFileName(name)) return Reply{404, "not found", {}};
    const std::filesystem::path path = folder_ / std::string(name);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return Reply{404, "not found", {}};
    std::ifstream file(path, std::ios::binary);
    if (!file) return Reply{404, "not found", {}};
    std::ostringstream body;
    body << file.rdbuf();
    if (!file.good() && !file.eof()) return Reply{500, "cannot read " + std::string(name), {}};
    // The page is small and changes with each build; the rest is fetched again only when changed.
    return Reply{200, std::move(body).str(), {{"Content-Type", webContentType(name)}, {"Cache-Control", "no-cache"}}};
}

}  // namespace service
