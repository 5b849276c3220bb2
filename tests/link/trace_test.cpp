// The `--trace` file of rt593-cli: what it hides, and how it is made on disk.
#include "cli/pager_trace.h"

#include "files/temp_dir.h"
#include "link/frames.h"
#include "table/memory_map.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rt593::test {
namespace {

namespace fs = std::filesystem;
using cli::FrameTrace;

class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp replaces the XXXXXX in place, so the name has to be a writable array rather than
        // a string literal.
        char name[] = "/tmp/rt593-trace-XXXXXX";
        path = ::mkdtemp(name);
    }
    // The whole folder is removed recursively, together with any trace, link or pipe a test has
    // left in it.
    ~TempFolder() { fs::remove_all(path); }
    fs::path path;
};

// The block of cells 896..1023 holds the pager's password at 951..956.
constexpr int block_at = 896;
// The password sits 55 bytes into the block, since 951 - 896 = 55.
constexpr int block_size = 128;
const std::vector<std::uint8_t> password = {'7', 'Q', '7', 'Q', '7', 'Q'};
// The log writes each byte as two upper-case hex digits separated by spaces.
const std::string password_hex = "37 51 37 51 37 51";

std::vector<std::uint8_t> block_with_password()
{
    // Every other cell holds 0xA5, so the hidden cells show up in the log as a run of ** between
    // A5 bytes.
    std::vector<std::uint8_t> data(block_size, 0xA5);
    std::copy(password.begin(), password.end(), data.begin() + (mem::rw_password.at - block_at));
    return data;
}

std::vector<std::uint8_t> joined(std::initializer_list<std::vector<std::uint8_t>> parts)
{
    std::vector<std::uint8_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

class Trace : public ::testing::Test {
protected:
    std::unique_ptr<FrameTrace> make()
    {
        std::string error;
        auto t = FrameTrace::create(file.string(), error);
        EXPECT_TRUE(t) << error;
        return t;
    }
    // dir is declared before file, so dir.path is already set when file is initialized. Swapping
    // the two members would build file from an empty path.
    TempFolder dir;
    const fs::path file = dir.path / "trace.txt";
};

TEST_F(Trace, PasswordCellsOfAReadReplyAreHiddenWhateverComesBeforeIt)
{
    const Frame reply = read_reply(block_with_password());
    struct Case {
        const char* what;
        std::vector<std::uint8_t> before;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"line noise", {0x00, 0xFF, 0x13, 0x4E, 0x6F}},
        {"a late mode acknowledge", mode_ack()},
        {"a cut-off header", {'N', 'o', 'r', 'v', 'a', 'l', 'e'}},
    };
    for (const auto& c : cases) {
        for (const bool byte_by_byte : {false, true}) {
            {
                // The trace lives in its own block, so it is destroyed before the file is read
                // back.
                auto trace = make();
                ASSERT_TRUE(trace);
                trace->sent(read_request(block_at, block_size));
                const std::vector<std::uint8_t> wire = joined({c.before, reply});
                if (byte_by_byte) {
                    for (const std::uint8_t b : wire)
                        trace->received(std::span<const std::uint8_t>(&b, 1));
                } else {
                    trace->received(wire);
                }
                trace->end_received();
            }
            const std::string log = read_text(file);
            const std::string label = std::string(c.what) + (byte_by_byte ? ", byte by byte" : ", at once");
            EXPECT_EQ(log.find(password_hex), std::string::npos) << label << "\n" << log;
            // Even one pair of password bytes must not appear, whichever way the reply was split.
            EXPECT_EQ(log.find("37 51"), std::string::npos) << label;
            // Two cells of 0xA5 are shown on each side of the six hidden cells.
            EXPECT_NE(log.find("A5 A5 ** ** ** ** ** ** A5 A5"), std::string::npos) << label << "\n" << log;
        }
    }
}

TEST_F(Trace, ALateReplyToTheReadBeforeIsHiddenToo)
{
    {
        auto trace = make();
        ASSERT_TRUE(trace);
        trace->sent(read_request(block_at, block_size));
        // The second request is sent before the reply to the first one arrives. The reply still
        // has to be hidden, even though it answers the earlier read.
        trace->sent(read_request(block_at + block_size, block_size));
        trace->received(read_reply(block_with_password()));
    }
    EXPECT_EQ(read_text(file).find(password_hex), std::string::npos) << read_text(file);
}

