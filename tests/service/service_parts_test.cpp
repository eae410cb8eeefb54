// The service's pieces that decide what a request means, checked on their own.
#include <gtest/gtest.h>

#include "service/bad_request.h"
#include "service/base64.h"
#include "service/player_name.h"
#include "service/request_fields.h"
#include "service/service_options.h"
#include "service/sha256.h"

namespace {

using namespace service;

TEST(Sha256Test, KnownDigests) {
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length no longer fits the first last block.
    EXPECT_EQ(sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(sha256Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Base64Test, DecodesOnlyWellFormedText) {
    struct Case {
        std::string text;
        std::optional<std::string> bytes;
    };
    const std::vector<Case> cases = {
        {"", ""},           {"TQ==", "M"},        {"TWE=", "Ma"},      {"TWFu", "Man"},
        {"Ky8=", "+/"},     {"TQ", std::nullopt}, {"TQ=", std::nullopt}, {"T===", std::nullopt},
        {"TR==", std::nullopt},  // fill bits not zero
        {"TW=u", std::nullopt},  {"TWF u", std::nullopt}, {"TW-u", std::nullopt}, {"TWFu\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeBase64(c.text), c.bytes) << c.text;
}

TEST(ParseFormTest, DecodesFieldsAndRefusesMalformedBodies) {
    const auto fields = parseForm("a=1&name=Joe%20%26%20Ann%3D&b64=ab+/c==&empty=&&");
    EXPECT_EQ(fields.at("a"), "1");
    EXPECT_EQ(fields.at("name"), "Joe & Ann=");
    EXPECT_EQ(fields.at("b64"), "ab+/c==");  // a plus stays a plus
    EXPECT_EQ(fields.at("empty"), "");
    for (const std::string bad : {"a=1&a=2", "a", "a=%2", "a=%zz", "a=%"})
        EXPECT_THROW(parseForm(bad), BadRequest) << bad;
    // One line end after the body is no part of the last field; anything more stays in it.
    for (const std::string body : {"a=1&b=22\n", "a=1&b=22\r\n"}) EXPECT_EQ(parseForm(body).at("b"), "22");
    EXPECT_EQ(parseForm("a=1&b=22\n\n").at("b"), "22\n");
    EXPECT_EQ(parseForm("a=1&b=22\r").at("b"), "22\r");
    EXPECT_THROW(parseForm("a=1&b\n"), BadRequest);
    std::string many;
    for (int i = 0; i < 40; ++i) many += "f" + std::to_string(i) + "=1&";
    EXPECT_THROW(parseForm(many), BadRequest);
}

TEST(PlayerNameTest, KeysReservedNamesAndRefusedCharacters) {
    EXPECT_EQ(defaultPlayerName(57), "Player157");
    EXPECT_EQ(playerNameKey("SpeedY Joe \xC3\x89"), "speedy joe \xC3\x89");
    EXPECT_TRUE(reservedForAnotherAccount("player158", 57));
    EXPECT_TRUE(reservedForAnotherAccount("player0157", 57));
    EXPECT_FALSE(reservedForAnotherAccount("player157", 57));
    EXPECT_FALSE(reservedForAnotherAccount("player", 57));
    EXPECT_FALSE(reservedForAnotherAccount("player1x", 57));
    for (const std::string& good : std::vector<std::string>{"", "Joe & Ann", "\xC3\x89" "clair", "a=b+c", std::string(64, 'x')})
        EXPECT_NO_THROW(checkPlayerName(good)) << good;
    for (const std::string& bad : std::vector<std::string>{"a'b", "a,b", "a/b", "a\"b", "a\nb", std::string("a\0b", 3), "\xC3\x28", "\xC2\x85",
                                  "\xED\xA0\x80", "\xC0\xAF", std::string(65, 'x')})
        EXPECT_THROW(checkPlayerName(bad), BadRequest) << bad;
}

TEST(ServiceOptionsTest, CommandLine) {
    const auto options = parseServiceOptions(
        {"--listen", "[::1]:0", "--db", "postgresql://ct2@db/races", "--threads", "8", "--more-games", "/srv/games"});
    EXPECT_EQ(options.host, "::1");
    EXPECT_EQ(options.port, 0);
    EXPECT_EQ(options.database, "postgresql://ct2@db/races");
    EXPECT_EQ(options.threads, 8);
    EXPECT_EQ(options.moreGames, std::filesystem::path("/srv/games"));
    EXPECT_TRUE(parseServiceOptions({"--help"}).help);
    EXPECT_EQ(parseServiceOptions({}).port, 8642);
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--listen", "127.0.0.1"}, {"--listen", "127.0.0.1:70000"}, {"--listen", ":80"}, {"--threads", "0"},
             {"--db"}, {"--colour", "red"}})
        EXPECT_THROW(parseServiceOptions(bad), UsageError) << bad[0];
}

}  // namespace
