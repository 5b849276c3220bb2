// The Linux parallel port: which /dev/parportN answers at each base address, and what a
// port that cannot be used says about itself.
#include "link/ppdev_port_io.h"

#include "files/temp_dir.h"

#include "link/bounded_call.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

namespace rt593::test {
namespace {

namespace fs = std::filesystem;

// Builds proc, sys and dev trees inside a folder of the test's own and points ParportRoots at
// them, so list_parports and PpdevPortIO look there instead of at the machine's real ports.
struct FakeSystem {
    FakeSystem()
    {
        roots.proc = dir.path() / "proc";
        roots.sys = dir.path() / "sys";
        roots.dev = dir.path() / "dev";
        for (const auto& p : {roots.proc, roots.sys, roots.dev})
            fs::create_directories(p);
    }
    // The base-addr text is written as decimal numbers separated by a tab, in the form the listing
    // parses.
    void proc_port(const std::string& name, const std::string& base_addr)
    {
        fs::create_directories(roots.proc / name);
        std::ofstream(roots.proc / name / "base-addr") << base_addr;
    }
    // The port's folder lives under devices/parent and the sys entry is a symlink to it, so the
    // parent's name (such as parport_pc.956) is what the listing finds through the link.
    void sys_port(const std::string& name, const std::string& parent)
    {
        const fs::path device = dir.path() / "devices" / parent / name;
        fs::create_directories(device);
        fs::create_directory_symlink(device, roots.sys / name);
    }
    // An empty plain file, not a device node.
    void dev_node(const std::string& name) { std::ofstream(roots.dev / name) << ""; }

