/*
 * Checks the pager password file. A buffer of random filler is made, fill_password_file writes the
 * user level, two flags, the bit delay and a six-digit hex password at fixed offsets, and
 * decode_password_file reads them back. Each stored level, flag and digit is its value plus a key
 * byte taken from the filler at password_key_at, while the delay is stored plain. The tests trace
 * exact offsets, reject bytes that this encoding cannot produce, and also cover reading and
 * writing the file and checking the setup form's inputs.
 */
#include "files/password_file.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace rt593 {
namespace {

// Wraps a seeded Mersenne Twister as a RandomSource, so the filler, and with it every key byte,
// repeats for the same seed; the lambda is mutable because each call advances the engine held in
// its capture.
RandomSource seeded(std::uint32_t seed)
{
    return [engine = std::mt19937(seed)]() mutable { return static_cast<std::uint32_t>(engine()); };
}

// Takes the password second so the case lists read easily, but builds the struct in its own order:
// level, need_board, read_password_on, delay, password.
PasswordFileFields fields(int level, std::string password, bool need_board, bool read_password_on, std::uint32_t delay)
{
    return {level, need_board, read_password_on, delay, std::move(password)};
}

TEST(PasswordFile, KeyBytesStayClearOfEveryField)
{
    // Collects every offset a field occupies: three single bytes, four delay bytes and six digits
    // for each of the two password fields.
    std::set<int> field_offsets = {need_board_at, read_password_on_at, user_level_at};
    for (int i = 0; i < 4; ++i)
        field_offsets.insert(bit_delay_at + i);
    for (int i = 0; i < password_digits; ++i) {
        field_offsets.insert(level1_password_at + i);
        field_offsets.insert(level2_password_at + i);
    }
    std::set<int> keys;
    // A key byte must not lie inside a field and must fall inside the file; a set size equal to
    // the key count proves that no two keys share an offset.
    for (int k : password_key_at) {
        EXPECT_EQ(field_offsets.count(k), 0u) << k;
        EXPECT_LT(k, static_cast<int>(password_file_size));
        keys.insert(k);
    }
    EXPECT_EQ(keys.size(), password_key_at.size());
}

TEST(PasswordFile, WrittenFieldsDecodeBack)
{
    // The delay 0x01020304 puts a different value in each of its four bytes, and FF0000 uses the
    // largest digit, 15, so the key addition reaches its highest sum.
    const PasswordFileFields cases[] = {
        fields(1, "1F2345", false, true, 30),
        fields(2, "A09999", true, false, 100000),
        fields(1, "FF0000", true, true, 10),
        fields(2, "000000", false, false, 0x01020304),
    };
    // Fifty seeds give fifty sets of key bytes, so a decode that worked only for some keys would
    // fail here.
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        for (const auto& f : cases) {
            PasswordFileBytes b = new_password_file_buffer(seeded(seed));
            fill_password_file(b, f);
            const PasswordFileContents c = decode_password_file(b);
            ASSERT_TRUE(c.valid) << "seed " << seed << " password " << f.password;
            EXPECT_EQ(c.user_level, f.user_level);
            EXPECT_EQ(c.need_board, f.need_board);
            EXPECT_EQ(c.read_password_on, f.read_password_on);
            EXPECT_EQ(c.bit_delay_us, f.bit_delay_us);
            EXPECT_EQ(c.password, f.password);
        }
    }
}

TEST(PasswordFile, LayoutOfTheFields)
{
    const PasswordFileBytes filler = new_password_file_buffer(seeded(7));
    PasswordFileBytes b = filler;
    fill_password_file(b, fields(2, "3B1234", true, false, 0x000186A0));
    // The level and both flags share one key, the filler byte at password_key_at[0].
    const int key = filler[static_cast<std::size_t>(password_key_at[0])];

    // Level 2 lands at offset 31, need_board (true) at 22 and read_password_on (false) at 23, each
    // plus that key.
    EXPECT_EQ(b[31], 2 + key);
    EXPECT_EQ(b[22], 1 + key);
    EXPECT_EQ(b[23], 0 + key);
    // The delay is stored plain, most significant byte first.
    EXPECT_EQ(b[36], 0x00);
    EXPECT_EQ(b[37], 0x01);
    EXPECT_EQ(b[38], 0x86);
    EXPECT_EQ(b[39], 0xA0);
    // The digits of 3B1234, stored at offsets 51 to 56 for a level-2 user, each added to its own
    // key byte.
    const int digits[] = {3, 11, 1, 2, 3, 4};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(b[static_cast<std::size_t>(51 + i)], digits[i] + filler[static_cast<std::size_t>(password_key_at[static_cast<std::size_t>(i)])]);
        // The level-1 field keeps its filler.
        EXPECT_EQ(b[static_cast<std::size_t>(71 + i)], filler[static_cast<std::size_t>(71 + i)]);
    }
    // Nothing outside the fields changes.
    for (std::size_t i = 0; i < password_file_size; ++i) {
        // These are the offsets written for a level-2 user: level, flags, delay and the level-2
        // digits; the level-1 digits at 71 are not among them.
        const bool field = i == 22 || i == 23 || i == 31 || (i >= 36 && i <= 39) || (i >= 51 && i <= 56);
        if (!field) {
            EXPECT_EQ(b[i], filler[i]) << "offset " << i;
        }
    }
}