TEST_F(Trace, PasswordCellsOfAWriteRequestAreHidden)
{
    {
        auto trace = make();
        ASSERT_TRUE(trace);
        trace->sent(write_request(block_at, block_with_password()));
        // The same frame behind other bytes in one write.
        trace->sent(joined({{0x00, 0x4E}, write_request(block_at, block_with_password())}));
        // Cells elsewhere are shown as they are.
        trace->sent(write_request(0, password));
    }
    const std::string log = read_text(file);
    auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    };
    // Both the frame written on its own and the frame behind the two noise bytes are hidden.
    EXPECT_EQ(count("** ** ** ** ** **"), 2u) << log;
    // Only the write at cell 0 shows the password bytes, because they are not in the password
    // cells there.
    EXPECT_EQ(count(password_hex), 1u) << log;  // the last frame's, at cells 0..5
}

TEST_F(Trace, TheManualWritePasswordIsHiddenAsWell)
{
    // Cells 768..895 hold the four digits of "Password(4 Dec)" at 876..879.
    constexpr int at = 768;
    std::vector<std::uint8_t> data(block_size, 0xA5);
    const std::vector<std::uint8_t> digits{3, 1, 4, 1};
    // The digits go at offset 108 of the block (876 - 768).
    std::copy(digits.begin(), digits.end(), data.begin() + (mem::manual_password.at - at));
    {
        auto trace = make();
        ASSERT_TRUE(trace);
        trace->sent(write_request(at, data));
        trace->sent(read_request(at, block_size));
        trace->received(read_reply(data));
        trace->end_received();
    }
    const std::string log = read_text(file);
    EXPECT_EQ(log.find("03 01 04 01"), std::string::npos) << log;
    std::size_t hidden = 0;
    for (std::size_t p = log.find("A5 ** ** ** ** A5"); p != std::string::npos; p = log.find("A5 ** ** ** ** A5", p + 1))
        ++hidden;
    EXPECT_EQ(hidden, 2u) << log;  // in the write and in the reply
}

TEST_F(Trace, ReplacesAnExistingFileAsAPrivateOne)
{
    {
        std::ofstream f(file);
        f << "old contents";
    }
    // The old file is made world-writable and the umask is cleared, so a private mode afterwards
    // can only come from the trace itself.
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    const mode_t old_mask = ::umask(0);
    {
        auto trace = make();
        ASSERT_TRUE(trace);
        trace->note("hello");
    }
    ::umask(old_mask);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    const std::string log = read_text(file);
    EXPECT_EQ(log.find("old contents"), std::string::npos);
    // A note appears in the log after "-- ".
    EXPECT_NE(log.find("-- hello"), std::string::npos);

    // A new file is private whatever the umask.
    const fs::path fresh = dir.path / "fresh.txt";
    ::umask(0);
    {
        std::string error;
        EXPECT_TRUE(FrameTrace::create(fresh.string(), error)) << error;
    }
    ::umask(old_mask);
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(Trace, RefusesALinkOrAPipeAndLeavesThemAlone)
{
    const fs::path precious = dir.path / "precious.tbl";
    {
        std::ofstream f(precious);
        f << "table";
    }
    // file is made a symbolic link to precious, which creation must refuse to follow.
    fs::create_symlink(precious, file);
    std::string error;
    EXPECT_FALSE(FrameTrace::create(file.string(), error));
    // The error message names both the path and the reason.
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    EXPECT_EQ(read_text(precious), "table");
    EXPECT_TRUE(fs::is_symlink(file));

    // A link to a file that does not exist yet is not followed to create it either.
    const fs::path dangling = dir.path / "dangling.txt";
    fs::create_symlink(dir.path / "made-through-link", dangling);
    EXPECT_FALSE(FrameTrace::create(dangling.string(), error));
    // The dangling link's target must still not exist after the refused create.
    EXPECT_FALSE(fs::exists(dir.path / "made-through-link"));

    // Nobody reads the pipe: refused at once rather than waited on.
    const fs::path pipe = dir.path / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A FIFO that nobody reads is refused as not a regular file, and the call returns instead of
    // blocking.
    EXPECT_FALSE(FrameTrace::create(pipe.string(), error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

}  // namespace
}  // namespace rt593::test
