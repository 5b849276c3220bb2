// A table written as a configuration document and read back: the same 4096 bytes, for
// tables the rules build and for images no editor writes; and a document with one setting
// changed gives the table the window's change gives.
#include "config/config_export.h"
#include "config/config_import.h"
#include "config/config_settings.h"
#include "config/yaml/config_yaml.h"
#include "settings/alerts_passwords.h"
#include "settings/catalogue.h"
#include "support/golden_corpus.h"
#include "support/param_name.h"
#include "support/sweep_tables.h"
#include "table/factory.h"
#include "table/memory_map.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace rt593::config {
namespace {

// The first cell where two tables differ, for a readable failure.
std::string first_difference(const PagerTable& a, const PagerTable& b)
{
    for (int i = 0; i < tbl_size; ++i)
        if (a[i] != b[i])
            return "cell " + std::to_string(i) + ": " + std::to_string(a[i]) + " vs " + std::to_string(b[i]);
    return "none";
}

// Export, YAML text, read back, import onto the default base.
ImportResult through_text(const PagerTable& t, const ExportOptions& options = {}, const PagerTable& base = default_base())
{
    const ParsedDocument parsed = read_yaml(write_yaml(export_document(t, options)));
    EXPECT_TRUE(parsed.doc) << describe(parsed.error);
    if (!parsed.doc)
        return {};
    return import_document(*parsed.doc, base);
}

PagerTable filled(std::uint8_t byte)
{
    PagerTable t;
    for (auto& c : t.cells())
        c = byte;
    t.put_text(mem::model_text.at, "RT593 ");
    return t;
}

PagerTable random_image(std::uint32_t seed)
{
    std::mt19937 gen(seed);
    PagerTable t;
    for (auto& c : t.cells())
        c = static_cast<std::uint8_t>(gen());
    t.put_text(mem::model_text.at, "RT593 V01.09");
    return t;
}

struct Image {
    const char* name;
    std::function<PagerTable()> table;
};

void PrintTo(const Image& i, std::ostream* os) { *os << i.name; }

const Image images[] = {
    {"factory", build_factory_table},
    {"erased_255", [] { return filled(0xFF); }},
    {"zeros", [] { return filled(0x00); }},
    {"random_1", [] { return random_image(1); }},
    {"random_2", [] { return random_image(2); }},
    {"random_3", [] { return random_image(0xC0FFEE); }},
    {"golden_odd_bytes", test::odd_table},
    {"golden_erased", test::erased_table},
    {"sweep_opened_up", test::opened_up},
    {"sweep_closed_down", test::closed_down},
};

class RoundTrip : public ::testing::TestWithParam<Image> {};

TEST_P(RoundTrip, ExportThenImportGivesTheSameBytes)
{
    const PagerTable t = GetParam().table();
    const ImportResult r = through_text(t, {.with_passwords = true});
    ASSERT_TRUE(r.ok()) << describe(*r.refusal);
    EXPECT_EQ(r.table.cells(), t.cells()) << first_difference(r.table, t);
}

TEST_P(RoundTrip, ImportThenExportGivesTheSameText)
{
    const std::string text = write_yaml(export_document(GetParam().table(), {.with_passwords = true}));
    const ParsedDocument parsed = read_yaml(text);
    ASSERT_TRUE(parsed.doc);
    const ImportResult r = import_document(*parsed.doc, default_base());
    ASSERT_TRUE(r.ok()) << describe(*r.refusal);
    EXPECT_EQ(write_yaml(export_document(r.table, {.with_passwords = true})), text);
}

TEST_P(RoundTrip, WithoutPasswordsTheBaseKeepsItsOwn)
{
    PagerTable base = default_base();
    ASSERT_TRUE(store_pass(base, "4321").ok());
    ASSERT_TRUE(store_pass1(base, "qwe123").ok());
    const PagerTable t = GetParam().table();
    const Document doc = export_document(t);
    for (const Section& s : doc.sections)
        EXPECT_NE(s.name, section_passwords);
    const ImportResult r = import_document(doc, base);
    ASSERT_TRUE(r.ok()) << describe(*r.refusal);
    for (int a = 0; a < tbl_size; ++a) {
        const bool secret = (a >= mem::manual_password.at && a <= mem::manual_password.last())
                            || (a >= mem::rw_password.at && a <= mem::rw_password.last());
        EXPECT_EQ(r.table[a], secret ? base[a] : t[a]) << "cell " << a;
    }
}

INSTANTIATE_TEST_SUITE_P(Images, RoundTrip, ::testing::ValuesIn(images), test::ByName{});

TEST(ConfigDocument, EveryCatalogueControlIsOneSetting)
{
    for (const Control& c : catalogue()) {
        if (c.type == ControlType::Companion)
            continue;
        const Setting* s = find_setting(control_key(c));
        ASSERT_NE(s, nullptr) << c.name << " as " << control_key(c);
        EXPECT_EQ(s->key, control_key(c)) << c.name;
    }
}

// ---- Every control of the catalogue changed to every value, from each sweep table

// The table the settings of `t` give from the factory table: what the window's rules make
// of it. The sweep's own tables set fields directly, leaving what the rules derive from
// them (the frame mask, the markers) as the factory had it; a change in the window then
// repairs those too, which no document can foresee.
PagerTable settled(const PagerTable& t)
{
    Document doc = export_document(t, {.with_passwords = true});
    doc.exact.clear();
    return import_document(doc, default_base()).table;
}

struct SweepBase {
    const char* name;
    PagerTable (*table)();
};

void PrintTo(const SweepBase& b, std::ostream* os) { *os << b.name; }

const SweepBase sweep_bases[] = {
    {"factory", build_factory_table}, {"opened_up", test::opened_up}, {"closed_down", test::closed_down}};

class Sweep : public ::testing::TestWithParam<SweepBase> {};

TEST_P(Sweep, TheSettledTableNeedsNoExactBits)
{
    EXPECT_TRUE(export_document(settled(GetParam().table()), {.with_passwords = true}).exact.empty());
}

// The window's change through the catalogue, as `rt593-cli set` makes it, against the
// document of the base table with that one setting's line changed; and the changed table
// round the text from the factory table.
TEST_P(Sweep, OneChangedSettingGivesTheWindowsChange)
{
    const PagerTable base = settled(GetParam().table());
    const Document base_doc = export_document(base, {.with_passwords = true});
    int steps = 0;
    for (const Control& c : catalogue()) {
        if (c.type == ControlType::Companion)
            continue;
        const int count = c.type == ControlType::Check ? 2 : static_cast<int>(entries(c, base).size());
        for (int v = 0; v < count; ++v) {
            if (shown(c, base) == v)
                continue;
            SCOPED_TRACE(c.name + " = " + std::to_string(v));
            PagerTable expected = base;
            SilentPrompt yes(true);
            TableControls controls(expected, yes);
            if (controls.set(c, v).outcome.status == Outcome::Status::Refused)
                continue;  // the window holds it back
            ++steps;

            Document doc = base_doc;
            const std::string key = control_key(c);
            const std::string text = c.type == ControlType::Check
                                         ? (v ? "on" : "off")
                                         : std::string(entries(c, base)[static_cast<std::size_t>(v)]);
            int found = 0;
            for (Section& s : doc.sections)
                for (Entry& e : s.entries)
                    if (e.key == key) {
                        e.value = text;
                        ++found;
                    }
            ASSERT_EQ(found, 1) << key;
            const ImportResult r = import_document(doc, base);
            ASSERT_TRUE(r.ok()) << describe(*r.refusal);
            EXPECT_EQ(r.table.cells(), expected.cells()) << first_difference(r.table, expected);

            const ImportResult again = through_text(expected, {.with_passwords = true});
            ASSERT_TRUE(again.ok()) << describe(*again.refusal);
            EXPECT_EQ(again.table.cells(), expected.cells()) << first_difference(again.table, expected);
        }
    }
    EXPECT_GT(steps, 100);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Sweep, ::testing::ValuesIn(sweep_bases), test::ByName{});

}  // namespace
}  // namespace rt593::config
