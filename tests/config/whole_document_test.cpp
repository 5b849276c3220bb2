// A document is taken only whole: a copy cut short at any line is refused naming what it
// lacks (a partial document is read only when asked for); a second document, a section
// given twice and anything after the closing line are refused with the key and line; a
// syntax error names the line it stands on.
#include "config/config_export.h"
#include "config/config_import.h"
#include "config/yaml/config_yaml.h"
#include "support/golden_corpus.h"
#include "support/param_name.h"
#include "table/factory.h"

#include <gtest/gtest.h>

#include <functional>

namespace rt593::config {
namespace {

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at + 1));
        at = end + 1;
    }
    return lines;
}

struct Image {
    const char* name;
    std::function<PagerTable()> table;
};

void PrintTo(const Image& i, std::ostream* os) { *os << i.name; }

const Image images[] = {
    {"factory", build_factory_table},
    {"golden_odd_bytes", test::odd_table},
    {"golden_erased", test::erased_table},
};

class CutShort : public ::testing::TestWithParam<Image> {};

TEST_P(CutShort, AtEveryLineIsRefusedNamingWhatItLacks)
{
    const std::string text = write_yaml(export_document(GetParam().table(), {.with_passwords = true}));
    ASSERT_TRUE(text.ends_with("\nend: rt593-configuration\n")) << text.substr(text.size() - 60);
    ASSERT_TRUE(read_yaml(text).doc);
    const std::vector<std::string> lines = lines_of(text);
    std::string kept;
    int refused = 0;
    for (std::size_t n = 0; n + 1 < lines.size(); ++n) {
        kept += lines[n];
        SCOPED_TRACE("cut after line " + std::to_string(n + 1) + ": " + lines[n]);
        const ParsedDocument whole = read_yaml(kept);
        ASSERT_FALSE(whole.doc);
        ++refused;
        // Once the version line is there, the refusal is the missing closing line, at the
        // last line the copy has.
        const ParsedDocument partial = read_yaml(kept, Completeness::Partial);
        if (!partial.doc)
            continue;  // the header comments alone, or a line YAML cannot end with
        EXPECT_EQ(whole.error.key, "end");
        EXPECT_EQ(whole.error.line, static_cast<int>(n + 1));
        EXPECT_NE(whole.error.message.find("cut short"), std::string::npos) << whole.error.message;
        EXPECT_NE(whole.error.message.find("the closing line \"end: rt593-configuration\""), std::string::npos)
            << whole.error.message;
        EXPECT_NE(whole.error.message.find("--partial"), std::string::npos) << whole.error.message;
    }
    EXPECT_EQ(refused, static_cast<int>(lines.size()) - 1);

    // Cut inside the closing line itself.
    const std::string body = text.substr(0, text.size() - lines.back().size());
    for (const char* last : {"end", "end:", "end: rt593-conf", "end: rt593-configuratio"})
        EXPECT_FALSE(read_yaml(body + last).doc) << last;
    // Only the final line end missing: still whole.
    EXPECT_TRUE(read_yaml(text.substr(0, text.size() - 1)).doc);
}

INSTANTIATE_TEST_SUITE_P(Images, CutShort, ::testing::ValuesIn(images), test::ByName{});

// What is named as missing follows where the copy stops.
TEST(CutShort, NamesTheSettingsSectionsAndCellsItLacks)
{
    const std::string text = write_yaml(export_document(build_factory_table()));
    const auto upto = [&](const std::string& line) { return text.substr(0, text.find(line) + line.size()); };
    const std::string in_alerts = upto("\nalerts-and-status:\n");
    const ParsedDocument a = read_yaml(in_alerts);
    ASSERT_FALSE(a.doc);
    EXPECT_NE(a.error.message.find("the setting "), std::string::npos) << a.error.message;
    EXPECT_NE(a.error.message.find(" of alerts-and-status"), std::string::npos) << a.error.message;
    EXPECT_NE(a.error.message.find("the section music-and-tone"), std::string::npos) << a.error.message;
    EXPECT_NE(a.error.message.find("the cells"), std::string::npos) << a.error.message;
    // Passwords are left out of an export unless asked for: never named as missing.
    EXPECT_EQ(a.error.message.find("passwords"), std::string::npos) << a.error.message;

    const std::string in_cells = upto("\ncells:\n");
    const ParsedDocument c = read_yaml(in_cells.substr(0, text.find('\n', in_cells.size()) + 1));
    ASSERT_FALSE(c.doc);
    EXPECT_EQ(c.error.message.find("section"), std::string::npos) << c.error.message;
}

// A partial document is read when asked for, and applies only what it holds.
TEST(CutShort, APartialDocumentOnPurposeChangesOnlyWhatItHolds)
{
    const PagerTable base = build_factory_table();
    const char* text = "rt593-configuration: 1\nfrequency-and-codes:\n  capcode.2: 1234568\n";
    EXPECT_FALSE(read_yaml(text).doc);
    const ParsedDocument partial = read_yaml(text, Completeness::Partial);
    ASSERT_TRUE(partial.doc) << describe(partial.error);
    EXPECT_FALSE(partial.doc->closed);
    const ImportResult r = import_document(*partial.doc, base);
    ASSERT_TRUE(r.ok()) << describe(*r.refusal);
    int changed = 0;
    for (int a = 0; a < tbl_size; ++a)
        changed += r.table[a] != base[a];
    EXPECT_GT(changed, 0);
    EXPECT_LE(changed, 4);  // one capcode's address word
}

