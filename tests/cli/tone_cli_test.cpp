// `rt593-cli tone` as a script runs it: the WAV file it writes is read back as any audio
// program reads it (RIFF chunks, PCM format), and its samples are heard by their zero
// crossings.
#include "files/temp_dir.h"
#include "support/param_name.h"
#include "support/cli_program.h"
#include "support/tone_analysis.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rt593 {
namespace {

namespace fs = std::filesystem;

// The fields of a WAV fmt chunk as read, plus the 16-bit samples of all data chunks in file order.
struct Wav {
    int format = 0;
    int channels = 0;
    int rate = 0;
    int byte_rate = 0;
    int block_align = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
};

// Reads `bytes` bytes starting at `at` as little-endian by walking from the highest byte down and
// shifting; e.g. 44 AC 00 00 gives 0xAC44 = 44100.
std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

// A WAV file walked chunk by chunk; nothing when it is not one.
std::optional<Wav> read_wav(const fs::path& p)
{
    const auto b = test::read_bytes(p);
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    // The RIFF size field counts everything after its own 8-byte header, so it must equal the file
    // size minus 8.
    if (le(b, 4, 4) != b.size() - 8)
        return std::nullopt;
    Wav w;
    bool have_format = false;
    bool have_data = false;
    // Each chunk starts with a 4-byte id and a 4-byte size; the walk stops once fewer than 8 bytes
    // remain.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const std::size_t size = le(b, at + 4, 4);
        const std::size_t body = at + 8;
        // A chunk whose body runs past the end of the file makes the whole file unreadable.
        if (body + size > b.size())
            return std::nullopt;
        // A fmt chunk shorter than 16 bytes is ignored; a later fmt chunk overwrites an earlier
        // one.
        if (id == "fmt " && size >= 16) {
            w.format = static_cast<int>(le(b, body, 2));
            w.channels = static_cast<int>(le(b, body + 2, 2));
            w.rate = static_cast<int>(le(b, body + 4, 4));
            w.byte_rate = static_cast<int>(le(b, body + 8, 4));
            w.block_align = static_cast<int>(le(b, body + 12, 2));
            w.bits = static_cast<int>(le(b, body + 14, 2));
            have_format = true;
        } else if (id == "data") {
            // Bytes are read in pairs, so an odd trailing byte is dropped; samples from several
            // data chunks are appended.
            for (std::size_t i = 0; i + 1 < size; i += 2)
                w.samples.push_back(static_cast<std::int16_t>(le(b, body + i, 2)));
            have_data = true;
        }
        // Chunk bodies are padded to an even length: a 3-byte body at 12 puts the next chunk at 12
        // + 8 + 3 + 1 = 24.
        at = body + size + size % 2;
    }
    if (!have_format || !have_data)
        return std::nullopt;
    return w;
}

// A tone as a listener notes it: start and length in ms, pitch in Hz (0 silence).
struct Heard {
    double start_ms;
    double ms;
    int hz;
};

struct ToneCase {
    std::string name;
    std::vector<std::string> args;
    // The whole length in ms, silence included.
    double total_ms;
    std::vector<Heard> tones;  // the sounding parts
};

class ToneFile : public ::testing::TestWithParam<ToneCase> {
protected:
    test::TempDir dir;
};

TEST_P(ToneFile, SoundsAsThePreview)
{
    const ToneCase& c = GetParam();
    const fs::path out = dir / "tone.wav";
    std::vector<std::string> args{"tone"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"-o", out.string()});
    const test::ProgramRun r = test::run_cli(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.empty());

    const auto wav = read_wav(out);
    ASSERT_TRUE(wav.has_value());
    EXPECT_EQ(wav->format, 1);  // PCM
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->rate, 44100);
    EXPECT_EQ(wav->bits, 16);
    EXPECT_EQ(wav->block_align, 2);
    EXPECT_EQ(wav->byte_rate, 88200);
    const double rate = wav->rate;
    // The sample count must be exact: e.g. 100 ms at 44100 Hz is 4410 samples.
    EXPECT_EQ(static_cast<double>(wav->samples.size()), c.total_ms * rate / 1000);

    // tones_only drops the silent stretches, leaving the sounding parts compared below.
    const auto heard = test::tones_only(test::hear(wav->samples, wav->rate));
    ASSERT_EQ(heard.size(), c.tones.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE("tone " + std::to_string(i));
        // Within a half period where two pitches meet; exact where sound meets silence.
        EXPECT_NEAR(heard[i].start_ms(wav->rate), c.tones[i].start_ms, 0.3);
        EXPECT_NEAR(heard[i].ms(wav->rate), c.tones[i].ms, 0.3);
        // The pitch may be off by at most 0.5% of the expected frequency.
        EXPECT_NEAR(heard[i].hz, c.tones[i].hz, c.tones[i].hz * 0.005);
    }
}

