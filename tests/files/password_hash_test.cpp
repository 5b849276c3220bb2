/*
 * Checks the password hashing pieces: PBKDF2 with SHA-256 against fixed keys, the encoded master
 * password form built on it, an equality test that runs through every byte, and hex conversion
 * both ways.
 */
#include "files/password_hash.h"

#include "files/master_password.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rt593 {
namespace {

// Views a string's characters as bytes without copying, for the hash functions' span arguments.
std::span<const std::uint8_t> bytes(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(PasswordHash, Pbkdf2KnownValues)
{
    struct Case {
        std::string password, salt;
        std::uint32_t rounds;
        std::size_t length;
        const char* key;
    };
    // Each case gives password, salt, round count and key length in bytes; a 64-byte key is longer
    // than one 32-byte SHA-256 digest, so two blocks are joined.
    const Case cases[] = {
        {"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 2, 32, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        // Longer than one digest: two blocks.
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        // Empty inputs: an empty entry in the password box is checked like any other.
        {"", "salt", 1, 32, "f135c27993baf98773c5cdb40a5706ce6a345cde61b000a67858650cd6a324d7"},
        {"password", "", 1, 32, "c1256baca7814f092120090c85fee71c8c5e4551a4dc2b2e670b8fa41364b5cb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to_hex(pbkdf2_sha256(bytes(c.password), bytes(c.salt), c.rounds, c.length)), c.key)
            << "'" << c.password << "' '" << c.salt << "' " << c.rounds;
}

TEST(PasswordHash, NoRoundsOrNoLengthGivesNoHash)
{
    // Zero rounds or zero length returns an empty key rather than a hash.
    EXPECT_TRUE(pbkdf2_sha256(bytes("password"), bytes("salt"), 0, 32).empty());
    EXPECT_TRUE(pbkdf2_sha256(bytes("password"), bytes("salt"), 1, 0).empty());
}

TEST(PasswordHash, HashesStoredBeforeStillMatch)
{
    // Made by an earlier build of the program: the stored form must keep working.
    const auto stored = MasterPassword::from_encoded(
        "pbkdf2-sha256$20000$c9135685e703053a85879cbaf4a40b49$"
        "8227d20dc36101c8cc47bd9717e90e76dc731641de31231bfcb82d84664a3cf2");
    // from_encoded parses the dollar-separated scheme, round count, hex salt and hex key; matching
    // is case-sensitive, and an empty entry fails.
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->matches("Teal_Vix"));
    EXPECT_FALSE(stored->matches("teal_vix"));
    EXPECT_FALSE(stored->matches(""));
    // The built-in master password accepts the same entry as the stored one.
    EXPECT_TRUE(MasterPassword::builtin().matches("Teal_Vix"));
}

TEST(PasswordHash, ConstantTimeComparison)
{
    const std::vector<std::uint8_t> a{1, 2, 3}, b{1, 2, 4}, shorter{1, 2}, none;
    EXPECT_TRUE(equal_in_constant_time(a, a));
    EXPECT_FALSE(equal_in_constant_time(a, b));
    // Inputs of different lengths are unequal, and two empty inputs are equal.
    EXPECT_FALSE(equal_in_constant_time(a, shorter));
    EXPECT_TRUE(equal_in_constant_time(none, none));
}

TEST(PasswordHash, HexConversion)
{
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(from_hex("00ff7Fa0", out));
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x00, 0xff, 0x7f, 0xa0}));
    // Input may mix upper and lower case, while to_hex always writes lower case.
    EXPECT_EQ(to_hex(out), "00ff7fa0");
    // Odd length, non-hex characters and spaces are refused, and the output is left empty each
    // time.
    for (const char* bad : {"0", "0g", "zz", "12 3"}) {
        EXPECT_FALSE(from_hex(bad, out)) << bad;
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
}  // namespace rt593