TEST(PasswordFile, RandomBytesKeepFieldPlusKeyWithinAByte)
{
    std::set<std::uint8_t> seen;
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        for (std::uint8_t v : new_password_file_buffer(seeded(seed))) {
            // Filler never exceeds max_random_byte, so adding a digit of at most 15 to a key stays
            // within one byte, as the static_assert below requires.
            ASSERT_LE(v, max_random_byte);
            seen.insert(v);
        }
    }
    // Across 200 seeds every value from 0 to max_random_byte appears, so the filler does not fall
    // into a narrower range.
    EXPECT_EQ(seen.size(), max_random_byte + 1u) << "the whole range is used";
    static_assert(max_random_byte + 15 <= 255);
    // Two buffers from the system source differ, so equal settings give different files.
    EXPECT_NE(new_password_file_buffer(), new_password_file_buffer());
}

TEST(PasswordFile, DamagedFilesDecodeToNoUser)
{
    PasswordFileBytes good = new_password_file_buffer(seeded(3));
    fill_password_file(good, fields(1, "123456", false, false, 500));
    // Returns a copy of the good file with one byte moved by delta, wrapping modulo 256.
    auto with = [&](int offset, int delta) {
        PasswordFileBytes b = good;
        b[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(b[static_cast<std::size_t>(offset)] + delta);
        return b;
    };
    const std::uint8_t key = good[static_cast<std::size_t>(password_key_at[0])];
    // Makes the level byte one less than its key, first raising the key to at least 1 so that key
    // - 1 cannot go below zero.
    PasswordFileBytes level_below_key = good;
    level_below_key[31] = static_cast<std::uint8_t>(key > 0 ? key - 1 : 0);
    level_below_key[static_cast<std::size_t>(password_key_at[0])] = std::max<std::uint8_t>(key, 1);

    struct Case {
        const char* what;
        PasswordFileBytes bytes;
    };
    // The good file holds level 1: adding 2 at offset 31 decodes as level 3, adding 2 to the
    // need_board byte gives flag 2, adding 15 to the first level-1 digit, 1, gives 16, and raising
    // the third key by 50 leaves its digit below it.
    const Case cases[] = {
        {"all zeros: level 0", PasswordFileBytes{}},
        {"level 3", with(31, 2)},
        {"level byte below its key", level_below_key},
        {"flag of 2", with(22, 2)},
        {"digit of 16", with(71, 16 - 1)},
        {"digit below its key", with(password_key_at[2], 50)},
    };
    // A rejected file must also yield an empty password, so no digits from a failed file reach a
    // caller.
    for (const auto& c : cases) {
        const PasswordFileContents r = decode_password_file(c.bytes);
        EXPECT_FALSE(r.valid) << c.what;
        EXPECT_TRUE(r.password.empty()) << c.what;
    }
    // Offset 31 is not part of the delay, so the damaged copy still reports the 500 it was given.
    EXPECT_EQ(decode_password_file(with(31, 2)).bit_delay_us, 500u) << "the delay is read in every case";
}

TEST(PasswordFile, ShortAndGarbageInputNeverCrash)
{
    PasswordFileBytes good = new_password_file_buffer(seeded(5));
    fill_password_file(good, fields(2, "AB0001", true, true, 77));
    // Bytes past the end count as 0: cut before the level, and no user is named.
    for (std::size_t size : {0u, 1u, 30u, 38u, 40u, 56u, 100u}) {
        const PasswordFileContents r = decode_password_file(std::span(good).first(size));
        if (size < 32) {
            EXPECT_FALSE(r.valid) << size;
        }
        // 77 fits in the last delay byte alone, so with bytes 38 and 39 cut off all four delay
        // bytes read 0.
        if (size == 38) {
            EXPECT_EQ(r.bit_delay_us, 0u) << "bytes 38 and 39 read as 0, and 77 is in 39";
        }
    }
    EXPECT_TRUE(decode_password_file(std::span(good).first(100)).valid) << "100 bytes still hold every field";
    // Bytes past the fields are ignored: padding with 0xFF to 5000 bytes leaves the password
    // intact.
    std::vector<std::uint8_t> longer(good.begin(), good.end());
    longer.resize(5000, 0xFF);
    EXPECT_EQ(decode_password_file(longer).password, "AB0001");

    std::mt19937 engine(11);
    // Random inputs of up to 119 bytes; a few may decode as valid by chance, and then the result
    // must still be a six-digit password at level 1 or 2.
    for (int i = 0; i < 2000; ++i) {
        std::vector<std::uint8_t> junk(engine() % 120);
        for (auto& b : junk)
            b = static_cast<std::uint8_t>(engine());
        const PasswordFileContents r = decode_password_file(junk);
        if (r.valid) {
            EXPECT_EQ(r.password.size(), 6u);
            EXPECT_TRUE(r.user_level == 1 || r.user_level == 2);
        }
    }
}

TEST(PasswordFile, WriteAndReadTheFile)
{
    test::TempDir dir;
    const auto path = dir / "pager1.dat";
    PasswordFileBytes b = new_password_file_buffer();
    fill_password_file(b, fields(1, "C31234", true, true, 30));
    ASSERT_TRUE(write_password_file(path, b));
    // The written file is exactly the 101-byte buffer, nothing added.
    EXPECT_EQ(std::filesystem::file_size(path), 101u);

    const PasswordFileRead read = read_password_file(path);
    ASSERT_TRUE(read.bytes);
    EXPECT_EQ(*read.bytes, b);
    EXPECT_EQ(decode_password_file(*read.bytes).password, "C31234");

    // A missing file sets missing and names the path in the error; a folder fails without missing,
    // so callers can tell the two apart.
    const PasswordFileRead missing = read_password_file(dir / "pager.dat");
    EXPECT_FALSE(missing.bytes);
    EXPECT_TRUE(missing.missing);
    EXPECT_NE(missing.error.find("pager.dat"), std::string::npos);

    const PasswordFileRead folder = read_password_file(dir.path());
    EXPECT_FALSE(folder.bytes);
    EXPECT_FALSE(folder.missing);
}

TEST(PasswordFile, SetupInputChecks)
{
    using Focus = SetupInputCheck::Focus;
    struct Case {
        const char* password;
        const char* delay;
        Focus focus;
        std::string_view message;
    };
    // A password must be exactly six hex digits in either case; the delay must be plain decimal
    // digits from 10 to 100000, leading zeros allowed, with signs, spaces, fractions, exponents
    // and overflowing numbers refused.
    const Case cases[] = {
        {"", "30", Focus::Password, password_length_message},
        {"12345", "30", Focus::Password, password_length_message},
        {"1234567", "30", Focus::Password, password_length_message},
        {"G12345", "30", Focus::Password, password_digits_message},
        {"1G2345", "30", Focus::Password, password_digits_message},
        {"12A345", "30", Focus::Password, password_digits_message},
        {"1234F5", "30", Focus::Password, password_digits_message},
        {"12 345", "30", Focus::Password, password_digits_message},
        {"12-345", "30", Focus::Password, password_digits_message},
        // The password is checked before the delay.
        {"XX1234", "9", Focus::Password, password_digits_message},
        {"FF1234", "9", Focus::Delay, delay_range_message},
        {"FF1234", "100001", Focus::Delay, delay_range_message},
        {"FF1234", "", Focus::Delay, delay_range_message},
        {"FF1234", "abc", Focus::Delay, delay_range_message},
        {"FF1234", "+30", Focus::Delay, delay_range_message},
        {"FF1234", " 30", Focus::Delay, delay_range_message},
        {"FF1234", "30.5", Focus::Delay, delay_range_message},
        {"FF1234", "1e3", Focus::Delay, delay_range_message},
        {"FF1234", "99999999999999999999", Focus::Delay, delay_range_message},
        {"FF1234", "10", Focus::None, ""},
        {"ff1234", "100000", Focus::None, ""},
        {"0a9876", "000030", Focus::None, ""},
        {"0a9876", "000000000000100000", Focus::None, ""},
    };
    for (const auto& c : cases) {
        const SetupInputCheck r = check_setup_inputs(c.password, c.delay);
        EXPECT_EQ(r.focus, c.focus) << c.password << " / " << c.delay;
        EXPECT_EQ(r.message, c.message) << c.password << " / " << c.delay;
    }
    // A passing check returns the password in upper case and the delay as a number: 0a9876 and
    // 000030 become 0A9876 and 30.
    const SetupInputCheck ok = check_setup_inputs("0a9876", "000030");
    EXPECT_EQ(ok.password, "0A9876");
    EXPECT_EQ(ok.bit_delay_us, 30u);
}

}  // namespace
}  // namespace rt593
