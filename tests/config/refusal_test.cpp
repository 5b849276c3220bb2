// Documents an import refuses: each names its key and line and leaves the table as it was.
// These documents hold only the lines each case is about, so they are read as partial
// documents; whole_document_test.cpp has what a whole document must be.
#include "config/cell_text.h"
#include "config/config_import.h"
#include "config/yaml/config_yaml.h"
#include "support/param_name.h"
#include "table/factory.h"

#include <gtest/gtest.h>

namespace rt593::config {
namespace {

struct Refused {
    const char* name;
    const char* text;
    const char* key;
    int line;
    const char* message;  // a part of the message
};

// Lets googletest print a case by its name rather than as raw bytes.
void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }

const Refused refused[] = {
    {"not_yaml", "rt593-configuration: 1\nfrequency-and-codes: [\n", "(text)", 2, "not YAML"},
    {"no_version", "frequency-and-codes:\n  band: 400-499MHz\n", "rt593-configuration", 0, "no rt593-configuration"},
    {"later_version", "rt593-configuration: 2\n", "rt593-configuration", 1, "version 2"},
    {"unknown_section", "rt593-configuration: 1\nfrequency:\n  band: 1\n", "frequency", 2, "no section"},
    {"unknown_key", "rt593-configuration: 1\nalerts-and-status:\n  lamp: 10 sec\n  no-such-box: on\n", "no-such-box", 4,
     "no setting of that name"},
    {"wrong_section", "rt593-configuration: 1\nalerts-and-status:\n  band: 400-499MHz\n", "band", 3,
     "belongs in the section frequency-and-codes"},
    {"twice", "rt593-configuration: 1\nalerts-and-status:\n  lamp: 10 sec\n  lamp: 30 sec\n", "lamp", 4, "given twice"},
    {"no_entry", "rt593-configuration: 1\nfrequency-and-codes:\n  type.3: Broadcast\n", "type.3", 3,
     "no entry \"Broadcast\""},
    {"not_a_switch", "rt593-configuration: 1\nfrequency-and-codes:\n  enable.3: maybe\n", "enable.3", 3, "on or off"},
    {"frequency_outside_band", "rt593-configuration: 1\nfrequency-and-codes:\n  frequency: 4540000\n", "frequency", 3,
     "Frequency setting error"},
    {"capcode_in_gap",
     "rt593-configuration: 1\nfrequency-and-codes:\n  length.1: long\n  capcode.1: 2050000\n", "capcode.1", 4,
     "Invalid Capcode!"},
    {"melody_letter", "rt593-configuration: 1\nmusic-and-tone:\n  music.2.notes: abz\n", "music.2.notes", 3,
     "Please input A ~ G or a ~ g or 0 only!"},
    {"held_back_for_good",
     "rt593-configuration: 1\nalerts-and-status:\n  default-alert-type: Music 3\n", "default-alert-type", 3,
     "User's Capcode Music Type"},
    {"source_prompt_while_disable", "rt593-configuration: 1\nsource-prompts:\n  prompt.34: Q\n", "prompt.34", 3,
     "\"Disable\""},
    {"source_prompt_switch_off",
     "rt593-configuration: 1\nsource-prompts:\n  prompt-control: Backward\n  source-prompt.2: off\n  prompt.34: Q\n",
     "prompt.34", 5, "switch is off"},
    {"band_not_named", "rt593-configuration: 1\nfrequency-and-codes:\n  band: 450MHz\n", "band", 3,
     "use 0, 1, 2 or one of"},
    {"value_is_a_list", "rt593-configuration: 1\nalerts-and-status:\n  lamp: [1, 2]\n", "lamp", 3, "one line of text"},
    {"cell_a_setting_shows", "rt593-configuration: 1\ncells:\n  0x032: 00\n", "0x032", 3, "a setting shows this cell"},
    {"bad_byte", "rt593-configuration: 1\ncells:\n  0x344: 0G\n", "0x344", 3, "two hexadecimal digits"},
    {"past_the_end", "rt593-configuration: 1\ncells:\n  0xFF8: 00*9\n", "0xFF8", 3, "past the last cell"},
    {"model_text_gone", "rt593-configuration: 1\ncells:\n  0x7E0: 00\n", "cells", 2, "RT593"},
    {"nested_too_deep", "rt593-configuration: 1\nx: [[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]\n", "(text)", 2,
     "nests deeper"},
};

class Refusals : public ::testing::TestWithParam<Refused> {};

TEST_P(Refusals, NameTheKeyAndLineAndChangeNothing)
{
    const Refused& c = GetParam();
    const PagerTable base = build_factory_table();
    // Partial completeness lets a document hold only the lines its case is about. A text that
    // cannot be parsed gives no document, and the parser's error is then the refusal checked.
    const ParsedDocument parsed = read_yaml(c.text, Completeness::Partial);
    Refusal why;
    if (!parsed.doc) {
        why = parsed.error;
    } else {
        const ImportResult r = import_document(*parsed.doc, base);
        ASSERT_FALSE(r.ok()) << "accepted";
        // A refused import must hand back the base table's cells unchanged.
        EXPECT_EQ(r.table.cells(), base.cells());
        why = *r.refusal;
    }
    EXPECT_EQ(why.key, c.key) << describe(why);
    EXPECT_EQ(why.line, c.line) << describe(why);
    EXPECT_NE(why.message.find(c.message), std::string::npos) << describe(why);
}

INSTANTIATE_TEST_SUITE_P(Documents, Refusals, ::testing::ValuesIn(refused), test::ByName{});

TEST(CellText, RunsReadAsTheyAreWritten)
{
    const std::vector<std::uint8_t> bytes{0x00, 0x1A, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07};
    // Repeated bytes are written as value*count, so five FF bytes become FF*5.
    EXPECT_EQ(bytes_text(bytes), "00 1A FF*5 07");
    std::string why;
    const auto run = parse_cells("0x344", "00 1A FF*5 07", why);
    ASSERT_TRUE(run) << why;
    EXPECT_EQ(run->address, 0x344);
    EXPECT_EQ(run->bytes, bytes);
    // A key without a /mask suffix covers whole bytes, mask 0xFF.
    EXPECT_EQ(run->mask, 0xFF);

    // "/F0" limits the edit to the high nibble. "20 for 40" means write 20 where the settings give
    // 40, kept as bytes and given.
    const auto masked = parse_cells("0x03E/F0", "20 for 40", why);
    ASSERT_TRUE(masked) << why;
    EXPECT_EQ(masked->mask, 0xF0);
    EXPECT_EQ(masked->bytes, std::vector<std::uint8_t>{0x20});
    EXPECT_EQ(masked->given, std::vector<std::uint8_t>{0x40});
    EXPECT_EQ(run_text(*masked), "20 for 40");
    EXPECT_EQ(cell_key(0x3E, 0xF0), "0x03E/F0");

    // Each pair breaks a rule the accepted ones above keep: an address form, a zero mask, a masked
    // key with two bytes, an empty value, "for" with several bytes, and a run of zero length.
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"0x1000", "00"}, {"12", "00"}, {"0x03E/F0", "20 21"}, {"0x03E/00", "20"}, {"0x344", ""},
             {"0x344", "00 11 for 22"}, {"0x344", "FF*0"}})
        EXPECT_FALSE(parse_cells(key, value, why)) << key << ": " << value;
}

TEST(ImportRules, ExactCorrectionsGiveWayToAChangedSetting)
{
    const PagerTable base = build_factory_table();
    // Wraps one line in a partial document under the exact: section.
    const auto doc = [](const char* exact) {
        return *read_yaml(std::string("rt593-configuration: 1\nexact:\n  ") + exact + "\n", Completeness::Partial).doc;
    };
    const int cell = 0x344;
    // The settings give what they gave when the document was written: corrected.
    char text[64];
    // "for" names the value the settings give now, so the correction applies and the cell becomes
    // 0x5A.
    std::snprintf(text, sizeof text, "0x344: 5A for %02X", base[cell]);
    EXPECT_EQ(import_document(doc(text), base).table[cell], 0x5A);
    // They give something else now: left.
    std::snprintf(text, sizeof text, "0x344: 5A for %02X", static_cast<unsigned>(base[cell] ^ 1));
    EXPECT_EQ(import_document(doc(text), base).table[cell], base[cell]);
    // Without "for", always.
    EXPECT_EQ(import_document(doc("0x344/0F: 0A"), base).table[cell], (base[cell] & 0xF0) | 0x0A);
}

}  // namespace
}  // namespace rt593::config
