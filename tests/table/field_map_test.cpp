/*
 * Checks the bound-control table and code controls of field_map.h. Tags are strings
 * "&H<hex>,<first bit>,<bit count>,<kind>"; parse_field_tag accepts or rejects them by the rules
 * the case lists show, and field_tag must write each control so it parses back to the same
 * address, bits and kind. Further tests check how controls fall into the chkCtl, cboCtl and
 * chkSource arrays, how combo entry counts fit field widths, that bits are never shared but by one
 * pair, the capcode row pattern, chosen captions, tags and places, and the cell ranges of code
 * controls.
 */
#include "table/field_map.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace rt593 {
namespace {

// Accepted: the prefix and hex digits in either case ("&h7d5" is 2005), the kind kept as written
// even when empty or matching no kind, and anything after a fourth comma ignored.
TEST(ParseFieldTag, BoundTags)
{
    struct Case { std::string_view tag; int address; int first; int count; std::string_view kind; };
    const Case cases[] = {
        {"&H7D5,7,1,chkN", 2005, 7, 1, "chkN"},
        {"&H7D5,7,1,chkN,#15000#3840#2940#285#9#", 2005, 7, 1, "chkN"},  // layout suffix ignored
        {"&H3F,0,4,Lng", 63, 0, 4, "Lng"},
        {"&H76D,0,8,cbo", 1901, 0, 8, "cbo"},
        {"&H554,0,8,chkSource", 1364, 0, 8, "chkSource"},
        {"&h7d5,7,1,chkN", 2005, 7, 1, "chkN"},
        {"&H0,0,1,chk", 0, 0, 1, "chk"},
        {"&HFFF,7,1,chk", 4095, 7, 1, "chk"},
        {"&H7D5,7,1,CHKN", 2005, 7, 1, "CHKN"},  // bound, but no kind matches it
        {"&H7D5,7,1,", 2005, 7, 1, ""},
        {"&H7D5,7,1,chkN,x,y,z", 2005, 7, 1, "chkN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const auto t = parse_field_tag(c.tag);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->address, c.address);
        EXPECT_EQ(t->first_bit, c.first);
        EXPECT_EQ(t->bit_count, c.count);
        EXPECT_EQ(t->kind, c.kind);
    }
}

TEST(ParseFieldTag, NotBound)
{
    // Rejected: fewer than four parts, missing, non-hex or signed hex, addresses past 4095 or
    // overflowing, a first bit outside 0..7, a count of 0 or over 8, first + count past 8 (6 + 4 =
    // 10), spaces, fractions and overflowing decimals.
    const std::string_view tags[] = {
        "",
        "&H400,0",                              // prompt box
        "&H400,0,#15000#3840#2940#285#9#",     // prompt box after the layout suffix: three parts
        ",,,",
        "7D5,7,1,chkN",                         // no "&H"
        "&H,7,1,chkN",
        "&HZZ,7,1,chkN",
        "&H-1,7,1,chkN",
        "&H+7D5,7,1,chkN",
        "&H1000,0,1,chk",                       // 4096: past the table
        "&HFFFFFFFFFFFFFFFFFFFF,0,1,chk",       // overflows
        "&H7D5,x,1,chkN",
        "&H7D5,,1,chkN",
        "&H7D5,-1,1,chkN",
        "&H7D5, 7,1,chkN",
        "&H7D5,8,1,chkN",
        "&H7D5,7,0,chkN",
        "&H7D5,0,9,chkN",
        "&H7D5,6,4,chkN",                       // would run past bit 7
        "&H7D5,7,1.5,chkN",
        "&H7D5,99999999999999999999,1,chkN",
    };
    for (auto tag : tags)
        EXPECT_FALSE(parse_field_tag(tag).has_value()) << tag;
}

TEST(FieldMap, EveryTagParsesToItsOwnField)
{
    // A round trip: field_tag writes each control and parsing must give back its own address, bits
    // and kind name, while the control itself must lie inside one byte of the table.
    for (const auto& c : bound_controls()) {
        SCOPED_TRACE(control_name(c));
        const std::string tag = field_tag(c);
        const auto t = parse_field_tag(tag);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->address, c.address);
        EXPECT_EQ(t->first_bit, c.first_bit);
        EXPECT_EQ(t->bit_count, c.bit_count);
        EXPECT_EQ(t->kind, kind_name(c.kind));
        EXPECT_LE(c.address, 4095);
        EXPECT_GE(c.bit_count, 1);
        EXPECT_LE(c.first_bit + c.bit_count, 8);
        // The tag is written as designed: upper-case hex after "&H".
        EXPECT_EQ(tag.substr(0, 2), "&H");
        // The hex digits are the text between "&H" and the first comma.
        const auto hex = tag.substr(2, tag.find(',') - 2);
        EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string_view::npos);
    }
}