    TempDir dir;
    ParportRoots roots;
};

TEST(ParportMap, BaseAddressesFromProcThenSysfs)
{
    FakeSystem sys;
    // 888 is 0x378, 632 is 0x278, and the 956 in parport2's parent name is 0x3BC.
    sys.proc_port("parport0", "888\t1912\n");
    sys.proc_port("parport1", "632\t-1\n");
    sys.sys_port("parport2", "parport_pc.956");
    sys.sys_port("parport3", "0000:05:00.0");  // a card whose address the name does not give
    sys.dev_node("parport0");
    // parport10 has only a dev node, so it is listed without a base; tty0 is not a parallel port
    // and is not listed.
    sys.dev_node("parport10");
    sys.dev_node("tty0");

    const auto ports = list_parports(sys.roots);
    // Four ports from proc and sys plus parport10 from dev; parport10 comes after parport3, so the
    // order is not plain text order.
    ASSERT_EQ(ports.size(), 5u);
    EXPECT_EQ(ports[0].name, "parport0");
    EXPECT_EQ(ports[0].path, (sys.roots.dev / "parport0").string());
    EXPECT_EQ(ports[0].base, std::uint16_t{0x378});
    EXPECT_EQ(ports[1].base, std::uint16_t{0x278});
    EXPECT_EQ(ports[2].base, std::uint16_t{0x3BC});
    EXPECT_FALSE(ports[3].base);
    EXPECT_EQ(ports[4].name, "parport10");
    EXPECT_FALSE(ports[4].base);
}

TEST(ParportMap, BaseAddrText)
{
    // Only the first number counts; the second one after the tab is ignored.
    EXPECT_EQ(parse_base_addr("888\t1912\n"), std::uint16_t{888});
    EXPECT_EQ(parse_base_addr("  956 0"), std::uint16_t{956});
    EXPECT_FALSE(parse_base_addr(""));
    // Hex text is refused rather than read as 0.
    EXPECT_FALSE(parse_base_addr("0x378"));
    // 70000 is above 65535, the largest 16-bit address, so it is refused rather than wrapped.
    EXPECT_FALSE(parse_base_addr("70000\t0"));
}

TEST(PpdevPortIO, AddressesWithoutAPortReadAsAnEmptySlot)
{
    FakeSystem sys;
    // No port named and none listed.
    PpdevPortIO io(std::nullopt, {}, sys.roots);
    // With nothing at the standard bases, data and status read 0xFF, and an out to them must not
    // fail.
    for (const std::uint16_t base : lpt_bases) {
        EXPECT_EQ(io.in(base), 0xFF);
        EXPECT_EQ(io.in(static_cast<std::uint16_t>(base + 1)), 0xFF);
        io.out(base, 0xFE);
    }
    EXPECT_NE(io.problem().find("no parallel port"), std::string::npos) << io.problem();
    EXPECT_TRUE(io.named_bases().empty());
}

TEST(PpdevPortIO, ANamedPortComesFirstAndSaysWhyItCannotBeUsed)
{
    FakeSystem sys;
    sys.proc_port("parport1", "632\t-1\n");
    sys.dev_node("parport1");  // a plain file: no driver behind it
    // The named path comes first; its base is looked up in the listing.
    PpdevPortIO io((sys.roots.dev / "parport1").string(), list_parports(sys.roots), sys.roots);
    EXPECT_EQ(io.named_bases(), std::vector<std::uint16_t>{0x278});
    EXPECT_EQ(io.describe(0x278), "0x278 (" + (sys.roots.dev / "parport1").string() + ")");
    // 0x279 is the status address of the port at 0x278; the plain file cannot serve it, so it
    // reads as an empty slot and problem says why.
    EXPECT_EQ(io.in(0x279), 0xFF);
    EXPECT_EQ(io.problem(), (sys.roots.dev / "parport1").string() + " is not a parallel port.");
}

TEST(PpdevPortIO, WhatEachFailureToOpenSays)
{
    FakeSystem sys;
    sys.proc_port("parport0", "888\t1912\n");
    const std::string node = (sys.roots.dev / "parport0").string();
    std::ofstream(node) << "";
    struct Case {
        int error;
        std::string path;
        const char* says;
    };
    // ENOENT means two things: with no node at the path the advice is to load ppdev, with a node
    // there the module is not loaded.
    const Case cases[] = {
        {EACCES, node, "sudo usermod -aG"},
        {ENOENT, (sys.roots.dev / "parport0x").string(), "sudo modprobe ppdev"},
        {ENOENT, node, "the ppdev module is not loaded"},
        {ENXIO, node, "sudo modprobe ppdev"},
        {EBUSY, node, "in use by another driver"},
    };
    for (const Case& c : cases) {
        const std::string text = PpdevPortIO::open_problem(c.path, c.error, sys.roots);
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        // rfind from position 0 finding the path at 0 means each message starts with the path.
        EXPECT_EQ(text.rfind(c.path, 0), 0u) << text;
    }
    // The group named is the one that owns the device file.
    const std::string denied = PpdevPortIO::open_problem(node, EACCES, sys.roots);
    // Besides naming the group, a denied message says the new membership needs a fresh login.
    EXPECT_NE(denied.find("log in again"), std::string::npos);
}

TEST(PpdevPortIO, ASecondRt593ProgramOnThePortIsToldAtOnce)
{
    FakeSystem sys;
    sys.proc_port("parport0", "888\t1912\n");
    sys.dev_node("parport0");
    const std::string node = (sys.roots.dev / "parport0").string();
    // The other program holds the port's lock.
    const int other = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // LOCK_NB makes this lock fail at once instead of waiting; here it must succeed, since nothing
    // else holds the file.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    PpdevPortIO io(std::nullopt, list_parports(sys.roots), sys.roots);
    const auto t0 = std::chrono::steady_clock::now();
    // 0x379 is the status address of the port at 0x378 (888 in proc); the read must give up within
    // claim_limit instead of waiting for the other holder's lock.
    EXPECT_EQ(io.in(0x379), 0xFF);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, PpdevPortIO::claim_limit);
    EXPECT_EQ(io.problem(), node + " is in use by another RT593 program (a second rt593-lpt or rt593-cli "
                                   "--interface lpt); close it and try again.");
    ::close(other);
}

TEST(PpdevPortIO, CardsAreSearchedAfterTheStandardAddresses)
{
    FakeSystem sys;
    sys.proc_port("parport0", "888\t1912\n");
    // 53264 is 0xD010 and 49152 below is 0xC000, both outside the standard bases.
    sys.proc_port("parport1", "53264\t53248\n");  // 0xD010, a PCIe card
    sys.proc_port("parport2", "49152\t0\n");      // 0xC000
    const PpdevPortIO io(std::nullopt, list_parports(sys.roots), sys.roots);
    // The standard 0x378 is not among the reported card bases, and they come in rising order even
    // though parport1 is listed before parport2.
    EXPECT_EQ(io.reported_bases(), (std::vector<std::uint16_t>{0xC000, 0xD010}));
    EXPECT_EQ(io.describe(0xD010), "0xD010 (" + (sys.roots.dev / "parport1").string() + ")");
    // A named card is searched first and not again.
    const PpdevPortIO named((sys.roots.dev / "parport1").string(), list_parports(sys.roots), sys.roots);
    EXPECT_EQ(named.named_bases(), std::vector<std::uint16_t>{0xD010});
    EXPECT_EQ(named.reported_bases(), std::vector<std::uint16_t>{0xC000});
}

TEST(PpdevPortIO, AUsbToParallelAdapterAloneIsNamedAndExplained)
{
    FakeSystem sys;
    // Only a USB printer node exists: no parportN anywhere.
    fs::create_directories(sys.roots.dev / "usb");
    std::ofstream(sys.roots.dev / "usb" / "lp0") << "";
    const PpdevPortIO io(std::nullopt, list_parports(sys.roots), sys.roots);
    EXPECT_NE(io.problem().find("USB-to-parallel adapter (" + (sys.roots.dev / "usb" / "lp0").string() + ")"),
              std::string::npos)
        << io.problem();
    EXPECT_NE(io.problem().find("cannot switch the board's clock and data lines one by one"), std::string::npos);
    EXPECT_NE(io.problem().find("PCI/PCIe card"), std::string::npos);

    // Beside a real port it is no matter.
    sys.proc_port("parport0", "888\t1912\n");
    const PpdevPortIO with_port(std::nullopt, list_parports(sys.roots), sys.roots);
    // Once a real port is listed, the adapter is not mentioned.
    EXPECT_EQ(with_port.problem().find("USB-to-parallel"), std::string::npos);
}

TEST(BoundedCall, ASleepingCallIsEndedAtItsLimit)
{
    // A pipe nothing writes to yet, so a read from it blocks.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    char c = 0;
    const auto t0 = std::chrono::steady_clock::now();
    // Nothing is ever written: the read sleeps until the timer ends it.
    const int r = call_within(std::chrono::milliseconds(200), [&] { return static_cast<int>(::read(fds[0], &c, 1)); });
    // errno is saved at once, since now() and the checks below could change it.
    const int error = errno;
    const auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_EQ(r, -1);
    EXPECT_EQ(error, ETIMEDOUT);
    EXPECT_GE(took, std::chrono::milliseconds(200));
    // A call that has its answer returns it, errno and all.
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    // A byte is waiting now, so the read returns it well within the limit.
    EXPECT_EQ(call_within(std::chrono::milliseconds(200), [&] { return static_cast<int>(::read(fds[0], &c, 1)); }), 1);
    EXPECT_EQ(c, 'x');
    // close(-1) fails with EBADF, and that errno must come back through call_within unchanged.
    EXPECT_EQ(call_within(std::chrono::milliseconds(200), [] { return ::close(-1); }), -1);
    EXPECT_EQ(errno, EBADF);
    ::close(fds[0]);
    ::close(fds[1]);
}

}  // namespace
}  // namespace rt593::test
