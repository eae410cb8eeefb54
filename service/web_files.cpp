/*
 * Answers requests for the web page's files from one folder, with a gzip copy where the client
 * takes it and an up-to-date one lies beside the file. answer() checks the name, then the file,
 * and only then chooses between the packed and the plain body. The files are read from disk on
 * each request and nothing is kept between calls, so a changed file is served at once.
 */
#include "service/web_files.h"

#include <array>
#include <cctype>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace service {

namespace {

// Without slashes or a leading dot, a name cannot point outside the folder or at a hidden file.
// Characters such as '%' and '?' are refused too, so an escaped name or a leftover query string
// ends in a 404.
bool isPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) return false;
    return true;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream body;
    // For an empty file this sets the fail bit on `body`, not on `file`, so testing `file` below
    // lets an empty file come back as an empty string.
    body << file.rdbuf();
    if (!file.good() && !file.eof()) return std::nullopt;
    return std::move(body).str();
}

// A compressed copy older than its file is left from an earlier build.
bool isFresh(const std::filesystem::path& copy, const std::filesystem::path& original) {
    std::error_code error;
    const auto copied = std::filesystem::last_write_time(copy, error);
    // A missing copy ends here too, so a file without a .gz beside it is simply served plain.
    if (error) return false;
    const auto changed = std::filesystem::last_write_time(original, error);
    // Equal times count as fresh, as a copy may be written within the same clock tick as its file.
    return !error && copied >= changed;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// "q=0", "q=0.0", "q=0.000": the coding is refused.
bool refusedWeight(std::string_view parameter) {
    parameter = trimmed(parameter);
    if (parameter.size() < 3 || !sameLetters(parameter.substr(0, 2), "q=")) return false;
    const std::string_view weight = trimmed(parameter.substr(2));
    // A single other digit makes the weight non-zero: "q=0.001" still allows the coding, "q=0.000"
    // does not.
    return !weight.empty() && weight.find_first_not_of("0.") == std::string_view::npos;
}

}  // namespace

// For "br, gzip;q=0.5" the first item is passed over and the second gives true, its weight not
// being zero. An empty header gives false, so the plain file is sent.
bool acceptsGzip(std::string_view acceptEncoding) {
    while (!acceptEncoding.empty()) {
        const size_t comma = acceptEncoding.find(',');
        std::string_view item = acceptEncoding.substr(0, comma);
        acceptEncoding = comma == std::string_view::npos ? std::string_view() : acceptEncoding.substr(comma + 1);
        const size_t semicolon = item.find(';');
        const std::string_view coding = trimmed(item.substr(0, semicolon));
        if (!sameLetters(coding, "gzip") && coding != "*") continue;
        return semicolon == std::string_view::npos || !refusedWeight(item.substr(semicolon + 1));
    }
    return false;
}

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
    // The dot is part of each ending, so "app.json" matches .json and never .js. The comparison is
    // case-sensitive: "A.PNG" gets the fallback type.
    for (const auto& [ending, type] : kTypes)
        if (fileName.ends_with(ending)) return std::string(type);
    return "application/octet-stream";
}

Reply WebFiles::answer(std::string_view target, std::string_view acceptEncoding) const {
    const std::string_view folder = kWebFolder;
    // The target must already begin with kWebFolder. Only its length is used here, and substr
    // throws std::out_of_range on a shorter target.
    std::string_view name = target.substr(folder.size());
    if (name.empty()) name = "cindertrack.html";
    // Packed copies cannot be asked for by name; they go out only under the original name, with
    // the Content-Encoding header that tells the client to unpack them.
    if (!isPlainFileName(name) || name.ends_with(".gz")) return Reply{404, "not found", {}};
    const std::filesystem::path path = folder_ / std::string(name);
    std::error_code error;
    // The original has to exist even when a packed copy does, since its time decides whether the
    // copy is fresh.
    if (!std::filesystem::is_regular_file(path, error)) return Reply{404, "not found", {}};
    // Fetched again only when changed (no-cache asks each time); caches keep each encoding apart.
    std::vector<std::pair<std::string, std::string>> headers = {
        {"Content-Type", webContentType(name)}, {"Cache-Control", "no-cache"}, {"Vary", "Accept-Encoding"}};
    const std::filesystem::path packedPath = folder_ / (std::string(name) + ".gz");
    if (acceptsGzip(acceptEncoding) && isFresh(packedPath, path)) {
        // If the copy cannot be read after all, control falls through to the plain file, with no
        // Content-Encoding added yet.
        if (auto packed = readFile(packedPath)) {
            headers.emplace_back("Content-Encoding", "gzip");
            return Reply{200, std::move(*packed), std::move(headers)};
        }
    }
    auto body = readFile(path);
    // The file was there a moment ago, so failing to read it is the server's error and not a 404.
    if (!body) return Reply{500, "cannot read " + std::string(name), {}};
    return Reply{200, std::move(*body), std::move(headers)};
}

}  // namespace service
