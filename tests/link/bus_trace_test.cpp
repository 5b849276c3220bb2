// `--bus-trace`: the bus as a Value Change Dump. The file is read back as a viewer reads
// it and the bytes on the wire are decoded from its clock and data signals.
#include "lpt_test_support.h"

#include "files/temp_dir.h"
#include "link/bus_trace.h"
#include "table/memory_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace rt593::test {
namespace {

namespace fs = std::filesystem;

// The value changes of a VCD body, by signal name, with their times.
struct Change {
    long long t;
    char value;  // '0', '1' or 'x'
};
struct Dump {
    std::map<std::string, std::string> ids;  // name -> identifier
    std::map<char, std::vector<Change>> changes;
    std::string header;
    bool times_rise = true;
};

Dump parse(const std::string& text)
{
    Dump d;
    std::istringstream in(text);
    std::string line;
    bool body = false;
    long long t = 0;
    while (std::getline(in, line)) {
        if (!body) {
            d.header += line + "\n";
            std::istringstream words(line);
            std::string w, type, size, id, name;
            words >> w;
            if (w == "$var" && (words >> type >> size >> id >> name))
                d.ids[name] = id;
            if (line.find("$enddefinitions") != std::string::npos)
                body = true;
            continue;
        }
        if (line.empty() || line[0] == '$')
            continue;
        if (line[0] == '#') {
            const long long next = std::stoll(line.substr(1));
            d.times_rise = d.times_rise && next >= t;
            t = next;
            continue;
        }
        d.changes[line[1]].push_back({t, line[0]});
    }
    return d;
}

// The value of a signal at time t (after every change at t).
char value_at(const std::vector<Change>& changes, long long t)
{
    char v = 'x';
    for (const Change& c : changes) {
        if (c.t > t)
            break;
        v = c.value;
    }
    return v;
}

// Bytes the program sent after each START, decoded from SDA at SCL's rising edges.
std::vector<std::vector<int>> sent_bytes(const Dump& d)
{
    const auto& scl = d.changes.at(d.ids.at("SCL")[0]);
    const auto& sda = d.changes.at(d.ids.at("SDA")[0]);
    std::vector<std::vector<int>> frames;
    std::vector<int> bits;
    // Walk all times at which something changed, in order.
    std::vector<long long> times;
    for (const auto& [id, list] : d.changes)
        for (const Change& c : list)
            times.push_back(c.t);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    char last_scl = 'x', last_sda = 'x';
    for (const long long t : times) {
        const char s = value_at(scl, t), a = value_at(sda, t);
        if (last_scl == '1' && s == '1' && last_sda == '1' && a == '0') {  // START
            frames.emplace_back();
            bits.clear();
        } else if (last_scl == '0' && s == '1' && !frames.empty()) {  // clock rise: a bit
            bits.push_back(a == '1' ? 1 : a == '0' ? 0 : -1);
            if (bits.size() == 9) {  // eight data bits and the acknowledge slot
                int byte = 0;
                for (std::size_t i = 0; i < 8 && byte >= 0; ++i)
                    byte = bits[i] < 0 ? -1 : byte * 2 + bits[i];
                frames.back().push_back(byte);
                bits.clear();
            }
        }
        last_scl = s;
        last_sda = a;
    }
    return frames;
}

TEST(BusTrace, AViewerReadsTheLinesOfASingleByteRead)
{
    TempDir folder;
    const fs::path file = folder.path() / "bus.vcd";
    LptRig rig;
    std::string error;
    {
        auto trace = BusTrace::create(file.string(), rig.port, rig.clock, error);
        ASSERT_TRUE(trace) << error;
        LptLink traced(*trace, rig.clock, rig.op);
        traced.set_bit_delay_us(30);
        ASSERT_TRUE(traced.lpt_find_board());
        std::uint8_t v = 0;
        ASSERT_TRUE(traced.lpt_read_byte(mem::model_text.at, v));
        EXPECT_EQ(v, 'R');
    }
    const Dump d = parse(read_text(file));
    EXPECT_NE(d.header.find("$timescale 1us $end"), std::string::npos);
    EXPECT_EQ(d.ids.size(), 2u);
    for (const char* name : {"SCL", "SDA"})
        EXPECT_TRUE(d.ids.count(name)) << name;
    EXPECT_NE(d.header.find("$var wire 1 ! SCL $end"), std::string::npos);
    EXPECT_TRUE(d.times_rise);

    // The last transaction is the address phase of 2016 (0x07E0) and the read select.
    const auto frames = sent_bytes(d);
    ASSERT_GE(frames.size(), 2u);
    const auto& address = frames[frames.size() - 2];
    ASSERT_GE(address.size(), 3u);
    EXPECT_EQ(address[0], 0xA0);
    EXPECT_EQ(address[1], 0x07);
    EXPECT_EQ(address[2], 0xE0);
    EXPECT_EQ(frames.back().at(0), 0xA1);
    // The clock is slow enough to see: a bit takes two delays of 30 us.
    const auto& scl = d.changes.at('!');
    ASSERT_GE(scl.size(), 4u);
    EXPECT_GE(scl[scl.size() - 2].t - scl[scl.size() - 3].t, 30);
}

// Every byte after a START in one list: -1 where a bit was unknown.
std::vector<int> all_bytes(const Dump& d)
{
    std::vector<int> out;
    for (const auto& frame : sent_bytes(d))
        out.insert(out.end(), frame.begin(), frame.end());
    return out;
}

TEST(BusTrace, ThePagersPasswordsNeverShow)
{
    TempDir folder;
    const fs::path file = folder.path() / "bus.vcd";
    LptRig rig;
    PagerTable& memory = rig.eeprom.memory();
    memory.put_text(mem::rw_password.at, "1A2B3C");
    for (int i = 0; i < mem::manual_password.length; ++i)
        memory[mem::manual_password.at + i] = static_cast<std::uint8_t>(8 - 2 * i);
    std::string error;
    {
        auto trace = BusTrace::create(file.string(), rig.port, rig.clock, error);
        ASSERT_TRUE(trace) << error;
        LptLink traced(*trace, rig.clock, rig.op);
        ASSERT_TRUE(traced.lpt_find_board());
        // Two cells on either side of each secret.
        std::array<std::uint8_t, 10> around_rw{};
        ASSERT_TRUE(traced.read_cells(mem::rw_password.at - 2, around_rw));
        EXPECT_EQ(std::string(around_rw.begin() + 2, around_rw.end() - 2), "1A2B3C");
        std::array<std::uint8_t, 8> around_manual{};
        ASSERT_TRUE(traced.read_cells(mem::manual_password.at - 2, around_manual));
        // And both written.
        ASSERT_TRUE(traced.lpt_write_pages(memory, mem::manual_password.at - 2, mem::rw_password.last() + 2));
    }
    const Dump d = parse(read_text(file));
    const std::vector<int> bytes = all_bytes(d);
    const auto at = [&](int address) { return static_cast<int>(memory[address]); };
    const auto hidden = [](int n) { return std::vector<int>(static_cast<std::size_t>(n), -1); };
    // The reads: what lies beside a secret shows as it is, the secret not at all.
    std::vector<int> rw_read{at(949), at(950)};
    for (int b : hidden(6))
        rw_read.push_back(b);
    rw_read.insert(rw_read.end(), {at(957), at(958)});
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), rw_read.begin(), rw_read.end()), bytes.end());
    std::vector<int> manual_read{at(874), at(875), -1, -1, -1, -1, at(880), at(881)};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), manual_read.begin(), manual_read.end()), bytes.end());
    // The write: 4 + 6 hidden bytes, and none of the secrets' values anywhere.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), -1), 2 * (6 + 4));
    const std::vector<int> rw_text{'1', 'A', '2', 'B', '3', 'C'};
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), rw_text.begin(), rw_text.end()), bytes.end());
    const std::vector<int> manual_digits{8, 6, 4, 2};
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), manual_digits.begin(), manual_digits.end()), bytes.end());
}

TEST(BusTrace, TheFileIsTheOwnersAndNeverALinksTarget)
{
    TempDir folder;
    LptRig rig;
    std::string error;

    const fs::path existing = folder.path() / "old.vcd";
    std::ofstream(existing) << "old";
    fs::permissions(existing, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(BusTrace::create(existing.string(), rig.port, rig.clock, error)) << error;
    struct stat st{};
    ASSERT_EQ(::stat(existing.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(read_text(existing).rfind("$version", 0), 0u);  // emptied and rewritten

    const fs::path target = folder.path() / "target";
    std::ofstream(target) << "keep";
    const fs::path link = folder.path() / "link.vcd";
    fs::create_symlink(target, link);
    EXPECT_FALSE(BusTrace::create(link.string(), rig.port, rig.clock, error));
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    EXPECT_EQ(read_text(target), "keep");

    EXPECT_FALSE(BusTrace::create((folder.path() / "no" / "such.vcd").string(), rig.port, rig.clock, error));
    EXPECT_NE(error.find("such.vcd"), std::string::npos);
}

}  // namespace
}  // namespace rt593::test