// Two halves start 1080 ms apart, each seven pairs of 60 ms tones at 2747 and 2294 Hz, so 120 ms
// per pair. The last tone ends at 1080 + 840 = 1920 ms, leaving 240 ms of silence within the
// case's 2160 ms.
std::vector<Heard> trill()
{
    std::vector<Heard> t;
    for (int half = 0; half < 2; ++half) {
        for (int i = 0; i < 7; ++i) {
            const double at = 1080.0 * half + 120.0 * i;
            t.push_back({at, 60, 2747});
            t.push_back({at + 60, 60, 2294});
        }
    }
    return t;
}

// The lengths count 120 ms slots: 16 slots make 1920 ms, and a pattern pass adds one silent slot
// for 2040 ms, so two passes take 4080. Pattern 1011 sounds slot 0 (0..120) and slots 2-3
// (240..480), and the second pass repeats this from 2040.
INSTANTIATE_TEST_SUITE_P(
    Forms, ToneFile,
    ::testing::Values(
        // Padded to 16 slots as the box pads it: 240 ms of A, 120 of a, 1560 of rest.
        ToneCase{"NotesWithRuns", {"--melody", "AAa", "--multiple"}, 1920, {{0, 240, 1761}, {240, 120, 3521}}},
        // Each pass of a pattern ends with 120 ms of silence.
        ToneCase{"PatternTwoPasses",
                 {"--pattern", "1011", "--passes", "2"},
                 4080,
                 {{0, 120, 2740}, {240, 240, 2740}, {2040, 120, 2740}, {2280, 240, 2740}}},
        // Without --multiple a melody is an on/off pattern.
        ToneCase{"MelodyAsPattern", {"--melody", "0110"}, 2040, {{120, 240, 2740}}},
        ToneCase{"BuiltInTrill", {"--builtin", "5"}, 2160, trill()},
        ToneCase{"DiscreteBeep", {"--beep"}, 100, {{0, 100, 2740}}}),
    test::ByName{});

TEST(ToneCommand, RefusesCommandLinesThatDoNotSayOneThingToPlay)
{
    test::TempDir dir;
    const std::string out = (dir / "x.wav").string();
    // Every case is a usage error: status 2, a message naming the problem, and no file.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"tone", "-o", out}, "tone needs what to play"},
        {{"tone", "--beep", "--builtin", "2", "-o", out}, "only one of"},
        {{"tone", "--builtin", "8", "-o", out}, "from 1 to 7"},
        {{"tone", "--melody", "AAx", "--multiple", "-o", out}, "Please input A ~ G or a ~ g or 0 only!"},
        {{"tone", "--melody", "012", "-o", out}, "Please input 0 or 1 only!"},
        {{"tone", "--melody", "", "-o", out}, "empty"},
        {{"tone", "--pattern", "11", "--multiple", "-o", out}, "--multiple"},
        {{"tone", "--builtin", "1", "--passes", "0", "-o", out}, "--passes"},
        {{"tone", "--beep", "--passes", "2", "-o", out}, "plays once"},
        {{"tone", "--beep"}, "-o OUT.wav"},
        {{"tone", "--beep", "-o", out, "extra"}, "'extra'"},
    };
    for (const auto& [args, message] : cases) {
        const test::ProgramRun r = test::run_cli(args);
        // args[1] is the first option, enough to tell the cases apart in a failure message.
        EXPECT_EQ(r.status, 2) << args[1];
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(out)) << args[1];
    }
}

TEST(ToneCommand, HelpExplainsEachForm)
{
    const test::ProgramRun r = test::run_cli({"tone", "--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* form : {"--melody TEXT", "--pattern BITS", "--builtin N", "--beep", "--multiple", "--passes N", "-o"})
        EXPECT_NE(r.out.find(form), std::string::npos) << form;
}

TEST(ToneCommand, AFileThatCannotBeWrittenIsReported)
{
    test::TempDir dir;
    // The folder does not exist, so the write fails at run time: status 1, and the message must
    // name the folder.
    const fs::path out = dir / "missing" / "x.wav";
    const test::ProgramRun r = test::run_cli({"tone", "--beep", "-o", out.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(out.parent_path().string()), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace rt593
