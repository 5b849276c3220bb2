/*
 * Checks the SHA-256 routines against fixed digests: one-shot hashing, the incremental Sha256
 * object fed in two pieces, HMAC, PBKDF2 with one and with two output blocks, and the hex helpers
 * that every expected value is compared through.
 */
#include "files/sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rt593 {
namespace {

// Views the string's bytes as unsigned without copying; the span points into s, so s must outlive
// it.
std::span<const std::uint8_t> bytes(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(Sha256, KnownDigests)
{
    struct Case {
        std::string input;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // The size, not the input, goes into the failure message, since one input is a million bytes
    // long.
    for (const auto& c : cases)
        EXPECT_EQ(to_hex(sha256(c.input)), c.digest) << c.input.size() << " bytes";
}

TEST(Sha256, PiecewiseUpdatesGiveTheSameDigest)
{
    // Lengths around the padding boundaries (55, 56, 63, 64 bytes) and split points that
    // straddle the internal block buffer.
    for (std::size_t length : {0u, 1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 200u}) {
        std::string message;
        for (std::size_t i = 0; i < length; ++i)
            message.push_back(static_cast<char>('a' + i % 26));
        const Sha256Digest whole = sha256(message);
        // Splits run 0, 7, 14, ... up to length, so the first piece can be empty; for length 64
        // the last split is 63, which leaves a one-byte second piece.
        for (std::size_t split = 0; split <= length; split += 7) {
            Sha256 h;
            h.update(std::string_view(message).substr(0, split));
            h.update(std::string_view(message).substr(split));
            EXPECT_EQ(h.finish(), whole) << "length " << length << " split " << split;
        }
    }
}

TEST(Sha256, HmacKnownValues)
{
    EXPECT_EQ(to_hex(hmac_sha256(bytes("Jefe"), bytes("what do ya want for nothing?"))),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // A key longer than a block is hashed first.
    const std::string long_key(131, '\xaa');
    EXPECT_EQ(to_hex(hmac_sha256(bytes(long_key), bytes("Test Using Larger Than Block-Size Key - Hash Key First"))),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(Sha256, Pbkdf2KnownValues)
{
    struct Case {
        std::string password, salt;
        std::uint32_t rounds;
        std::size_t length;
        const char* key;
    };
    const Case cases[] = {
        {"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 2, 32, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        // Longer than one digest: two blocks.
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to_hex(pbkdf2_sha256(bytes(c.password), bytes(c.salt), c.rounds, c.length)), c.key) << c.rounds;
}

TEST(Sha256, HexConversion)
{
    std::vector<std::uint8_t> out;
    // Upper- and lower-case digits both parse, and to_hex writes these bytes back in lower case.
    EXPECT_TRUE(from_hex("00ff7Fa0", out));
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x00, 0xff, 0x7f, 0xa0}));
    EXPECT_EQ(to_hex(out), "00ff7fa0");
    // An odd length, a non-hex digit and a space each make the parse fail.
    for (const char* bad : {"0", "0g", "zz", "12 3"}) {
        EXPECT_FALSE(from_hex(bad, out)) << bad;
        // On the first bad input out still holds four bytes from the good parse, so this checks
        // that a failed parse empties it.
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
}  // namespace rt593
