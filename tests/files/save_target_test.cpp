// Whether a save can be made at a path, asked before work that ends in the save: every
// reason a save would fail is found, and asking leaves nothing behind.
#include "files/save_target.h"
#include "files/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace rt593 {
namespace {

namespace fs = std::filesystem;

// Lists every entry under the folder as a path relative to it, descending into subfolders but not
// through links to them. The list is sorted, so two listings compare equal whatever order the
// iterator visits them in.
std::vector<std::string> all_names_in(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.push_back(e.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SaveTarget, FindsEveryReasonASaveWouldFailAndLeavesNothingBehind)
{
    test::TempDir dir;
    test::write_bytes(dir / "table.tbl", std::vector<std::uint8_t>{1, 2, 3});
    test::write_bytes(dir / "locked.tbl", std::vector<std::uint8_t>{4});
    // Replaces all permission bits with read-only for owner, group and others, so a save over this
    // file, or over the link to it, must be refused as read-only.
    fs::permissions(dir / "locked.tbl", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "locked.tbl", dir / "link-to-locked.tbl");
    fs::create_symlink(dir / "folder", dir / "link-to-folder");

    struct Case {
        fs::path path;
        const char* reason;  // nullptr: the save can be made
    };
    const Case cases[] = {
        {dir / "new.tbl", nullptr},
        {dir / "table.tbl", nullptr},
        {dir / "folder" / "new.tbl", nullptr},
        {dir / "no-such-folder" / "new.tbl", "does not exist"},
        {dir / "folder", "Is a directory"},
        {dir / "link-to-folder", "Is a directory"},
        {dir / "locked.tbl", "read-only"},
        {dir / "link-to-locked.tbl", "read-only"},
        {dir / "table.tbl" / "new.tbl", "is not a folder"},
        {"/dev/null", "not a regular file"},
        {"", "names no file"},
    };
    // Taken before any check, so the comparison at the end shows that the checks created, removed
    // and left behind nothing.
    const auto before = all_names_in(dir.path());
    for (const Case& c : cases) {
        const auto problem = save_target_problem(c.path);
        if (!c.reason) {
            EXPECT_FALSE(problem) << c.path << ": " << problem.value_or("");
            continue;
        }
        // ASSERT rather than EXPECT, because the lines below dereference the result.
        ASSERT_TRUE(problem) << c.path;
        EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
        // Any message would contain an empty path, so only non-empty paths are required to appear
        // in it.
        if (!c.path.empty()) {
            EXPECT_NE(problem->find(c.path.string()), std::string::npos) << *problem;
        }
    }
    EXPECT_EQ(all_names_in(dir.path()), before);
}

}  // namespace
}  // namespace rt593
