// One board named through two paths is one device; two boards are two.
#include "link/port_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace rt593::test {
namespace {

namespace fs = std::filesystem;

TEST(PortDevice, PathsAreComparedByTheDeviceTheyLeadTo)
{
    std::string pattern = (fs::temp_directory_path() / "rt593-port-device-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so the pattern must be a writable string whose buffer
    // is handed over; what it returns is the new folder.
    const fs::path dir = ::mkdtemp(pattern.data());
    fs::create_symlink("/dev/null", dir / "null-link");
    std::ofstream(dir / "a") << "a";
    std::ofstream(dir / "b") << "b";
    // a-too is the same file as a under a second name, so that pair must compare equal, while a
    // and b are two files and must not.
    fs::create_hard_link(dir / "a", dir / "a-too");
    fs::create_symlink(dir / "nowhere", dir / "dangling");

    struct Case {
        fs::path one;
        fs::path other;
        bool same;
    };
    const Case cases[] = {
        {"/dev/null", dir / "null-link", true},
        {"/dev/null", "/dev/zero", false},
        {dir / "a", dir / "a-too", true},
        {dir / "a", dir / "b", false},
        {"/dev/null", dir / "a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.one.string() + " " + c.other.string());
        const auto one = port_device(c.one.string());
        const auto other = port_device(c.other.string());
        // Stops here rather than go on, since dereferencing an empty result below would be
        // undefined.
        ASSERT_TRUE(one && other);
        EXPECT_EQ(*one == *other, c.same);
    }
    // A link to nothing and a path that does not exist both give no device at all, not one that
    // compares with others.
    EXPECT_FALSE(port_device((dir / "dangling").string()));
    EXPECT_FALSE(port_device((dir / "missing").string()));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace rt593::test
