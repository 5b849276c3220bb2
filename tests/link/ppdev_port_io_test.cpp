// The Linux parallel port: which /dev/parportN answers at each base address, and what a
// port that cannot be used says about itself.
#include "link/ppdev_port_io.h"

#include "files/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace rt593::test {
namespace {

namespace fs = std::filesystem;

struct FakeSystem {
    FakeSystem()
    {
        roots.proc = dir.path() / "proc";
        roots.sys = dir.path() / "sys";
        roots.dev = dir.path() / "dev";
        for (const auto& p : {roots.proc, roots.sys, roots.dev})
            fs::create_directories(p);
    }
    void proc_port(const std::string& name, const std::string& base_addr)
    {
        fs::create_directories(roots.proc / name);
        std::ofstream(roots.proc / name / "base-addr") << base_addr;
    }
    void sys_port(const std::string& name, const std::string& parent)
    {
        const fs::path device = dir.path() / "devices" / parent / name;
        fs::create_directories(device);
        fs::create_directory_symlink(device, roots.sys / name);
    }
    void dev_node(const std::string& name) { std::ofstream(roots.dev / name) << ""; }

    TempDir dir;
    ParportRoots roots;
};

TEST(ParportMap, BaseAddressesFromProcThenSysfs)
{
    FakeSystem sys;
    sys.proc_port("parport0", "888\t1912\n");
    sys.proc_port("parport1", "632\t-1\n");
    sys.sys_port("parport2", "parport_pc.956");
    sys.sys_port("parport3", "0000:05:00.0");  // a card whose address the name does not give
    sys.dev_node("parport0");
    sys.dev_node("parport10");
    sys.dev_node("tty0");

    const auto ports = list_parports(sys.roots);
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
    EXPECT_EQ(parse_base_addr("888\t1912\n"), std::uint16_t{888});
    EXPECT_EQ(parse_base_addr("  956 0"), std::uint16_t{956});
    EXPECT_FALSE(parse_base_addr(""));
    EXPECT_FALSE(parse_base_addr("0x378"));
    EXPECT_FALSE(parse_base_addr("70000\t0"));
}

TEST(PpdevPortIO, AddressesWithoutAPortReadAsAnEmptySlot)
{
    FakeSystem sys;
    PpdevPortIO io(std::nullopt, {}, sys.roots);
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
    PpdevPortIO io((sys.roots.dev / "parport1").string(), list_parports(sys.roots), sys.roots);
    EXPECT_EQ(io.named_bases(), std::vector<std::uint16_t>{0x278});
    EXPECT_EQ(io.describe(0x278), "0x278 (" + (sys.roots.dev / "parport1").string() + ")");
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
        EXPECT_EQ(text.rfind(c.path, 0), 0u) << text;
    }
    // The group named is the one that owns the device file.
    const std::string denied = PpdevPortIO::open_problem(node, EACCES, sys.roots);
    EXPECT_NE(denied.find("log in again"), std::string::npos);
}

}  // namespace
}  // namespace rt593::test