TEST(FieldMap, ArraysAndIndices)
{
    std::set<int> chk, cbo, source;
    std::set<std::string> singles;
    // Controls are sorted by array name; a set insert that fails means an index used twice.
    for (const auto& c : bound_controls()) {
        SCOPED_TRACE(control_name(c));
        if (c.array == "chkCtl") {
            EXPECT_TRUE(c.kind == FieldKind::chk || c.kind == FieldKind::chkN);
            EXPECT_TRUE(chk.insert(c.index).second) << "duplicate";
        } else if (c.array == "cboCtl") {
            EXPECT_EQ(c.kind, FieldKind::cbo);
            EXPECT_TRUE(cbo.insert(c.index).second) << "duplicate";
        } else if (c.array == "chkSource") {
            EXPECT_TRUE(source.insert(c.index).second) << "duplicate";
            // Of the chkSource boxes only index 49 is chkN; SelectedControls shows it is captioned
            // "Group".
            EXPECT_EQ(c.kind, c.index == 49 ? FieldKind::chkN : FieldKind::chkSource);
        } else {
            EXPECT_EQ(c.index, -1);
            EXPECT_TRUE(singles.insert(std::string(c.array)).second);
        }
    }
    // Every box index 0..90 is used once; combo 23 does not exist.
    EXPECT_EQ(chk.size(), 91u);
    EXPECT_EQ(*chk.begin(), 0);
    EXPECT_EQ(*chk.rbegin(), 90);
    EXPECT_EQ(cbo.size(), 24u);
    EXPECT_EQ(*cbo.rbegin(), 24);
    EXPECT_FALSE(cbo.count(23));
    EXPECT_EQ(source.size(), 17u);
    EXPECT_EQ(*source.begin(), 33);
    EXPECT_EQ(*source.rbegin(), 49);
    EXPECT_EQ(singles, (std::set<std::string>{"cboRDC", "cbologo"}));
    // 91 + 24 + 17 + 2 = 134: every bound control is one of these four groups.
    EXPECT_EQ(bound_controls().size(), 91u + 24u + 17u + 2u);
}

TEST(FieldMap, CombosHaveEntriesThatFitTheirField)
{
    for (const auto& c : bound_controls()) {
        SCOPED_TRACE(control_name(c));
        // Only cbo and Lng controls may carry entries.
        if (c.kind != FieldKind::cbo && c.kind != FieldKind::Lng) {
            EXPECT_TRUE(c.entries.empty());
            continue;
        }
        if (!c.item_data.empty()) {
            EXPECT_EQ(c.item_data.size(), c.entries.size());
        }
        // Item data must fit the field: cbologo has 4 bits, so every value is below 16.
        if (c.kind == FieldKind::Lng) {
            for (int v : c.item_data)
                EXPECT_LT(v, 1 << c.bit_count);
        } else if (c.group_address >= 0) {
            EXPECT_EQ(c.bit_count, 1);
            EXPECT_EQ(c.entries.size(), 3u);
        } else if (c.bit_count == 1) {
            EXPECT_EQ(c.entries.size(), 2u);
        } else if (c.bit_count == 2) {
            // The reminder list is chosen by its item data, not by this field.
            if (c.array == "cboRDC")
                EXPECT_EQ(c.entries.size(), 6u);
            else
                EXPECT_LE(c.entries.size(), 4u);
        } else {
            // The only byte-wide combo: the alert volume, clamped to index 4.
            EXPECT_EQ(c.address, 1901);
            EXPECT_EQ(c.bit_count, 8);
            EXPECT_EQ(c.entries.size(), 5u);
        }
    }
    // find_bound takes an array name and index.
    const auto* volume = find_bound("cboCtl", 4);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(std::vector<std::string_view>(volume->entries.begin(), volume->entries.end()),
              (std::vector<std::string_view>{"1", "2", "3", "4", "5"}));
}

