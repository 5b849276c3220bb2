// Prompt records: the texts the pager shows (logo, menu captions, alert modes) and the
// source prompt of every capcode. Each lives in a 20-byte record: the format byte (flag
// nibble, offset code), the length, then up to 18 characters in Windows-1252.
#pragma once

#include "settings/outcome.h"
#include "settings/prompts_pairs.h"
#include "table/pager_table.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt593 {

inline constexpr std::string_view msg_prompt_too_long = "Can not exceed 18 characters exclude left space!";
inline constexpr int prompt_record_size = 20;
inline constexpr int prompt_max_chars = 18;

// How the offset code counts the leading spaces: plain prompts store spaces + 1, icon
// prompts spaces + 3 (the icon takes the first columns), source prompts the spaces.
enum class PromptKind { Plain, Icon, Source };

inline constexpr int first_source_box = 33;  // capcode 1; 48 is capcode 16
inline constexpr int group_source_box = 49;
inline constexpr int logo_box = 0;

struct PromptBox {
    int index;                // txtPrompt index
    std::string_view caption; // the label beside the box (check box caption for sources)
    int address;              // first byte of the record
    int width;                // characters; the logo's follows the logo font, see prompt_width
    PromptKind kind;
    bool hidden;              // box not shown in the window, so never edited
};

// Every prompt box: main boxes 0-32, 50-52, 68-72 in index order, then source boxes 33-49.
std::span<const PromptBox> prompt_boxes();
const PromptBox* find_prompt_box(int index);
// The box's width in characters; the logo is 15 wide in "Large Font" and 20 in "Small Font".
int prompt_width(const PagerTable& t, int index);

// The text a box shows for its record: leading spaces rebuilt from the offset code, then
// the stored characters (UTF-8).
std::string prompt_text(const PagerTable& t, int index);

struct PromptText {
    int index;
    std::string text;
};
// Every main prompt, then every source prompt, as the boxes show them.
std::vector<PromptText> read_prompt(const PagerTable& t);

// Stores a main prompt box (0-32, 50-52, 68-72) from its text (UTF-8). Refusals leave the
// table unchanged; the window then keeps the text and gives the box the focus again.
Outcome store_prompt(PagerTable& t, int index, std::string_view text);
// Stores a source prompt box (33-49) into the record its Tag names; no copying.
Outcome Source_Data(PagerTable& t, int index, std::string_view text);
// What a source box's focus loss does: Source_Data, and for the first box of a Long pair
// the same text into the second box.
Outcome store_source_prompt(PagerTable& t, int index, std::string_view text, const LongPairs& pairs);
// Either of the two above, by the box index.
Outcome store_prompt_box(PagerTable& t, int index, std::string_view text, const LongPairs& pairs);

enum class Align { Left, Center, Right };
// The text without its outer spaces, behind the spaces the alignment asks for. A text
// wider than the box gets no spaces.
std::string align_text(std::string_view text, int width, Align align);
// An alignment button: aligns the box text and stores the box as its focus loss would.
Outcome align_prompt(PagerTable& t, int index, std::string_view box_text, Align align, const LongPairs& pairs);

// "<" capcode ">" centred in a source box (21 columns).
std::string capcode_prompt(std::string_view capcode_text);
// The source prompt of capcode slot (0..15) made from its capcode box text and stored.
Outcome store_capcode_prompt(PagerTable& t, int slot, std::string_view capcode_text, const LongPairs& pairs);

// A pair has just been set to Long: the first slot's source prompt text goes to the second
// slot and its enable byte is applied again (copying it to the second slot).
void source_prompt_pair_long(PagerTable& t, int pair, const LongPairs& pairs);

}  // namespace rt593
