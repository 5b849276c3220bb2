/*
 * Tests load_table_file and save_table_file on pager.tbl in a temp folder. A save writes the
 * table's cells unchanged, through a FileOps set that a test can replace to stage failures of
 * write, fsync or rename. A load counts only the table's size, zero-fills a short file, forces a
 * few cells and accepts only a matching model text. Each refused load or failed save must leave
 * the table, or the previous file, as it was.
 */
#include "files/table_file.h"

#include "support/as_ordinary_user.h"
#include "temp_dir.h"
#include "table/memory_map.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace rt593 {
namespace {

using test::TempDir;
using test::read_bytes;
using test::write_bytes;

// Every cell different from its neighbours, with the model text in place.
PagerTable patterned_table()
{
    PagerTable t;
    // i * 7 + 3 wraps mod 256, so neighbouring cells always differ by 7. The model text then
    // overwrites its own range so that a load accepts the image.
    for (int i = 0; i < tbl_size; ++i)
        t[i] = static_cast<std::uint8_t>(i * 7 + 3);
    t.put_text(mem::model_text.at, model_text);
    return t;
}

// The table's cells resized to size: a smaller size cuts them off, and a larger one pads with
// beyond, which is 0xEE unless given.
std::vector<std::uint8_t> file_image(const PagerTable& t, std::size_t size, std::uint8_t beyond = 0xEE)
{
    std::vector<std::uint8_t> bytes(t.cells().begin(), t.cells().end());
    bytes.resize(size, beyond);
    return bytes;
}

class TableFile : public ::testing::Test {
protected:
    TempDir dir;
    const std::filesystem::path file = dir / "pager.tbl";
};

TEST_F(TableFile, SaveWritesTheCellsAsTheyAreAndLoadGivesThemBack)
{
    PagerTable saved = patterned_table();
    force_loaded_cells(saved);  // so that a load has nothing left to change
    saved[4089] = 1;            // a stale checksum stays stale: saving computes nothing
    saved[4090] = 2;
    // The file must equal the cells byte for byte, the stale cells 4089 and 4090 included.
    ASSERT_TRUE(save_table_file(file, saved));
    EXPECT_EQ(read_bytes(file), file_image(saved, tbl_size));

    PagerTable loaded;
    const TableLoad r = load_table_file(file, loaded);
    EXPECT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(loaded, saved);
}

TEST_F(TableFile, LoadForcesItsCellsWhateverTheFileHeld)
{
    PagerTable t = patterned_table();
    t[1900] = 0x11;
    t[961] = 0x22;
    t[962] = 0x33;
    t[963] = 0x44;
    t[1429] = 0xFF;
    // Setting 1429 and 2005 to 0xFF shows which bits the load clears: 0xFF becomes 0xBF when bit 6
    // is cleared, and 0xCF when bits 4 and 5 are.
    t[2005] = 0xFF;
    write_bytes(file, file_image(t, tbl_size));

    PagerTable loaded;
    ASSERT_TRUE(load_table_file(file, loaded).ok());
    // Whatever the file held, cells 1900 and 961 load as 8 and cells 962 and 963 as 255.
    EXPECT_EQ(loaded[1900], 8);
    EXPECT_EQ(loaded[961], 8);
    EXPECT_EQ(loaded[962], 255);
    EXPECT_EQ(loaded[963], 255);
    EXPECT_EQ(loaded[1429], 0xBF);  // bit 6 only
    EXPECT_EQ(loaded[2005], 0xCF);  // bits 4 and 5 only
    for (int i = 0; i < tbl_size; ++i) {
        if (i == 1900 || i == 961 || i == 962 || i == 963 || i == 1429 || i == 2005)
            continue;
        ASSERT_EQ(loaded[i], t[i]) << "cell " << i;
    }
}

TEST_F(TableFile, ShortAndLongFiles)
{
    const PagerTable t = patterned_table();

    // For a 3000-byte file the forced cells are skipped in the comparison, and every cell past the
    // end loads as 0, not the 255 a fresh table holds.
    write_bytes(file, file_image(t, 3000));
    PagerTable loaded;
    ASSERT_TRUE(load_table_file(file, loaded).ok());
    for (int i = 0; i < 3000; ++i) {
        if (i != 1900 && i != 961 && i != 962 && i != 963 && i != 1429 && i != 2005) {
            ASSERT_EQ(loaded[i], t[i]) << "cell " << i;
        }
    }
    for (int i = 3000; i < tbl_size; ++i)
        ASSERT_EQ(loaded[i], 0) << "cell " << i << " of a 3000-byte file";

    // Only the first 4096 bytes of a longer file count.
    write_bytes(file, file_image(t, 5000, 0xEE));
    PagerTable again;
    ASSERT_TRUE(load_table_file(file, again).ok());
    PagerTable expected = t;
    force_loaded_cells(expected);
    // The extra 0xEE bytes change nothing: the result is the table with its cells forced.
    EXPECT_EQ(again, expected);
}

TEST_F(TableFile, RefusedFilesLeaveTheTableAsItWas)
{
    const PagerTable good = patterned_table();
    auto with_model = [&](std::string_view text) {
        PagerTable t = good;
        t.put_text(mem::model_text.at, text);
        return file_image(t, tbl_size);
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Each image differs from a good one only in its model text: wrong case, a missing space,
    // another model, or, for the 2000-byte and empty files, text that lies past the end of the
    // file.
    const Case cases[] = {
        {"lower-case model code", with_model("rt593 V01.09")},
        {"no space after the code", with_model("RT5930V01.09")},
        {"other model", with_model("RT594 V01.09")},
        {"2000 bytes: the model text reads as zeros", file_image(good, 2000)},
        {"empty file", {}},
    };
    for (const auto& c : cases) {
        write_bytes(file, c.bytes);
        PagerTable table;  // all 255
        const PagerTable before = table;
        const TableLoad r = load_table_file(file, table);
        EXPECT_EQ(r.status, TableLoad::Status::WrongFormat) << c.what;
        // The message is fixed text around the file's path, the same for every kind of wrong
        // format.
        EXPECT_EQ(r.message, "The [" + file.string() + "] is not correct format, the file will discard !") << c.what;
        EXPECT_EQ(table, before) << c.what;
    }
}

TEST_F(TableFile, AnotherVersionOfTheSameModelLoads)
{
    PagerTable t = patterned_table();
    t.put_text(mem::model_text.at, "RT593 V02.31");
    write_bytes(file, file_image(t, tbl_size));
    PagerTable loaded;
    EXPECT_TRUE(load_table_file(file, loaded).ok());
    EXPECT_EQ(loaded.text_at(mem::model_text.at, 12), "RT593 V02.31");
}

TEST_F(TableFile, FilesThatCannotBeReadAreReportedAndChangeNothing)
{
    PagerTable table;
    const PagerTable before = table;

    const TableLoad missing = load_table_file(dir / "nothing.tbl", table);
    EXPECT_EQ(missing.status, TableLoad::Status::NotFound);
    // A missing file gets NotFound and a fixed message that does not name the file.
    EXPECT_EQ(missing.message, "This file is not exit!");

    // A folder opens but cannot be read.
    const TableLoad folder = load_table_file(dir.path(), table);
    EXPECT_EQ(folder.status, TableLoad::Status::ReadError);
    EXPECT_NE(folder.message.find(dir.path().string()), std::string::npos) << folder.message;
    EXPECT_NE(folder.message.find("Is a directory"), std::string::npos) << folder.message;

    EXPECT_EQ(table, before);
}

TEST_F(TableFile, FailedSavesLeaveThePreviousFileIntact)
{
    const PagerTable old_table = patterned_table();
    PagerTable new_table = old_table;
    new_table.fill(0x5A);

    // Each case breaks one step of the save the way a full disk or a failing device would.
    struct Case {
        const char* what;
        FileOps ops;
        const char* reason;
    };
    // Each FileOps is the system set with one call replaced. errno is set before returning -1, so
    // the save's message can carry the system's text for that error.
    FileOps half_then_full = system_file_ops();
    // The first write stores only half of what it was given. The ENOSPC text can therefore appear
    // only if the save writes again after that short write.
    half_then_full.write = [calls = 0](int fd, const void* data, std::size_t size) mutable -> long {
        if (++calls > 1) {
            errno = ENOSPC;
            return -1;
        }
        return static_cast<long>(::write(fd, data, size / 2));
    };
    FileOps failing_flush = system_file_ops();
    failing_flush.fsync = [](int) {
        errno = EIO;
        return -1;
    };
    FileOps failing_rename = system_file_ops();
    failing_rename.rename = [](const char*, const char*) {
        errno = EXDEV;
        return -1;
    };
    const Case cases[] = {
        {"disk full halfway", half_then_full, "No space left on device"},
        {"flush fails", failing_flush, "Input/output error"},
        {"rename fails", failing_rename, "Invalid cross-device link"},
    };
    for (const auto& c : cases) {
        // Restores the old file with the real operations before each case, so every case starts
        // from the same file.
        ASSERT_TRUE(save_table_file(file, old_table));
        const WriteResult r = save_table_file(file, new_table, c.ops);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.error.find(file.string()), std::string::npos) << c.what << ": " << r.error;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
        EXPECT_EQ(read_bytes(file), file_image(old_table, tbl_size)) << c.what;
        EXPECT_EQ(test::names_in(dir.path()), std::vector<std::string>{"pager.tbl"}) << c.what << ": temp file left";
    }
}

TEST_F(TableFile, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile)
{
    const PagerTable old_table = patterned_table();
    ASSERT_TRUE(save_table_file(file, old_table));
    // Owner read and execute only: the folder can be listed and entered, but nothing in it can be
    // created, removed or renamed.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    PagerTable new_table;
    WriteResult r;
    {
        // Permissions do not stop root: the save runs as the folder's ordinary owner.
        const test::AsOrdinaryUser user({dir.path(), file});
        ASSERT_EQ(user.error(), "");
        r = save_table_file(file, new_table);
    }
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("Permission denied"), std::string::npos) << r.error;
    EXPECT_EQ(read_bytes(file), file_image(old_table, tbl_size));
}

TEST_F(TableFile, SaveIntoAMissingFolderIsReported)
{
    // The missing folder shows up as the system's own No such file or directory text.
    const WriteResult r = save_table_file(dir / "no-such-folder/x.tbl", patterned_table());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("No such file or directory"), std::string::npos) << r.error;
}

TEST_F(TableFile, SaveKeepsPermissionsAndFollowsLinks)
{
    ASSERT_TRUE(save_table_file(file, patterned_table()));
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const auto link = dir / "link.tbl";
    std::filesystem::create_symlink(file, link);

    PagerTable changed = patterned_table();
    changed[100] = 0;
    ASSERT_TRUE(save_table_file(link, changed));
    // The link is still a link after the save, and the new cells went to the file it points at,
    // which kept its 0640 mode.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(read_bytes(file), file_image(changed, tbl_size));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace rt593
