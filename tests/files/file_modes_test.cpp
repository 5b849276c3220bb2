// The rights a save leaves on disk, and the files a save must not replace.
#include "files/master_password.h"
#include "files/password_file.h"
#include "files/table_file.h"
#include "table/memory_map.h"
#include "table/model_text.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace rt593 {
namespace {

namespace fs = std::filesystem;

mode_t mode_of(const fs::path& p)
{
    struct stat st {};
    // Keeps the permission bits together with setuid, setgid and sticky; a file that cannot be
    // stat'ed reads as 0, which no expectation below accepts.
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Runs `body` with the given umask and restores the previous one.
template <typename Body>
void with_umask(mode_t mask, Body body)
{
    // The umask belongs to the whole process, so it is put back afterwards. An ASSERT that fails
    // inside `body` returns only from the lambda, so the restore still runs.
    const mode_t old = ::umask(mask);
    body();
    ::umask(old);
}

PagerTable model_table()
{
    PagerTable t;
    // Every cell is 0x11 except the model text at its usual place.
    t.fill(0x11);
    t.put_text(mem::model_text.at, model_text);
    return t;
}

class FileModes : public ::testing::Test {
protected:
    test::TempDir dir;

    void save_guards()
    {
        // Writes both guard files into `dir`: rt593.conf through save_master_password and
        // pager.dat as a new password file.
        ASSERT_TRUE(save_master_password(dir.path(), "N3w-pass"));
        ASSERT_TRUE(write_password_file(dir / "pager.dat", new_password_file_buffer()));
    }
};

TEST_F(FileModes, FilesThatGuardAccessAreOwnerWritableOnlyWhateverTheUmask)
{
    for (const mode_t mask : {mode_t{0}, mode_t{002}, mode_t{022}, mode_t{077}}) {
        // Both files are removed first, so each save creates them afresh under the current umask.
        fs::remove(dir / "rt593.conf");
        fs::remove(dir / "pager.dat");
        with_umask(mask, [&] { save_guards(); });
        // With a file mode of 0644 the owner alone can write. Umask 0 would otherwise give 0666
        // and umask 077 would give 0600, so the guard mode does not depend on the umask.
        EXPECT_EQ(mode_of(dir / "rt593.conf"), 0644u) << "umask " << mask;
        EXPECT_EQ(mode_of(dir / "pager.dat"), 0644u) << "umask " << mask;
    }
}

TEST_F(FileModes, AReplacedGuardFileGetsTheGuardModeWhateverItHad)
{
    with_umask(0, [&] { save_guards(); });
    for (const mode_t before : {mode_t{0666}, mode_t{0777}, mode_t{0620}, mode_t{0600}}) {
        // The existing files are given a looser or tighter mode each time; the next save must set
        // 0644 again in every case.
        ASSERT_EQ(::chmod((dir / "rt593.conf").c_str(), before), 0);
        ASSERT_EQ(::chmod((dir / "pager.dat").c_str(), before), 0);
        save_guards();
        EXPECT_EQ(mode_of(dir / "rt593.conf"), 0644u) << std::oct << before;
        EXPECT_EQ(mode_of(dir / "pager.dat"), 0644u) << std::oct << before;
    }
}

TEST_F(FileModes, TableFilesFollowTheUmaskAsAnyDocument)
{
    with_umask(0, [&] { ASSERT_TRUE(save_table_file(dir / "open.tbl", model_table())); });
    with_umask(077, [&] { ASSERT_TRUE(save_table_file(dir / "private.tbl", model_table())); });
    // Table files are created from 0666 less the umask: 0 leaves 0666, and 077 leaves 0600.
    EXPECT_EQ(mode_of(dir / "open.tbl"), 0666u);
    EXPECT_EQ(mode_of(dir / "private.tbl"), 0600u);
}

TEST_F(FileModes, AFileMarkedReadOnlyIsNotReplaced)
{
    const PagerTable old_table = model_table();
    PagerTable new_table = old_table;
    new_table[100] = 0x22;
    // 0466 keeps group and others writable, so the owner's missing write bit alone counts as
    // read-only.
    for (const mode_t mode : {mode_t{0444}, mode_t{0400}, mode_t{0466}}) {
        const fs::path file = dir / "kept.tbl";
        fs::remove(file);
        ASSERT_TRUE(save_table_file(file, old_table));
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        const WriteResult r = save_table_file(file, new_table);
        EXPECT_FALSE(r.ok) << std::oct << mode;
        EXPECT_NE(r.error.find(file.string()), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("read-only"), std::string::npos) << r.error;
        EXPECT_EQ(test::read_bytes(file), std::vector<std::uint8_t>(old_table.cells().begin(), old_table.cells().end()));
        EXPECT_EQ(mode_of(file), mode);
        // Only kept.tbl may remain in the folder, so no temporary file from the refused save is
        // left behind.
        EXPECT_EQ(test::names_in(dir.path()), std::vector<std::string>{"kept.tbl"}) << "temporary file left";
    }
    // The same through a link, and for the guard files.
    const fs::path link = dir / "link.tbl";
    fs::create_symlink(dir / "kept.tbl", link);
    // A save through a link to the read-only file is refused too, and the link stays a link rather
    // than being replaced by a file.
    EXPECT_FALSE(save_table_file(link, new_table));
    EXPECT_TRUE(fs::is_symlink(link));
    ASSERT_TRUE(save_master_password(dir.path(), "First"));
    ASSERT_EQ(::chmod((dir / "rt593.conf").c_str(), 0444), 0);
    EXPECT_FALSE(save_master_password(dir.path(), "Second"));
    EXPECT_TRUE(load_master_password(dir.path()).password.matches("First"));
}

TEST_F(FileModes, ASaveOntoAPipeOrFolderIsRefusedAndLeavesItAlone)
{
    const fs::path pipe = dir / "pipe.tbl";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const WriteResult onto_pipe = save_table_file(pipe, model_table());
    EXPECT_FALSE(onto_pipe.ok);
    EXPECT_NE(onto_pipe.error.find(pipe.string()), std::string::npos) << onto_pipe.error;
    EXPECT_TRUE(fs::is_fifo(pipe));

    const fs::path folder = dir / "folder.tbl";
    fs::create_directory(folder);
    const WriteResult onto_folder = save_table_file(folder, model_table());
    EXPECT_FALSE(onto_folder.ok);
    // "Is a directory" is the system's text for EISDIR, so it appears in the error.
    EXPECT_NE(onto_folder.error.find("Is a directory"), std::string::npos) << onto_folder.error;
    EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
}  // namespace rt593
