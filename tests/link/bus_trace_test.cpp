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
    EXPECT_EQ(d.ids.size(), 3u);
    for (const char* name : {"SCL", "SDA", "SDA_read"})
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

TEST(BusTrace, ThePagersPasswordNeverShows)
{
    TempDir folder;
    const fs::path file = folder.path() / "bus.vcd";
    LptRig rig;
    rig.eeprom.memory().put_text(mem::rw_password.at, "1A2B3C");
    std::string error;
    {
        auto trace = BusTrace::create(file.string(), rig.port, rig.clock, error);
        ASSERT_TRUE(trace) << error;
        LptLink traced(*trace, rig.clock, rig.op);
        ASSERT_TRUE(traced.lpt_find_board());
        std::array<std::uint8_t, 6> password{};
        ASSERT_TRUE(traced.read_cells(mem::rw_password.at, password));
        EXPECT_EQ(std::string(password.begin(), password.end()), "1A2B3C");
    }
    const Dump d = parse(read_text(file));
    // Each of the six reads hides both data signals while its byte passes.
    int hidden = 0;
    for (const Change& c : d.changes.at('#'))
        hidden += c.value == 'x' && c.t > 0 ? 1 : 0;  // not the unknown start of $dumpvars
    EXPECT_GE(hidden, 6);
    // No level of SDA_read appears between a hiding and the next address phase: decoding
    // the clock rises while hidden gives nothing but unknowns.
    const auto& read = d.changes.at('#');
    for (std::size_t i = 0; i + 1 < read.size(); ++i) {
        if (read[i].value != 'x' || read[i].t == 0)
            continue;
        // The next visible value comes only after the byte (nine clock rises later).
        const long long hidden_from = read[i].t, visible_at = read[i + 1].t;
        int rises = 0;
        const auto& scl = d.changes.at('!');
        for (std::size_t k = 1; k < scl.size(); ++k)
            rises += scl[k].t > hidden_from && scl[k].t < visible_at && scl[k].value == '1' ? 1 : 0;
        EXPECT_GE(rises, 8);
    }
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
