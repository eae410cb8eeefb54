// The web build's files under /play/ and the answers for pages of other origins.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "service/cross_origin.h"
#include "service/service_options.h"
#include "service/web_files.h"
#include "tests/app/temp_dir.h"

namespace {

// Tests the serving of the web build and the cross-origin headers by calling the service's
// functions directly, with no service running. The WebFiles tests fill a temporary folder and look
// at the Reply for a request path; the cross-origin tests check the headers or options that come
// back. The lookup here compares names with exact case and gives "" for an absent header, which
// the tests rely on to show that one was not sent.
std::string header(const service::Reply& reply, const std::string& name) {
    for (const auto& [key, value] : reply.headers)
        if (key == name) return value;
    return "";
}

TEST(WebFiles, ServesTheFolderWithEachFilesContentType) {
    TempDir temp;
    const struct {
        const char* name;
        const char* type;
    } files[] = {{"cindertrack.html", "text/html; charset=utf-8"},
                 {"cindertrack.js", "text/javascript; charset=utf-8"},
                 {"cindertrack.wasm", "application/wasm"},
                 {"cindertrack.data", "application/octet-stream"},
                 {"notes.unknown", "application/octet-stream"}};
    // The unnamed stream is closed at the end of the statement, so each file is complete on disk
    // before it is asked for.
    for (const auto& file : files) std::ofstream(temp.path() / file.name, std::ios::binary) << "body of " << file.name;
    const service::WebFiles web(temp.path());
    for (const auto& file : files) {
        const service::Reply reply = web.answer(std::string("/play/") + file.name);
        EXPECT_EQ(reply.status, 200) << file.name;
        EXPECT_EQ(reply.body, std::string("body of ") + file.name);
        EXPECT_EQ(header(reply, "Content-Type"), file.type) << file.name;
    }
    // The bare folder path answers with the game's page.
    EXPECT_EQ(web.answer("/play/").body, "body of cindertrack.html");
}

TEST(WebFiles, NothingOutsideTheFolderNorHiddenIsServed) {
    TempDir temp;
    std::filesystem::create_directories(temp.path() / "web" / "sub");
    std::ofstream(temp.path() / "secret.txt") << "secret";
    std::ofstream(temp.path() / "web" / ".hidden") << "hidden";
    std::ofstream(temp.path() / "web" / "sub" / "inner.js") << "inner";
    const service::WebFiles web(temp.path() / "web");
    // The secret lies right beside the served folder, so a path that climbed out would find it.
    // Files in a subfolder are refused too, though they exist. The double slash matters because
    // joining a folder with the absolute path "/etc/passwd" in std::filesystem drops the folder.
    for (const char* path : {"/play/../secret.txt", "/play/..%2Fsecret.txt", "/play/.hidden", "/play/sub/inner.js",
                             "/play/sub", "/play/missing.js", "/play//etc/passwd"})
        EXPECT_EQ(web.answer(path).status, 404) << path;
}

TEST(WebFiles, TheCompressedCopyGoesToBrowsersThatTakeGzip) {
    TempDir temp;
    std::ofstream(temp.path() / "cindertrack.wasm", std::ios::binary) << "plain";
    // The copy is not real gzip data: it is sent as it stands, and the differing texts show which
    // file was chosen.
    std::ofstream(temp.path() / "cindertrack.wasm.gz", std::ios::binary) << "packed";
    std::ofstream(temp.path() / "cindertrack.js", std::ios::binary) << "plain js";
    const service::WebFiles web(temp.path());
    const service::Reply packed = web.answer("/play/cindertrack.wasm", "deflate, gzip;q=0.8, br");
    EXPECT_EQ(packed.body, "packed");
    EXPECT_EQ(header(packed, "Content-Encoding"), "gzip");
    // The type stays that of the unpacked file, as the compression is told in Content-Encoding.
    // Vary keeps a cache from handing the packed copy to a client that cannot read it.
    EXPECT_EQ(header(packed, "Content-Type"), "application/wasm");
    EXPECT_EQ(header(packed, "Vary"), "Accept-Encoding");
    // A weight of zero is a refusal, however many decimals it has, and "x-gzip2" merely contains
    // the word.
    for (const char* refused : {"", "deflate", "gzip;q=0", "GZIP; q=0.000", "x-gzip2"}) {
        const service::Reply plain = web.answer("/play/cindertrack.wasm", refused);
        EXPECT_EQ(plain.body, "plain") << refused;
        EXPECT_EQ(header(plain, "Content-Encoding"), "") << refused;
    }
    EXPECT_EQ(web.answer("/play/cindertrack.js", "gzip").body, "plain js") << "no copy: the file itself";
    // The copy cannot be fetched under its own name, although it lies in the folder.
    EXPECT_EQ(web.answer("/play/cindertrack.wasm.gz", "gzip").status, 404);
    // A copy older than its file (the build wrote the file again) is not sent.
    std::filesystem::last_write_time(temp.path() / "cindertrack.wasm.gz",
                                     std::filesystem::last_write_time(temp.path() / "cindertrack.wasm") - std::chrono::hours(1));
    // The same WebFiles object sent the copy earlier, so the two file times have to be compared at
    // the request and not once at construction.
    EXPECT_EQ(web.answer("/play/cindertrack.wasm", "gzip").body, "plain");
}

TEST(WebFiles, AcceptEncodingIsReadAsBrowsersSendIt) {
    // Letter case and spaces around names and weights do not count, and "*" stands for any
    // encoding, gzip included.
    for (const char* yes : {"gzip", "gzip, deflate, br", " br ,GZip", "*", "gzip;q=0.5", "deflate;q=1, gzip ; q=1.0"})
        EXPECT_TRUE(service::acceptsGzip(yes)) << yes;
    for (const char* no : {"", "br", "gzip;q=0", "gzip;q=0.0", "*;q=0", "gzipx", ","})
        EXPECT_FALSE(service::acceptsGzip(no)) << no;
}

TEST(CrossOrigin, OnlyTheAllowedOriginsGetHeaders) {
    const std::vector<std::string> allowed = {"https://play.example.com", "http://localhost:8000"};
    EXPECT_TRUE(service::crossOriginHeaders(allowed, "https://evil.example.com", true).empty());
    EXPECT_TRUE(service::crossOriginHeaders(allowed, "", false).empty());
    // The origin must match as a whole; this one merely begins with an allowed one.
    EXPECT_TRUE(service::crossOriginHeaders(allowed, "https://play.example.com.evil", false).empty());
    const auto simple = service::crossOriginHeaders(allowed, "http://localhost:8000", false);
    const auto preflight = service::crossOriginHeaders(allowed, "https://play.example.com", true);
    const service::Reply simpleReply{200, "", simple}, preflightReply{204, "", preflight};
    // The answer names the one origin that asked, since a browser accepts a single origin here and
    // not a list.
    EXPECT_EQ(header(simpleReply, "Access-Control-Allow-Origin"), "http://localhost:8000");
    // Without this header a browser hides X-Account-Token from the page's script.
    EXPECT_EQ(header(simpleReply, "Access-Control-Expose-Headers"), "X-Account-Token");
    EXPECT_EQ(header(simpleReply, "Access-Control-Allow-Methods"), "");
    EXPECT_EQ(header(preflightReply, "Access-Control-Allow-Headers"), "X-Account-Token, Content-Type");
    // The methods belong to the preflight answer; the simple reply above must not carry them.
    EXPECT_EQ(header(preflightReply, "Access-Control-Allow-Methods"), "GET, POST, OPTIONS");
}

TEST(CrossOrigin, TheCommandLineTakesOnlyOrigins) {
    const auto options = service::parseServiceOptions(
        {"--allow-origin", "https://a.example", "--allow-origin", "http://b.example:81", "--web", "/srv/play"});
    // A repeated --allow-origin adds to the list, in the order given.
    EXPECT_EQ(options.allowedOrigins, (std::vector<std::string>{"https://a.example", "http://b.example:81"}));
    EXPECT_EQ(options.webFolder, std::filesystem::path("/srv/play"));
    // A browser's Origin header has no path, not even a final slash, so such an entry could never
    // match and is refused at the start.
    for (const char* bad : {"a.example", "https://", "https://a.example/", "https://a.example/path", "ftp://a.example"})
        EXPECT_THROW(service::parseServiceOptions({"--allow-origin", bad}), service::UsageError) << bad;
}

}  // namespace
