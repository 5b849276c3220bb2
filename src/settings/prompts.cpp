/*
 * Stores and reads the pager's prompt records through one fixed table of boxes, each naming its
 * record address, width and kind. store_record is the single writer: it turns a box text into an
 * offset code for its leading spaces plus trimmed Windows-1252 characters. prompt_text rebuilds
 * the text from those same two parts. The public store functions differ in which kinds they accept
 * and whether a source prompt is copied to the second capcode of a Long pair. Alignment and
 * capcode prompts build a text first, then store it the same way.
 */
#include "settings/prompts.h"

#include "settings/cp1252.h"
#include "settings/prompts_settings.h"
#include "table/memory_map.h"

#include <algorithm>
#include <array>

namespace rt593 {
namespace {

using K = PromptKind;

constexpr int main_record(int i) { return mem::prompt_records.record(i).at; }
constexpr int source_record(int i) { return mem::source_prompt_records.record(i).at; }

// Lookups search by index, so this order only sets the order read_prompt returns: main boxes
// first, then sources.
constexpr std::array<PromptBox, 58> boxes{{
    {0, "Power Up Logo", main_record(0), 15, K::Plain, false},
    {1, "NO PAGES ------->", main_record(1), 20, K::Plain, false},
    {2, "UP OR ESCAPE --->", main_record(2), 20, K::Plain, false},
    {3, "MESSAGE LOCK --->", main_record(3), 20, K::Plain, false},
    {4, "MESSAGE UNLOCK ->", main_record(4), 20, K::Plain, false},
    {5, "MESSAGE ERASE -->", main_record(5), 20, K::Plain, false},
    {6, "MESSAGE ERASE ALL", main_record(6), 20, K::Plain, false},
    {7, "MOVE TO MEMO --->", main_record(7), 20, K::Plain, false},
    {8, "SET SCROLL ----->", main_record(8), 20, K::Plain, false},
    {9, "SET TIME ------->", main_record(9), 20, K::Plain, false},
    {10, "SET ALARM ------>", main_record(10), 20, K::Plain, false},
    {11, "SET ALERT ------>", main_record(11), 20, K::Plain, false},
    {12, "PAGER OFF ------>", main_record(12), 20, K::Plain, false},
    {13, "TONY ONLY ------>", main_record(13), 20, K::Plain, false},
    {14, "SLEEP ------------>", main_record(14), 18, K::Icon, false},
    {15, "VIBRATE ---------->", main_record(15), 18, K::Icon, false},
    {16, "PAGER OFF ? ---->", main_record(16), 20, K::Plain, false},
    {17, "MESSAGE ERASE ? >", main_record(17), 20, K::Plain, false},
    {18, "MESSAGE ERASE ALL ?", main_record(18), 20, K::Plain, false},
    {19, "TIME  SET -------->", main_record(19), 20, K::Plain, false},
    {20, "ALARM  SET ------->", main_record(20), 20, K::Plain, false},
    {21, "SCROLL SET ------->", main_record(21), 20, K::Plain, false},
    {22, "AUTO SLEEP SET --->", main_record(22), 20, K::Plain, false},
    {23, "ON     OFF SET --->", main_record(23), 20, K::Plain, false},
    {24, "MESSAGE AREA ----->", main_record(24), 20, K::Plain, false},
    {25, "MAIL DROP AREA --->", main_record(25), 20, K::Plain, false},
    {26, "BEEP THEN VIBRATE >", main_record(26), 18, K::Icon, false},
    {27, "ZOOM IN ---------->", main_record(27), 20, K::Plain, false},
    {28, "ZOOM OUT --------->", main_record(28), 20, K::Plain, false},
    {29, "SET CAPCODE ---->", mem::set_capcode_prompt.at, 20, K::Plain, false},
    {30, "CAPCODE SET ---->", mem::capcode_set_prompt.at, 20, K::Plain, false},
    {31, "OUT OF RANGE --->", mem::out_of_range_prompt.at, 20, K::Plain, false},
    {32, "BEEP AND VIBRATE ->", mem::beep_and_vibrate_prompt.at, 18, K::Icon, false},
    {50, "FLASH ONLY-------->", mem::flash_only_prompt.at, 18, K::Icon, false},
    {51, "DISCRETE BEEP----->", mem::discrete_beep_prompt.at, 18, K::Icon, false},
    {52, "BEEPING ---------->", mem::beeping_prompt.at, 18, K::Icon, false},
    {68, "CHARGING---------->", mem::charging_prompt.at, 20, K::Plain, true},
    {69, "KEY LOCKED ----->", mem::key_lock_prompt.at, 20, K::Plain, false},
    {70, "KEY LOCKED ? --->", mem::key_lock_question_prompt.at, 20, K::Plain, false},
    {71, "KEY UNLOCKED ? --->", mem::key_unlock_question_prompt.at, 20, K::Plain, false},
    {72, "COMPLETELY SILENT?>", mem::completely_silent_prompt.at, 20, K::Plain, false},
    // Source prompts: one per capcode, then the group's (its box is hidden).
    {33, "Capcode #1", source_record(0), 21, K::Source, false},
    {34, "Capcode #2", source_record(1), 21, K::Source, false},
    {35, "Capcode #3", source_record(2), 21, K::Source, false},
    {36, "Capcode #4", source_record(3), 21, K::Source, false},
    {37, "Capcode #5", source_record(4), 21, K::Source, false},
    {38, "Capcode #6", source_record(5), 21, K::Source, false},
    {39, "Capcode #7", source_record(6), 21, K::Source, false},
    {40, "Capcode #8", source_record(7), 21, K::Source, false},
    {41, "Capcode #9", source_record(8), 21, K::Source, false},
    {42, "Capcode #10", source_record(9), 21, K::Source, false},
    {43, "Capcode #11", source_record(10), 21, K::Source, false},
    {44, "Capcode #12", source_record(11), 21, K::Source, false},
    {45, "Capcode #13", source_record(12), 21, K::Source, false},
    {46, "Capcode #14", source_record(13), 21, K::Source, false},
    {47, "Capcode #15", source_record(14), 21, K::Source, false},
    {48, "Capcode #16", source_record(15), 21, K::Source, false},
    {49, "Group", source_record(16), 21, K::Source, true},
}};

constexpr int source_prompt_width = 21;

int code_offset(PromptKind kind)
{
    switch (kind) {
    case K::Plain: return 1;
    case K::Icon: return 3;
    case K::Source: return 0;
    }
    // Reached only for a value outside the three enumerators.
    return 0;
}

std::size_t leading_spaces(std::u32string_view s)
{
    std::size_t n = 0;
    // Only the space character counts; tabs and other blanks stay part of the text.
    while (n < s.size() && s[n] == U' ')
        ++n;
    return n;
}

std::u32string_view trimmed(std::u32string_view s)
{
    const std::size_t lead = leading_spaces(s);
    s.remove_prefix(lead);
    while (!s.empty() && s.back() == U' ')
        s.remove_suffix(1);
    return s;
}

Outcome store_record(PagerTable& t, const PromptBox& box, std::string_view text)
{
    const auto s = utf8_to_u32(text);
    if (!s)
        return Outcome::refused(cp1252_refusal(text));
    const std::size_t lead = leading_spaces(*s);
    // The limit counts every character after the leading spaces, trailing spaces included, since
    // the text is not trimmed yet.
    if (s->size() - lead > static_cast<std::size_t>(prompt_max_chars))
        return Outcome::refused(std::string(msg_prompt_too_long), Icon::None);

    // The low nibble holds at most 15, so spaces beyond that are stored as real spaces. Example:
    // an icon prompt with 14 leading spaces gives code 17, so code 15 plus 2 stored spaces.
    // Reading back gives 15 - 3 = 12 spaces plus the 2 stored, 14 again.
    int code = static_cast<int>(lead) + code_offset(box.kind);
    int extra = 0;
    if (code >= 15) {
        extra = code - 15;
        code = 15;
    }
    std::u32string stored(static_cast<std::size_t>(extra), U' ');
    stored += trimmed(*s);
    // An empty or all-space text is kept as one space, so the length byte is never 0.
    if (stored.empty())
        stored = U" ";
    // Only more leading spaces than the box can hold get here; the record has no room.
    if (stored.size() > static_cast<std::size_t>(prompt_max_chars))
        return Outcome::refused(std::string(msg_prompt_too_long), Icon::None);
    const auto bytes = to_cp1252(std::u32string_view(stored));
    if (!bytes)
        return Outcome::refused(cp1252_refusal(text));

    // The high nibble is kept; only the offset code in the low nibble is replaced.
    t[box.address] = static_cast<std::uint8_t>((t[box.address] & 0xF0) | code);
    // Example: plain "   HELLO" stores code 3 + 1 = 4, length 5, and the five letters from address
    // + 2.
    t[box.address + 1] = static_cast<std::uint8_t>(bytes->size());
    t.put_text(box.address + 2, *bytes);
    return Outcome::stored();
}

Outcome refuse_box(int index)
{
    return Outcome::refused("There is no prompt box " + std::to_string(index) + ".");
}

}  // namespace

std::span<const PromptBox> prompt_boxes() { return boxes; }

// Linear search by index. A null result becomes a refusal, an empty text or width 0 in the callers
// here.
const PromptBox* find_prompt_box(int index)
{
    for (const auto& b : boxes)
        if (b.index == index)
            return &b;
    return nullptr;
}

int prompt_width(const PagerTable& t, int index)
{
    if (index == logo_box)
        return logo_width(t);
    const PromptBox* box = find_prompt_box(index);
    return box ? box->width : 0;
}

std::string prompt_text(const PagerTable& t, int index)
{
    const PromptBox* box = find_prompt_box(index);
    if (!box)
        return {};
    const int code = t[box->address] & 0x0F;
    // Icon prompts written elsewhere may hold codes 1 or 2; they show no spaces.
    const int lead = code == 0 ? 0 : std::max(0, code - code_offset(box->kind));
    // A length beyond the record (an erased record reads 255) would show the neighbouring
    // records; a record holds 18 characters at most.
    const int n = std::min<int>(t[box->address + 1], prompt_max_chars);
    return std::string(static_cast<std::size_t>(lead), ' ') + from_cp1252(t.text_at(box->address + 2, n));
}

std::vector<PromptText> read_prompt(const PagerTable& t)
{
    std::vector<PromptText> out;
    out.reserve(boxes.size());
    for (const auto& b : boxes)
        out.push_back({b.index, prompt_text(t, b.index)});
    return out;
}

Outcome store_prompt(PagerTable& t, int index, std::string_view text)
{
    const PromptBox* box = find_prompt_box(index);
    // Source boxes are refused here, so they are stored only through Source_Data.
    if (!box || box->kind == K::Source)
        return refuse_box(index);
    return store_record(t, *box, text);
}

Outcome Source_Data(PagerTable& t, int index, std::string_view text)
{
    const PromptBox* box = find_prompt_box(index);
    if (!box || box->kind != K::Source)
        return refuse_box(index);
    return store_record(t, *box, text);
}

Outcome store_source_prompt(PagerTable& t, int index, std::string_view text, const LongPairs& pairs)
{
    const Outcome first = Source_Data(t, index, text);
    if (!first.ok())
        return first;
    // index - first_source_box gives the capcode slot, e.g. box 35 is slot 2. When that slot
    // begins a Long pair, the same text goes into the next box. That box has the same kind and
    // text, so it ends as the first did, and its outcome is returned.
    if (index != group_source_box && first_of_long_pair(pairs, index - first_source_box))
        return Source_Data(t, index + 1, text);
    return first;
}

Outcome store_prompt_box(PagerTable& t, int index, std::string_view text, const LongPairs& pairs)
{
    const PromptBox* box = find_prompt_box(index);
    if (!box)
        return refuse_box(index);
    if (box->kind == K::Source)
        return store_source_prompt(t, index, text, pairs);
    return store_prompt(t, index, text);
}

std::string align_text(std::string_view text, int width, Align align)
{
    const auto s = utf8_to_u32(text);
    if (!s)
        return std::string(text);  // the store that follows reports it
    const std::u32string_view u = trimmed(*s);
    // Example: width 20 and "  HI " trim to "HI", leaving room 18. Centre adds 9 spaces, right
    // adds 18, left adds none. An odd room rounds down, so centring leans left.
    const int room = std::max(0, width - static_cast<int>(u.size()));
    int spaces = 0;
    if (align == Align::Center)
        spaces = room / 2;
    else if (align == Align::Right)
        spaces = room;
    return std::string(static_cast<std::size_t>(spaces), ' ') + u32_to_utf8(u);
}

Outcome align_prompt(PagerTable& t, int index, std::string_view box_text, Align align, const LongPairs& pairs)
{
    // An unknown index is refused with its own message before a width is looked up.
    if (!find_prompt_box(index))
        return refuse_box(index);
    return store_prompt_box(t, index, align_text(box_text, prompt_width(t, index), align), pairs);
}

std::string capcode_prompt(std::string_view capcode_text)
{
    // Example: capcode text "1234567" becomes "<1234567>", 9 characters, centred with (21 - 9) / 2
    // = 6 spaces.
    return align_text("<" + std::string(capcode_text) + ">", source_prompt_width, Align::Center);
}

Outcome store_capcode_prompt(PagerTable& t, int slot, std::string_view capcode_text, const LongPairs& pairs)
{
    // Slot 0 is box 33 and slot 15 is box 48; the Long pair copy happens as it would on a focus
    // loss.
    return store_source_prompt(t, first_source_box + slot, capcode_prompt(capcode_text), pairs);
}

void source_prompt_pair_long(PagerTable& t, int pair, const LongPairs& pairs)
{
    // Pair p covers slots 2p and 2p + 1, so its first box is 33 + 2p and its second is the box
    // after. Source_Data is used below so the copy reaches only that second box and no pair rule
    // runs again.
    const int first = first_source_box + 2 * pair;
    // The stored form is what the first box shows; it is always storable again.
    (void)Source_Data(t, first + 1, prompt_text(t, first));
    // Applied after the text copy, from the first slot's enable byte, with non-zero read as
    // enabled.
    set_source_prompt_enable(t, 2 * pair, t[mem::source_prompt_enables.at + 2 * pair] != 0, pairs);
}

}  // namespace rt593