struct Refused {
    const char* name;
    const char* text;
    const char* key;
    int line;
    const char* message;  // a part of the message
};

void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }

// Whole documents but for the one fault each case is about.
const Refused refused[] = {
    {"second_document",
     "rt593-configuration: 1\nalerts-and-status:\n  lamp: 10 sec\nend: rt593-configuration\n---\n"
     "alerts-and-status:\n  lamp: 30 sec\n",
     "---", 5, "a second document"},
    {"empty_second_document", "rt593-configuration: 1\nend: rt593-configuration\n# more\n---\n", "---", 4,
     "a second document"},
    {"cells_twice", "rt593-configuration: 1\ncells:\n  0x344: 01\ncells:\n  0x344: 02\nend: rt593-configuration\n",
     "cells", 4, "given twice (first on line 2)"},
    {"exact_twice", "rt593-configuration: 1\nexact:\n  0x344: 01\nexact:\n  0x345: 02\nend: rt593-configuration\n",
     "exact", 4, "given twice (first on line 2)"},
    {"version_twice", "rt593-configuration: 1\nalerts-and-status:\n  lamp: 10 sec\nrt593-configuration: 1\nend: rt593-configuration\n",
     "rt593-configuration", 4, "given twice (first on line 1)"},
    {"section_twice",
     "rt593-configuration: 1\nalerts-and-status:\n  lamp: 10 sec\nalerts-and-status:\n  reminder: 2 min\n"
     "end: rt593-configuration\n",
     "alerts-and-status", 4, "given twice (first on line 2)"},
    {"end_twice", "rt593-configuration: 1\nend: rt593-configuration\nend: rt593-configuration\n", "end", 3,
     "given twice (first on line 2)"},
    {"after_the_end", "rt593-configuration: 1\nend: rt593-configuration\nalerts-and-status:\n  lamp: 10 sec\n",
     "alerts-and-status", 3, "after the closing line"},
    {"wrong_end", "rt593-configuration: 1\nend: yes\n", "end", 2, "the closing line is \"end: rt593-configuration\""},
    {"end_as_a_section", "rt593-configuration: 1\nend:\n  lamp: 10 sec\n", "end", 2, "the closing line is"},
    {"no_end", "rt593-configuration: 1\nalerts-and-status:\n  lamp: 10 sec\n", "end", 3, "cut short"},
    // The parser ends the document at "..." or at a line it cannot begin with, and would
    // drop the rest unread (asked for all documents, it hands out empty ones for ever).
    {"after_document_end", "rt593-configuration: 1\nend: rt593-configuration\n...\nalerts-and-status:\n  lamp: 10 sec\n",
     "(text)", 4, "the document ends before this line"},
    {"stray_comma_first", "# note\n,\nrt593-configuration: 1\nend: rt593-configuration\n", "(text)", 2,
     "the document ends before this line"},
};

class WholeDocument : public ::testing::TestWithParam<Refused> {};

TEST_P(WholeDocument, RefusedWithKeyAndLine)
{
    const Refused& c = GetParam();
    const ParsedDocument parsed = read_yaml(c.text);
    ASSERT_FALSE(parsed.doc) << "accepted";
    EXPECT_EQ(parsed.error.key, c.key) << describe(parsed.error);
    EXPECT_EQ(parsed.error.line, c.line) << describe(parsed.error);
    EXPECT_NE(parsed.error.message.find(c.message), std::string::npos) << describe(parsed.error);
}

INSTANTIATE_TEST_SUITE_P(Documents, WholeDocument, ::testing::ValuesIn(refused), test::ByName{});

// A syntax error is reported on its own line, also where the parser notices it only on
// the line after.
TEST(SyntaxError, NamesTheLineItStandsOn)
{
    std::string head = "rt593-configuration: 1\nalerts-and-status:\n";
    for (int line = 3; line <= 11; ++line)
        head += "  # comment " + std::to_string(line) + "\n";
    head += "  lamp: 10 sec\n";
    const std::string tail = "\n  # between\n  reminder: 2 min\nend: rt593-configuration\n";
    for (const char* bad : {"  sample: [1, 2", "  sample: {a: 1", "  sample 10 sec", "   sample: 1: 2", "\tsample: 1",
                            "  sample: @x", "  - sample", " sample: 1", "  sample: [[1], [2]"}) {
        SCOPED_TRACE(bad);
        const ParsedDocument parsed = read_yaml(head + bad + "\n" + tail);
        ASSERT_FALSE(parsed.doc);
        EXPECT_EQ(parsed.error.key, "(text)");
        EXPECT_EQ(parsed.error.line, 13) << describe(parsed.error);
    }
    // An unclosed bracket at the very end: its own line, not the one after the text.
    const ParsedDocument at_end = read_yaml("rt593-configuration: 1\nalerts-and-status: [\n");
    ASSERT_FALSE(at_end.doc);
    EXPECT_EQ(at_end.error.line, 2);
    // A bracket inside a quoted value or a comment does not count.
    const ParsedDocument quoted = read_yaml(head + "  x: \"[\"  # [\n  sample: [1\n" + tail);
    ASSERT_FALSE(quoted.doc);
    EXPECT_EQ(quoted.error.line, 14) << describe(quoted.error);
}

}  // namespace
}  // namespace rt593::config
