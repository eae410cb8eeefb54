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

// Calls the service's parsing and checking functions directly and compares their results with
// fixed values, with no process, socket or database involved. Bad input has three outcomes:
// decodeBase64 returns an empty optional, the form and name functions throw BadRequest, and the
// option parser throws UsageError. The name tests rest on two functions working together:
// acceptedPlayerName returns the name to keep or throws, and playerNameKey gives the form in which
// names are compared. The tests share no state, so they can run in any order.
TEST(Sha256Test, KnownDigests) {
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length no longer fits the first last block.
    EXPECT_EQ(sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // 1,000,000 bytes are exactly 15,625 blocks of 64, so the padding needs a whole block of its
    // own.
    EXPECT_EQ(sha256Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Base64Test, DecodesOnlyWellFormedText) {
    struct Case {
        std::string text;
        std::optional<std::string> bytes;
    };
    // The accepted texts cover one, two and three bytes in the last group. "TR==" would give the
    // same byte as "TQ==" if its leftover bits were ignored; refusing it leaves "M" a single
    // spelling.
    const std::vector<Case> cases = {
        {"", ""},           {"TQ==", "M"},        {"TWE=", "Ma"},      {"TWFu", "Man"},
        {"Ky8=", "+/"},     {"TQ", std::nullopt}, {"TQ=", std::nullopt}, {"T===", std::nullopt},
        {"TR==", std::nullopt},  // fill bits not zero
        {"TW=u", std::nullopt},  {"TWF u", std::nullopt}, {"TW-u", std::nullopt}, {"TWFu\n", std::nullopt},
    };
    // An optional holding an empty string differs from an empty optional, so "" must decode
    // successfully to no bytes.
    for (const auto& c : cases) EXPECT_EQ(decodeBase64(c.text), c.bytes) << c.text;
}

TEST(ParseFormTest, DecodesFieldsAndRefusesMalformedBodies) {
    // Only the first equals sign splits a field, so Base64 padding survives in b64, and the empty
    // pieces left by "&&" are skipped.
    const auto fields = parseForm("a=1&name=Joe%20%26%20Ann%3D&b64=ab+/c==&empty=&&");
    EXPECT_EQ(fields.at("a"), "1");
    EXPECT_EQ(fields.at("name"), "Joe & Ann=");
    EXPECT_EQ(fields.at("b64"), "ab+/c==");  // a plus stays a plus
    EXPECT_EQ(fields.at("empty"), "");
    // In order: a repeated name, a field without an equals sign, an escape cut short, one with
    // non-hex digits, and a bare percent sign.
    for (const std::string bad : {"a=1&a=2", "a", "a=%2", "a=%zz", "a=%"})
        EXPECT_THROW(parseForm(bad), BadRequest) << bad;
    // One line end after the body is no part of the last field; anything more stays in it.
    for (const std::string body : {"a=1&b=22\n", "a=1&b=22\r\n"}) EXPECT_EQ(parseForm(body).at("b"), "22");
    EXPECT_EQ(parseForm("a=1&b=22\n\n").at("b"), "22\n");
    EXPECT_EQ(parseForm("a=1&b=22\r").at("b"), "22\r");
    EXPECT_THROW(parseForm("a=1&b\n"), BadRequest);
    std::string many;
    // The names are all different and each field is well formed, so only their number can cause
    // the refusal.
    for (int i = 0; i < 40; ++i) many += "f" + std::to_string(i) + "=1&";
    EXPECT_THROW(parseForm(many), BadRequest);
}

TEST(PlayerNameTest, KeysReservedNamesAndRefusedCharacters) {
    EXPECT_EQ(defaultPlayerName(57), "Player157");
    EXPECT_EQ(playerNameKey("SpeedY Joe"), playerNameKey("speedy joe"));
    EXPECT_TRUE(reservedForAnotherAccount("Player158", 57));
    // A leading zero does not get round the reservation: this is refused to account 57 even though
    // Player157 is its own default name.
    EXPECT_TRUE(reservedForAnotherAccount("player0157", 57));
    EXPECT_FALSE(reservedForAnotherAccount("player157", 57));
    // The word alone, or followed by something other than a plain number, belongs to no account
    // and stays free.
    EXPECT_FALSE(reservedForAnotherAccount("player", 57));
    EXPECT_FALSE(reservedForAnotherAccount("player1x", 57));
    // The literal is split after \x89 because the c of "clair" would otherwise be read as another
    // hex digit. 64 characters is the longest length accepted here; 65 is refused below.
    for (const std::string& good : std::vector<std::string>{"", "Joe & Ann", "\xC3\x89" "clair", "a=b+c", std::string(64, 'x')})
        EXPECT_NO_THROW(checkPlayerName(good)) << good;
    // The name with a NUL is given its length, as the string would otherwise end at "a". The byte
    // escapes are a broken UTF-8 sequence, the control character U+0085, an encoded surrogate and
    // an overlong form of the slash.
    for (const std::string& bad : std::vector<std::string>{"a'b", "a,b", "a/b", "a\"b", "a\nb", std::string("a\0b", 3), "\xC3\x28", "\xC2\x85",
                                  "\xED\xA0\x80", "\xC0\xAF", std::string(65, 'x')})
        EXPECT_THROW(checkPlayerName(bad), BadRequest) << bad;
}

// Names that pass for "Alice" are refused, or share her key; real names of many scripts are taken.
TEST(PlayerNameTest, LookalikesAreRefusedOrShareTheKeyAndRealNamesAreAccepted) {
    const std::string alice = playerNameKey("Alice");
    struct Lookalike {
        const char* why;
        std::string name;
        bool refused;  // otherwise accepted with Alice's key
    };
    const std::vector<Lookalike> lookalikes = {
        {"zero-width space", "Alice\u200B", true},
        {"trailing space", "Alice ", true},
        {"leading space", " Alice", true},
        {"Cyrillic A", "\u0410lice", true},
        {"right-to-left override", "\u202EAlice", true},
        {"two spaces", "Al  ice", true},
        {"soft hyphen", "Al\u00ADice", true},
        {"Hangul filler", "Alice\u3164", true},
        {"Braille blank", "Alice\u2800", true},
        {"no-break space", "Ana\u00A0Alice", true},
        {"capitals", "ALICE", false},
        {"full-width letters", "\uFF21\uFF4C\uFF49\uFF43\uFF45", false},
        {"digit one for the l", "A1ice", false},
    };
    for (const Lookalike& look : lookalikes) {
        SCOPED_TRACE(look.why);
        if (look.refused) {
            // Caught by hand instead of with EXPECT_THROW, because the status and the text of the
            // refusal are checked too.
            try {
                acceptedPlayerName(look.name);
                ADD_FAILURE() << "accepted";
            } catch (const BadRequest& refusal) {
                EXPECT_EQ(refusal.status, 422);
                EXPECT_TRUE(std::string(refusal.what()).starts_with("The name ")) << refusal.what();
            }
        } else {
            EXPECT_EQ(playerNameKey(acceptedPlayerName(look.name)), alice);
        }
    }
    // Kept as typed; the compatibility form is only compared.
    EXPECT_EQ(acceptedPlayerName("\uFF21\uFF4C\uFF49\uFF43\uFF45"), "\uFF21\uFF4C\uFF49\uFF43\uFF45");
    // The accent typed as a separate combining character is returned unchanged, while the next
    // check shows that both spellings of the name have one key.
    EXPECT_EQ(acceptedPlayerName("Jose\u0301"), "Jose\u0301");
    EXPECT_EQ(playerNameKey("Jose\u0301"), playerNameKey("Jos\u00E9"));
    EXPECT_EQ(playerNameKey("\u0410\u0441\u0435"), playerNameKey("Ace")) << "all-Cyrillic lookalike shares the key";
    // Mixing scripts is not refused as such: Japanese beside Latin passes here, while one Cyrillic
    // letter in "Alice" is refused above.
    for (const char* real :
         {"Jos\u00E9", "Zo\u00EB", "S\u00F8ren", "\u0141ukasz", "Nguy\u1EC5n V\u0103n An", "\u0414\u043C\u0438\u0442\u0440\u0438\u0439",
          "\u0395\u03BB\u03AD\u03BD\u03B7", "\u674E\u5C0F\u9F8D", "\u3055\u304F\u3089 Sakura", "\u0645\u062D\u0645\u062F",
          "\uAE40\uBBFC\uC900", "\u0930\u093E\u0939\u0941\u0932", "Player157", "Joe & Ann"}) {
        EXPECT_NO_THROW(acceptedPlayerName(real)) << real;
        EXPECT_EQ(acceptedPlayerName(real), real);
    }
}

TEST(ServiceOptionsTest, CommandLine) {
    // The brackets separate the colons of the IPv6 address from the one before the port, and are
    // not part of the host.
    const auto options = parseServiceOptions(
        {"--listen", "[::1]:0", "--db", "postgresql://ct2@db/races", "--threads", "8", "--more-games", "/srv/games"});
    EXPECT_EQ(options.host, "::1");
    EXPECT_EQ(options.port, 0);
    EXPECT_EQ(options.database, "postgresql://ct2@db/races");
    EXPECT_EQ(options.threads, 8);
    EXPECT_EQ(options.moreGames, std::filesystem::path("/srv/games"));
    EXPECT_TRUE(parseServiceOptions({"--help"}).help);
    EXPECT_EQ(parseServiceOptions({}).port, 8642);
    // In order: no port, a port above 65535, no host, zero threads, an option lacking its value,
    // and an unknown option.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--listen", "127.0.0.1"}, {"--listen", "127.0.0.1:70000"}, {"--listen", ":80"}, {"--threads", "0"},
             {"--db"}, {"--colour", "red"}})
        EXPECT_THROW(parseServiceOptions(bad), UsageError) << bad[0];
}

}  // namespace