TEST(FieldMap, NoTwoControlsShareBitsExceptTheReadTimeOutTwins)
{
    std::map<std::pair<int, int>, std::string> owner;  // (address, bit) -> control
    std::set<std::string> shared;
    // Records each (address, bit) under the control that claims it first; a later claim adds
    // "first & later" to `shared`.
    auto claim = [&](int address, int first, int count, const std::string& name) {
        for (int b = first; b < first + count; ++b) {
            auto [it, fresh] = owner.emplace(std::make_pair(address, b), name);
            if (!fresh)
                shared.insert(it->second + " & " + name);
        }
    };
    for (const auto& c : bound_controls()) {
        claim(c.address, c.first_bit, c.bit_count, control_name(c));
        // A control with a group address claims the same bits in that cell too.
        if (c.group_address >= 0)
            claim(c.group_address, c.first_bit, c.bit_count, control_name(c));
    }
    EXPECT_EQ(shared, (std::set<std::string>{"cboCtl(1) & cboCtl(24)"}));
}

TEST(FieldMap, CapcodeRows)
{
    // Capcodes 1..8 share one cell per column and 9..16 the next, at bit (capcode − 1) mod 8:
    // capcode 9 "En" is 0x72 bit 0, capcode 8 is 0x73 bit 7. The cases are the two ends of each
    // group.
    struct Case { int capcode; int en; int pri; int manual; int type; int group; int bit; };
    const Case cases[] = {
        {1, 0x73, 0x34, 0x3BD, 0x38, 0x384, 0},
        {8, 0x73, 0x34, 0x3BD, 0x38, 0x384, 7},
        {9, 0x72, 0x35, 0x3BE, 0x37, 0x385, 0},
        {16, 0x72, 0x35, 0x3BE, 0x37, 0x385, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capcode);
        // Index offsets per row: chkCtl 9 + n, 49 + n and 69 + n, cboCtl 6 + n and chkSource 32 +
        // n.
        const auto* en = find_bound("chkCtl", 9 + c.capcode);
        const auto* pri = find_bound("chkCtl", 49 + c.capcode);
        const auto* manual = find_bound("chkCtl", 69 + c.capcode);
        const auto* type = find_bound("cboCtl", 6 + c.capcode);
        const auto* source = find_bound("chkSource", 32 + c.capcode);
        ASSERT_TRUE(en && pri && manual && type && source);
        EXPECT_EQ(en->address, c.en);
        EXPECT_EQ(en->first_bit, c.bit);
        EXPECT_EQ(en->kind, FieldKind::chk);
        EXPECT_EQ(en->caption, "En");
        EXPECT_EQ(pri->address, c.pri);
        EXPECT_EQ(pri->kind, FieldKind::chkN);
        EXPECT_EQ(pri->tooltip, "Priority Alert Control");
        EXPECT_EQ(manual->address, c.manual);
        EXPECT_EQ(manual->kind, FieldKind::chk);
        EXPECT_EQ(type->address, c.type);
        EXPECT_EQ(type->group_address, c.group);
        EXPECT_EQ(type->first_bit, c.bit);
        EXPECT_EQ(type->hidden_at_start, c.capcode == 1);
        // One cell per capcode from 1364, the cells Block C fills with 0x01 in the factory image.
        EXPECT_EQ(source->address, 1364 + c.capcode - 1);
        EXPECT_EQ(source->caption, "Capcode #" + std::to_string(c.capcode));
    }
    // Only the first capcode's source box has a tooltip.
    EXPECT_EQ(find_bound("chkSource", 33)->tooltip, "Enable or disable the 1st Capcode( address )");
    EXPECT_EQ(find_bound("chkSource", 34)->tooltip, "");
    EXPECT_EQ(field_tag(*find_bound("chkCtl", 18)), "&H72,0,1,chk");   // capcode 9 "En"
    EXPECT_EQ(field_tag(*find_bound("chkCtl", 17)), "&H73,7,1,chk");   // capcode 8 "En"
}

