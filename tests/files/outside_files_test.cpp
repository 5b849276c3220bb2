// Every file a user names from outside (a configuration document to import, a simulated
// pager's memory image) against whatever may stand at the path: a folder, a named pipe no
// one writes, a device that never ends, a link that leads nowhere, a file larger than the
// reader takes. Each reader ends at once with a message naming the file and exit status 1,
// never waits, aborts or reads without bound. The programs run with a hard time limit, so
// that a reader that waits fails here instead of hanging the suite.
#include "files/regular_file.h"
#include "files/table_image.h"
#include "support/cli_program.h"
#include "support/password_file_fixture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace rt593 {
namespace {

namespace fs = std::filesystem;

// A reader as a program runs it: its arguments for the file, the most it reads, whether it
// leaves an output file (which must then not appear).
struct Reader {
    const char* name;
    std::size_t limit;
    std::vector<std::string> (*args)(const fs::path& file, const fs::path& dir);
    bool cli;  // rt593-cli (else rt593-boardsim)
};

std::vector<std::string> cli_board(const fs::path& dir, std::vector<std::string> more)
{
    std::vector<std::string> all{"--passfile", (dir / "pager.dat").string()};
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

const Reader readers[] = {
    {"import", 4u << 20,
     [](const fs::path& f, const fs::path& d) {
         return std::vector<std::string>{"import", f.string(), "-o", (d / "out.tbl").string()};
     },
     true},
    {"simulate_serial", 4096,
     [](const fs::path& f, const fs::path& d) {
         return cli_board(d, {"--simulate=" + f.string(), "read", "-o", (d / "out.tbl").string()});
     },
     true},
    {"simulate_parallel", 4096,
     [](const fs::path& f, const fs::path& d) {
         return cli_board(d, {"--interface", "lpt", "--simulate=" + f.string(), "read", "-o", (d / "out.tbl").string()});
     },
     true},
    {"boardsim_image", 4096, [](const fs::path& f, const fs::path&) { return std::vector<std::string>{"--image", f.string()}; },
     false},
};

struct Kind {
    const char* name;
    // Makes the thing at `at` (or names another path) and returns the path to give.
    fs::path (*make)(const fs::path& at, std::size_t limit);
    const char* reason;
};

const Kind kinds[] = {
    {"folder", [](const fs::path& at, std::size_t) { fs::create_directory(at); return at; }, "Is a directory"},
    {"named_pipe",
     [](const fs::path& at, std::size_t) {
         EXPECT_EQ(::mkfifo(at.c_str(), 0644), 0);
         return at;
     },
     "a named pipe"},
    {"dev_zero", [](const fs::path&, std::size_t) { return fs::path("/dev/zero"); }, "a device"},
    {"link_to_a_device", [](const fs::path& at, std::size_t) { fs::create_symlink("/dev/zero", at); return at; }, "a device"},
    {"dangling_link",
     [](const fs::path& at, std::size_t) {
         fs::create_symlink(at.parent_path() / "gone", at);
         return at;
     },
     "does not exist"},
    {"missing", [](const fs::path& at, std::size_t) { return at; }, "No such file"},
    {"one_byte_too_large",
     [](const fs::path& at, std::size_t limit) {
         test::write_bytes(at, std::string(limit + 1, '#'));
         return at;
     },
     "larger than"},
};

struct Case {
    Reader reader;
    Kind kind;
};

std::string case_name(const ::testing::TestParamInfo<Case>& c)
{
    return std::string(c.param.reader.name) + "_" + c.param.kind.name;
}

std::vector<Case> all_cases()
{
    std::vector<Case> out;
    for (const Reader& r : readers)
        for (const Kind& k : kinds)
            out.push_back({r, k});
    return out;
}

class OutsideFiles : public ::testing::TestWithParam<Case> {
protected:
    test::TempDir dir;
};

TEST_P(OutsideFiles, EndAtOnceWithTheFileNamedAndStatus1)
{
    const Reader& reader = GetParam().reader;
    ASSERT_TRUE(test::write_test_password_file(dir / "pager.dat"));
    const fs::path file = GetParam().kind.make(dir / "given", reader.limit);
    const fs::path program = fs::path(RT593_BIN_DIR) / (reader.cli ? "rt593-cli" : "rt593-boardsim");
    // timeout(1) kills a program that waits: its status is then 137, not 1.
    std::vector<std::string> args{"-s", "KILL", "20", program.string()};
    const auto own = reader.args(file, dir.path());
    args.insert(args.end(), own.begin(), own.end());
    const test::ProgramRun r
        = test::run_program("/usr/bin/timeout", args, {"RT593_PASSWORD=1A2345"}, test::cli_secrets());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(GetParam().kind.reason), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "out.tbl"));
    EXPECT_TRUE(r.out.empty()) << r.out;
}

INSTANTIATE_TEST_SUITE_P(ReadersAndKinds, OutsideFiles, ::testing::ValuesIn(all_cases()), case_name);

// The limit itself, in the process: a file of exactly `limit` bytes is read whole, one
// byte more is refused from its size, an empty one is read as empty.
TEST(OutsideFile, TheLimitIsTheLargestFileRead)
{
    test::TempDir dir;
    const fs::path file = dir / "doc";
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4095}, std::size_t{4096}}) {
        test::write_bytes(file, std::string(size, 'x'));
        const FileBytes r = read_outside_file(file, 4096, "a test file");
        ASSERT_TRUE(r.ok()) << size << ": " << r.error;
        EXPECT_EQ(r.bytes.size(), size);
    }
    for (const std::size_t size : {std::size_t{4097}, std::size_t{1} << 20}) {
        test::write_bytes(file, std::string(size, 'x'));
        const FileBytes r = read_outside_file(file, 4096, "a test file");
        EXPECT_EQ(r.status, FileBytes::Status::TooLarge) << size;
        EXPECT_TRUE(r.bytes.empty());
        EXPECT_EQ(r.error, "cannot read " + file.string() + ": larger than 4096 bytes, so not a test file");
    }
}

// A simulated pager's memory is exactly one table: short of it is refused as well.
TEST(OutsideFile, AnImageIsExactly4096Bytes)
{
    test::TempDir dir;
    const fs::path file = dir / "image.tbl";
    for (const std::size_t size : {std::size_t{0}, std::size_t{4095}, std::size_t{4096}, std::size_t{4097}}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7);
        test::write_bytes(file, bytes);
        std::string error;
        const auto t = read_image_file(file, error);
        if (size != 4096) {
            EXPECT_FALSE(t);
            EXPECT_NE(error.find(file.string()), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(t) << error;
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), t->cells().begin(),
                               [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; }));
    }
}

}  // namespace
}  // namespace rt593
