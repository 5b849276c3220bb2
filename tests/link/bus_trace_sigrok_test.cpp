// The bus trace as sigrok's own I2C decoder reads it (sigrok-cli, as PulseView uses it):
// a read decodes to the pager's bytes with the acknowledges the program gave, a write to
// the bytes written with the memory's acknowledges.
#include "lpt_test_support.h"
#include "support/run_program.h"

#include "files/temp_dir.h"
#include "link/bus_trace.h"
#include "table/memory_map.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace rt593::test {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> sigrok_cli()
{
    for (const char* dir : {"/usr/bin", "/usr/local/bin"})
        if (fs::exists(fs::path(dir) / "sigrok-cli"))
            return fs::path(dir) / "sigrok-cli";
    return std::nullopt;
}

// The decoder's annotations that carry bytes and acknowledges, one a line:
// "Data read: 52", "ACK", "NACK", "Address write: 50", "Start", "Stop", ...
std::vector<std::string> decode(const fs::path& vcd)
{
    const ProgramRun run = run_program(*sigrok_cli(), {"-i", vcd.string(), "-I", "vcd", "-P", "i2c:scl=SCL:sda=SDA",
                                                       "-A", "i2c"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> out;
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        // "i2c-1: Data read: 52"
        const auto colon = line.find(": ");
        out.push_back(colon == std::string::npos ? line : line.substr(colon + 2));
    }
    return out;
}

std::string hex(int byte)
{
    char text[4];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

// The entries that start with `kind` ("Data read", "Data write"), with the acknowledge
// that follows each: "52 ACK".
std::vector<std::string> bytes_of(const std::vector<std::string>& annotations, const std::string& kind)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < annotations.size(); ++i) {
        if (annotations[i].rfind(kind + ": ", 0) != 0)
            continue;
        std::string entry = annotations[i].substr(kind.size() + 2);
        for (std::size_t k = i + 1; k < annotations.size(); ++k)
            if (annotations[k] == "ACK" || annotations[k] == "NACK") {
                entry += " " + annotations[k];
                break;
            }
        out.push_back(entry);
    }
    return out;
}

class SigrokDecode : public testing::Test {
protected:
    void SetUp() override
    {
        if (!sigrok_cli())
            GTEST_SKIP() << "sigrok-cli is not installed (scripts/setup-deps.sh installs it)";
        rig.eeprom.memory() = SimBoard(SimImage::Factory).memory();
    }
    // Runs `work` on a link whose port is traced into a file, and decodes the file.
    std::vector<std::string> traced(const std::function<void(LptLink&)>& work)
    {
        const fs::path file = folder.path() / "bus.vcd";
        std::string error;
        {
            auto trace = BusTrace::create(file.string(), rig.port, rig.clock, error);
            EXPECT_TRUE(trace) << error;
            LptLink link(*trace, rig.clock, rig.op);
            link.set_bit_delay_us(30);
            EXPECT_TRUE(link.lpt_find_board());
            work(link);
        }
        return decode(file);
    }

    TempDir folder;
    LptRig rig;
};

TEST_F(SigrokDecode, AReadIsThePagersBytesWithTheirAcknowledges)
{
    const std::vector<std::string> annotations = traced([](LptLink& link) {
        std::array<std::uint8_t, 12> model{};
        ASSERT_TRUE(link.read_cells(mem::model_text.at, model));
    });
    std::vector<std::string> expected;
    for (int a = mem::model_text.at; a <= mem::model_text.last(); ++a)
        expected.push_back(hex(rig.eeprom.memory()[a]) + (a < mem::model_text.last() ? " ACK" : " NACK"));
    EXPECT_EQ(bytes_of(annotations, "Data read"), expected);
    // The address phase: the memory acknowledged its select code and both address bytes.
    EXPECT_EQ(bytes_of(annotations, "Address write").back(), "50 ACK");
    EXPECT_EQ(bytes_of(annotations, "Address read"), std::vector<std::string>{"50 ACK"});
    const std::vector<std::string> address{"07 ACK", "E0 ACK"};
    EXPECT_EQ(bytes_of(annotations, "Data write"), address);
}

TEST_F(SigrokDecode, AWriteIsTheBytesWrittenEachAcknowledged)
{
    PagerTable image;
    for (int i = 0; i < tbl_size; ++i)
        image[i] = static_cast<std::uint8_t>(i * 5 + 1);
    const std::vector<std::string> annotations =
        traced([&](LptLink& link) { ASSERT_TRUE(link.lpt_write_pages(image, 16, 47)); });
    std::vector<std::string> expected;
    for (const int page : {16, 32}) {
        expected.insert(expected.end(), {"00 ACK", hex(page) + " ACK"});
        for (int a = page; a < page + 16; ++a)
            expected.push_back(hex(image[a]) + " ACK");
    }
    EXPECT_EQ(bytes_of(annotations, "Data write"), expected);
    // The memory was busy after each page: the polling shows as refused select codes.
    const std::vector<std::string> selects = bytes_of(annotations, "Address write");
    EXPECT_GT(std::count(selects.begin(), selects.end(), "50 NACK"), 1);
    EXPECT_EQ(std::count(selects.begin(), selects.end(), "50 ACK"), 3);
}

}  // namespace
}  // namespace rt593::test