TEST(FieldMap, SelectedControls)
{
    struct Case { std::string_view name; std::string_view caption; std::string_view tag; Place place; bool hidden; bool rule; };
    const Case cases[] = {
        {"chkCtl(47)", "Manual Write", "&H72D,4,1,chkN", Place::MusicTone, false, true},
        {"chkCtl(46)", "Manual Write", "&H72D,5,1,chkN", Place::SourcePrompts, false, true},
        {"chkCtl(29)", "History Off", "&H35C,0,8,chkN", Place::Outside, true, false},
        {"chkCtl(40)", "Vibrate && Alert At Priority", "&H715,2,1,chkN", Place::Status, false, false},
        {"chkCtl(44)", "Vibrate Off In Charger", "&H715,7,1,chkN", Place::Status, true, false},
        {"chkCtl(90)", "Alert Volume and Length Off", "&H757,0,1,chk", Place::Outside, true, false},
        {"chkCtl(26)", "Direct Show Until Press Key", "&H32,3,1,chkN", Place::Status, true, true},
        {"chkCtl(8)", "Direct Show Lamp On", "&H36,6,1,chkN", Place::Status, true, true},
        {"chkCtl(89)", "Repeat Out-of Range Alert", "&H7D5,7,1,chkN", Place::Outside, false, false},
        {"chkSource(49)", "Group", "&H32,0,1,chkN", Place::SourcePrompts, true, false},
        {"cboCtl(2)", "Prompt Control", "&H32,4,2,cbo", Place::SourcePrompts, false, false},
        {"cboCtl(3)", "Music Type Select", "&H3D,5,1,cbo", Place::AlertsStatusPage, false, false},
        {"cboCtl(4)", "Alert Volume Level(5=Max)", "&H76D,0,8,cbo", Place::Alerts, true, false},
        {"cboCtl(24)", "", "&H39,0,2,cbo", Place::Status, false, false},
        {"cboRDC", "Reminder Duration Control", "&H3C,6,2,cbo", Place::Alerts, false, false},
        {"cbologo", "Logo Font", "&H3F,0,4,Lng", Place::Prompts, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // find_bound also takes the full name that control_name gives, "array(index)" for array
        // members and the bare name for single controls.
        const auto* b = find_bound(c.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(control_name(*b), c.name);
        EXPECT_EQ(b->caption, c.caption);
        EXPECT_EQ(field_tag(*b), c.tag);
        EXPECT_EQ(b->place, c.place);
        EXPECT_EQ(b->hidden_at_start, c.hidden);
        EXPECT_EQ(b->shown_by_rule, c.rule);
    }
    const auto* music = find_bound("cboCtl", 3);
    // Compared exactly, trailing space included.
    EXPECT_EQ(music->entries[1], "World Wild Music ");
    EXPECT_EQ(music->tooltip, "Music type of pager.");
    const auto* rdc = find_bound("cboRDC");
    // These values are far larger than the 2-bit field holds, which is why the combo test counts
    // cboRDC's six entries apart from the field width.
    EXPECT_EQ(std::vector<int>(rdc->item_data.begin(), rdc->item_data.end()),
              (std::vector<int>{0, 43, 86, 172, 857, 5143}));
    // Misses: an index past 90, in both lookup forms, and an index asked of a control that has
    // none.
    EXPECT_EQ(find_bound("chkCtl", 91), nullptr);
    EXPECT_EQ(find_bound("chkCtl(91)"), nullptr);
    EXPECT_EQ(find_bound("cboRDC", 0), nullptr);
}

TEST(CodeControls, CellsLieInTheTableAndListsMatchTheirData)
{
    std::set<std::string_view> names;
    // Names must be unique, every cell range ordered and inside the table, and only optAuto1 may
    // have no cells.
    for (const auto& c : code_controls()) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(names.insert(c.name).second);
        for (const auto& r : c.cells) {
            EXPECT_LE(r.first, r.last);
            EXPECT_LE(r.last, 4095);
        }
        if (!c.item_data.empty()) {
            EXPECT_EQ(c.item_data.size(), c.entries.size());
        }
        EXPECT_EQ(c.cells.empty(), c.name == "optAuto1");
    }
    auto find = [](std::string_view name) -> const CodeControl* {
        for (const auto& c : code_controls())
            if (c.name == name)
                return &c;
        return nullptr;
    };
    const auto* ora = find("cboORA");
    ASSERT_NE(ora, nullptr);
    EXPECT_EQ(std::vector<int>(ora->item_data.begin(), ora->item_data.end()), (std::vector<int>{0, 86, 172, 255}));
    const auto* lng = find("cboLng");
    ASSERT_NE(lng, nullptr);
    EXPECT_EQ(lng->entries[1], "Spainish");
    const auto* tone = find("cboTone");
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->entries.size(), 14u);
    EXPECT_EQ(tone->item_data.back(), 34);
    // 1024..1363 is seventeen prompt records of 20 cells: the sixteen source prompts and
    // "<Group>".
    ASSERT_NE(find("txtPrompt(33..49)"), nullptr);
    EXPECT_EQ(find("txtPrompt(33..49)")->cells.front().first, 1024);
    EXPECT_EQ(find("txtPrompt(33..49)")->cells.front().last, 1363);
}

}  // namespace
}  // namespace rt593
