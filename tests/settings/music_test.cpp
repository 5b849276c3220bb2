/*
 * Checks how user melody rows are stored as note bytes (multiple tone) or bit patterns (single
 * tone), which the bit at cell 0x596 selects. It also checks the key and text rules for each form,
 * how music type list positions map to stored codes per row, and how a long capcode pair mirrors
 * type and melody into its second row. The player tests turn patterns, note texts and built-in
 * melodies into ToneSteps of frequency in hertz and length in milliseconds, and check how a
 * preview chooses among them by list position.
 */
#include "settings/music.h"
#include "settings/music_players.h"
#include "table/factory.h"

#include <gtest/gtest.h>

#include <numeric>

namespace rt593 {
namespace {

// Value-initialised, so no pair is long and choose_music_type never mirrors a row.
constexpr LongPairs all_short{};

struct MusicTest : ::testing::Test {
    PagerTable t = build_factory_table();
    // Writes 0 to bit 2 of cell 0x596 to select multiple tone and 1 to select single tone, so the
    // set bit means single tone.
    void set_multiple(bool on) { set_field(t, 0x596, 2, on ? 0 : 1, 1); }
};

// ---- Storage forms

TEST_F(MusicTest, MultipleToneStoresNoteBytes)
{
    set_multiple(true);
    // Short text is padded with '0' to 16 characters; 'C' stores 238, 'E' stores 189 and each '0'
    // stores 0. Row 2's bytes start at 0x620.
    const MelodyStore s = User_Data(t, 2, "CE");
    EXPECT_TRUE(s.outcome.ok());
    EXPECT_EQ(s.text, "CE00000000000000");
    EXPECT_EQ(t[0x620], 238);
    EXPECT_EQ(t[0x621], 189);
    for (int i = 2; i < 16; ++i)
        EXPECT_EQ(t[0x620 + i], 0) << i;
    EXPECT_EQ(read_MultiMsc(t, 2), "CE00000000000000");
    EXPECT_EQ(read_UserMsc(t)[2], "CE00000000000000");
}

TEST_F(MusicTest, EveryNoteLetterRoundTrips)
{
    set_multiple(true);
    ASSERT_TRUE(User_Data(t, 5, "0CDEFGABcdefgab").outcome.ok());
    // Row 5 starts at 0x650, 16 bytes after row 2's block at 0x620 times three. The last byte is
    // the padding '0'.
    const std::uint8_t bytes[] = {0, 238, 212, 189, 178, 158, 141, 126, 118, 105, 94, 89, 79, 70, 62, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(t[0x650 + i], bytes[i]) << i;
    EXPECT_EQ(read_MultiMsc(t, 5), "0CDEFGABcdefgab0");
    // A byte that no letter maps to reads back as a space.
    t[0x650] = 33;  // no letter: shown as a space
    EXPECT_EQ(read_MultiMsc(t, 5)[0], ' ');
}

TEST_F(MusicTest, SingleToneStoresAPattern)
{
    set_multiple(false);
    // Bits fill from the top bit down, so "11" gives 0xC0 in the row's first byte at 0x75A.
    EXPECT_EQ(User_Data(t, 16, "11").text, "1100000000000000");
    EXPECT_EQ(t[0x75A], 0xC0);
    EXPECT_EQ(t[0x75B], 0x00);
    // Each eight-character half becomes one byte, so "00000001" twice gives 0x01 and 0x01.
    ASSERT_TRUE(User_Data(t, 17, "0000000100000001").outcome.ok());
    EXPECT_EQ(t[0x773], 0x01);
    EXPECT_EQ(t[0x774], 0x01);
    EXPECT_EQ(read_SingleMsc(t, 17), "0000000100000001");
    // Anything but "0" is a set bit.
    ASSERT_TRUE(User_Data(t, 19, "x0").outcome.ok());
    EXPECT_EQ(t[0x83E], 0x80);
}

TEST_F(MusicTest, TheTwoFormsAreIndependent)
{
    // In single-tone mode a write leaves the note bytes alone. Later, in multiple-tone mode, the
    // pattern written here ("1" padded) is still there.
    set_multiple(false);
    const std::string notes_before = read_MultiMsc(t, 0);
    ASSERT_TRUE(User_Data(t, 0, "1").outcome.ok());
    EXPECT_EQ(read_MultiMsc(t, 0), notes_before);
    set_multiple(true);
    ASSERT_TRUE(User_Data(t, 0, "g").outcome.ok());
    EXPECT_EQ(read_SingleMsc(t, 0), "1000000000000000");
}

TEST_F(MusicTest, EmptyBoxStoresNothing)
{
    const PagerTable before = t;
    // The empty box writes nothing and shows the row's current single-tone pattern.
    const MelodyStore s = User_Data(t, 3, "");
    EXPECT_EQ(s.outcome.status, Outcome::Status::Unchanged);
    EXPECT_EQ(s.text, read_SingleMsc(t, 3));
    EXPECT_EQ(t, before);
}

TEST_F(MusicTest, FactoryMelodiesShow)
{
    set_multiple(true);
    EXPECT_EQ(read_MultiMsc(t, 0), "cde0cde0cde0cde0");
    EXPECT_EQ(read_MultiMsc(t, 15), "GcegggggAGeceeee");
    EXPECT_EQ(read_MultiMsc(t, 16), "eeeeee00e0eee000");
    EXPECT_EQ(read_MultiMsc(t, 17), "eeeee00ee0ee0ee0");
    EXPECT_EQ(read_MultiMsc(t, 19), "eeeeee00e0eee000");
    EXPECT_EQ(read_SingleMsc(t, 0), "1010101010101010");
    EXPECT_EQ(read_SingleMsc(t, 7), "1111111100000000");
    EXPECT_EQ(read_SingleMsc(t, 17), "1111100110110110");
    // The factory table shows the single-tone form.
    set_multiple(false);
    EXPECT_FALSE(multiple_tone(t));
    EXPECT_EQ(read_UserMsc(t)[1], "1100110011001100");
}

// ---- Key checks

TEST(MelodyKeys, SingleAndMultipleForms)
{
    struct Case {
        char32_t key;
        bool single_ok;
        bool multi_ok;
    };
    // Control codes 8 and 22 pass in both forms. Other keys pass only if they are '0', '1' for
    // single tone or A–G and a–g for multiple tone; 'H' and accented letters fail.
    const Case cases[] = {
        {U'0', true, true},  {U'1', true, false}, {U'A', false, true}, {U'G', false, true},
        {U'g', false, true}, {U'H', false, false}, {U'h', false, false}, {U'2', false, false},
        {U' ', false, false}, {8, true, true},     {22, true, true},     {U'\u00E9', false, false},
    };
    for (const auto& c : cases) {
        const Outcome s = melody_key(c.key, false);
        const Outcome m = melody_key(c.key, true);
        EXPECT_EQ(s.ok(), c.single_ok) << unsigned(c.key);
        EXPECT_EQ(m.ok(), c.multi_ok) << unsigned(c.key);
        if (!s.ok()) {
            EXPECT_EQ(s.message, "Please input 0 or 1 only!");
        }
        if (!m.ok()) {
            EXPECT_EQ(m.message, "Please input A ~ G or a ~ g or 0 only!");
        }
    }
}

TEST(MelodyKeys, WholeTexts)
{
    EXPECT_TRUE(check_melody_text("0101", false).ok());
    EXPECT_EQ(check_melody_text("0102", false).message, "Please input 0 or 1 only!");
    EXPECT_TRUE(check_melody_text("CcGg0", true).ok());
    EXPECT_EQ(check_melody_text("C\tE", true).message, "Please input A ~ G or a ~ g or 0 only!");
    // More than 16 characters is refused even when every character is valid.
    EXPECT_FALSE(check_melody_text(std::string(17, '1'), false).ok());
    EXPECT_TRUE(check_melody_text(std::string(16, '1'), false).ok());
}

// ---- Types

TEST_F(MusicTest, TypeCodesPerRow)
{
    // Rows 0 and 17 offer 8 types and rows 1 and 19 offer 11. Row 17's list maps its positions to
    // codes of its own.
    EXPECT_EQ(music_entry_count(0), 8);
    EXPECT_EQ(music_entry_count(17), 8);
    EXPECT_EQ(music_entry_count(1), 11);
    EXPECT_EQ(music_entry_count(19), 11);
    const int codes[] = {8, 1, 5, 6, 7, 2, 3, 4, 32, 49, 9};
    const int reminder[] = {8, 1, 2, 3, 4, 9, 10, 11};
    for (int p = 0; p < 11; ++p)
        EXPECT_EQ(music_code(3, p), codes[p]);
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ(music_code(17, p), reminder[p]);
}

// Row 17's type is at 0x3C0 and code 2 is reminder position 2. Row 1's type is at 0x565, and code
// 2 is position 5 in the 11-entry list.
TEST_F(MusicTest, ReadingTypes)
{
    t[0x3C0] = 2;
    EXPECT_EQ(read_music_type(t, 17), 2);  // "Tone 2"
    t[0x565] = 2;
    EXPECT_EQ(read_music_type(t, 1), 5);  // "Tone 5"
    // Codes 32, 49 and 9 lie only in positions 8–10, so the 8-entry row 0 cannot show them, while
    // row 2 can.
    for (int code : {32, 49, 9}) {
        t[0x564] = static_cast<std::uint8_t>(code);
        EXPECT_EQ(read_music_type(t, 0), std::nullopt) << code;
        t[0x566] = static_cast<std::uint8_t>(code);
        EXPECT_TRUE(read_music_type(t, 2).has_value()) << code;
    }
    t[0x564] = 8;
    t[0x565] = 32;
    t[0x566] = 77;
    // Row 0 code 8 is position 0 with the melody shown, and row 1 code 32 is position 8 with it
    // hidden. The unknown 77 in row 2 yields neither a position nor a visibility.
    const auto views = read_music(t);
    EXPECT_EQ(views[0].position, 0);
    EXPECT_EQ(views[0].melody_visible, true);
    EXPECT_EQ(views[1].position, 8);
    EXPECT_EQ(views[1].melody_visible, false);
    EXPECT_EQ(views[2].position, std::nullopt);
    EXPECT_EQ(views[2].melody_visible, std::nullopt);
}

TEST_F(MusicTest, ChoosingTypes)
{
    // Reminder position 5 stores code 9 and hides the melody box. Row 4 at position 10 also stores
    // 9, and row 18 at position 0 stores 8 at 0x82A.
    MusicTypeResult r = choose_music_type(t, 17, 5, all_short);
    EXPECT_TRUE(r.outcome.ok());
    EXPECT_EQ(t[0x3C0], 9);
    EXPECT_FALSE(r.melody_visible);
    r = choose_music_type(t, 4, 10, all_short);
    EXPECT_EQ(t[0x568], 9);
    EXPECT_EQ(r.mirrored_row, -1);
    r = choose_music_type(t, 18, 0, all_short);
    EXPECT_EQ(t[0x82A], 8);
    EXPECT_TRUE(r.melody_visible);

    const PagerTable before = t;
    // A position past the row's list, or row 20, is refused, and none of the three calls changes
    // the table.
    EXPECT_FALSE(choose_music_type(t, 0, 8, all_short).outcome.ok());
    EXPECT_FALSE(choose_music_type(t, 17, 10, all_short).outcome.ok());
    EXPECT_FALSE(choose_music_type(t, 20, 0, all_short).outcome.ok());
    EXPECT_EQ(t, before);
}

TEST_F(MusicTest, LongPairsMirrorTheType)
{
    LongPairs pairs{};
    pairs[0] = true;
    pairs[2] = true;
    // pairs[0] joins rows 0 and 1, so position 3 stores code 6 into both 0x564 and 0x565, and
    // mirrored_row names row 1.
    MusicTypeResult r = choose_music_type(t, 0, 3, pairs);
    EXPECT_EQ(t[0x564], 6);
    EXPECT_EQ(t[0x565], 6);
    EXPECT_EQ(r.mirrored_row, 1);
    r = choose_music_type(t, 4, 8, pairs);
    EXPECT_EQ(t[0x568], 32);
    EXPECT_EQ(t[0x569], 32);
    // The second row is not copied back.
    r = choose_music_type(t, 5, 1, pairs);
    EXPECT_EQ(t[0x568], 32);
    EXPECT_EQ(t[0x569], 1);
    EXPECT_EQ(r.mirrored_row, -1);
}

TEST_F(MusicTest, PairBecomingLongCopiesMelodyAndType)
{
    LongPairs pairs{};
    pairs[3] = true;  // capcodes 7 and 8
    set_multiple(true);
    ASSERT_TRUE(User_Data(t, 6, "gab").outcome.ok());
    ASSERT_TRUE(choose_music_type(t, 6, 2, all_short).outcome.ok());
    // pairs[3] joins rows 6 and 7, so row 6's notes and its type code (position 2, code 5) are
    // copied into row 7.
    music_pair_long(t, 3, pairs);
    EXPECT_EQ(read_MultiMsc(t, 7), "gab0000000000000");
    EXPECT_EQ(t[0x56B], 5);
    // A type byte no list entry knows is copied as it is.
    t[0x56A] = 77;
    music_pair_long(t, 3, pairs);
    EXPECT_EQ(t[0x56B], 77);
}

// ---- Players

TEST(NoteFrequency, LettersAndBuiltInBytes)
{
    // Each letter is turned into its stored byte by melody_byte, and that byte is turned into
    // hertz by note_frequency.
    const std::pair<char, int> letters[] = {
        {'C', 1046}, {'D', 1174}, {'E', 1316}, {'F', 1397}, {'G', 1572}, {'A', 1761}, {'B', 1969},
        {'c', 2101}, {'d', 2358}, {'e', 2632}, {'f', 2778}, {'g', 3125}, {'a', 3521}, {'b', 3968},
    };
    for (const auto& [c, hz] : letters)
        EXPECT_EQ(note_frequency(melody_byte(static_cast<char32_t>(c))), hz) << c;
    // The built-in melodies use these bytes; byte 0 gives 0 Hz, which is silence.
    const std::pair<int, int> bytes[] = {{91, 2717}, {90, 2747}, {108, 2294}, {140, 1773}, {84, 2941},
                                         {120, 2066}, {104, 2381}, {88, 2809}, {80, 3086}, {72, 3425},
                                         {64, 3846}, {0, 0}};
    for (const auto& [b, hz] : bytes)
        EXPECT_EQ(note_frequency(static_cast<std::uint8_t>(b)), hz) << b;
}

TEST(Players, PatternPass)
{
    // Each character lasts 120 ms. A run of '1's merges into one 2740 Hz step ("11" gives 240 ms),
    // while each '0' is its own silent step. Every pass ends with an extra 120 ms of silence, so
    // even "" gives one step.
    ToneSteps expected{{2740, 240}};
    for (int i = 0; i < 14; ++i)
        expected.push_back({0, 120});
    expected.push_back({0, 120});
    EXPECT_EQ(play_pattern("1100000000000000"), expected);

    EXPECT_EQ(play_pattern("1111111111111111"), (ToneSteps{{2740, 1920}, {0, 120}}));
    EXPECT_EQ(play_pattern("1011"), (ToneSteps{{2740, 120}, {0, 120}, {2740, 240}, {0, 120}}));
    EXPECT_EQ(play_pattern(""), (ToneSteps{{0, 120}}));
}

TEST(Players, NotesPass)
{
    // Unlike patterns, runs of equal notes and of '0' merge: fourteen zeros give 14 × 120 = 1680
    // ms of silence, and no closing silence is added.
    EXPECT_EQ(play_notes("AAa"), (ToneSteps{{1761, 240}, {3521, 120}}));
    EXPECT_EQ(play_notes("CE00000000000000"), (ToneSteps{{1046, 120}, {1316, 120}, {0, 1680}}));
    EXPECT_EQ(play_notes("cde0"), (ToneSteps{{2101, 120}, {2358, 120}, {2632, 120}, {0, 120}}));
    EXPECT_TRUE(play_notes("").empty());
    const std::u32string text = U"aaAb";
    // find_run returns the character at the index and how many times it repeats; "aa" counts 2 and
    // is case-sensitive, and an index at the end gives 0.
    EXPECT_EQ(find_run(text, 0).n, 2);
    EXPECT_EQ(find_run(text, 2).c, U'A');
    EXPECT_EQ(find_run(text, 2).n, 1);
    EXPECT_EQ(find_run(text, 4).n, 0);
}

TEST(Players, BuiltInTones)
{
    const auto& m = build_melodies();
    EXPECT_EQ(play_builtin(m[0]), (ToneSteps{{2717, 840}, {0, 120}, {2717, 840}, {0, 120},
                                             {2717, 840}, {0, 120}, {2717, 840}, {0, 120}}));
    EXPECT_EQ(play_builtin(m[1]), (ToneSteps{{2717, 120}, {0, 120}, {2717, 600}, {0, 120}}));
    EXPECT_EQ(play_builtin(m[2]), (ToneSteps{{2717, 120}, {0, 120}, {2717, 120}, {0, 120}, {2717, 120}, {0, 360}}));
    EXPECT_EQ(play_builtin(m[3]), (ToneSteps{{2717, 120}, {0, 120}, {2717, 120}, {0, 120}, {2717, 120}, {0, 120},
                                             {2717, 120}, {0, 1080}}));

    const ToneSteps t5 = play_builtin(m[4]);
    ASSERT_EQ(t5.size(), 30u);
    EXPECT_EQ(t5[0], (ToneStep{2747, 60}));
    EXPECT_EQ(t5[1], (ToneStep{2294, 60}));
    EXPECT_EQ(t5[14], (ToneStep{0, 240}));
    EXPECT_EQ(t5[15], (ToneStep{2747, 60}));
    EXPECT_EQ(t5[29], (ToneStep{0, 240}));

    const ToneSteps t6 = play_builtin(m[5]);
    ASSERT_EQ(t6.size(), 17u);
    EXPECT_EQ(t6[0], (ToneStep{1773, 60}));
    EXPECT_EQ(t6[3], (ToneStep{2941, 60}));
    EXPECT_EQ(t6[16], (ToneStep{0, 1200}));

    EXPECT_EQ(play_builtin(m[6]),
              (ToneSteps{{2066, 60}, {2381, 90}, {2809, 60}, {3086, 90}, {3425, 60}, {3846, 90},
                         {3425, 60}, {3086, 90}, {2809, 60}, {2381, 90}, {2066, 60}, {0, 1200}}));
}

TEST(Players, PreviewByListPosition)
{
    // Position 10 gives one 100 ms beep that stops by itself. Position 2 repeats built-in melody
    // 1, positions 8 and 9 are silent, and position 0 plays the user text as notes or as a
    // pattern.
    Preview p = preview(10, false, "");
    EXPECT_EQ(p.pass, (ToneSteps{{2740, 100}}));
    EXPECT_TRUE(p.stops_by_itself);
    EXPECT_FALSE(p.repeats);

    p = preview(2, false, "");
    EXPECT_EQ(p.pass, play_builtin(build_melodies()[1]));
    EXPECT_TRUE(p.repeats);

    for (int silent : {8, 9}) {
        p = preview(silent, true, "CDE");
        EXPECT_TRUE(p.pass.empty());
        EXPECT_FALSE(p.repeats);
        EXPECT_FALSE(p.stops_by_itself);
    }

    p = preview(0, true, "AAa");
    EXPECT_EQ(p.pass, (ToneSteps{{1761, 240}, {3521, 120}}));
    EXPECT_TRUE(p.repeats);
    p = preview(0, false, "1100000000000000");
    EXPECT_EQ(p.pass.front(), (ToneStep{2740, 240}));
    EXPECT_EQ(p.pass.size(), 16u);
    // An empty note text has nothing to repeat.
    EXPECT_FALSE(preview(0, true, "").repeats);
}

}  // namespace
}  // namespace rt593
