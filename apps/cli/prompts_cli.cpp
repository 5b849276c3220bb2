// `show` and `set` for the two prompt pages: the prompt texts, the language with its
// default texts, the logo font, the prompt control and the source prompt switches.
#include "cli_text.h"
#include "cli_registry.h"

#include "settings/capcodes.h"
#include "settings/cp1252.h"
#include "settings/prompts.h"
#include "settings/prompts_settings.h"
#include "table/memory_map.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>

namespace rt593::cli {
namespace {

std::optional<bool> on_off(std::string_view value)
{
    const std::string v = lower(value);
    if (v == "on" || v == "1" || v == "yes" || v == "true" || v == "checked")
        return true;
    if (v == "off" || v == "0" || v == "no" || v == "false" || v == "unchecked")
        return false;
    return std::nullopt;
}

// An entry by its text (case ignored, "Spanish" and "large"/"small" as short forms
// where they help), else by its 0-based position.
template <typename Texts>
std::optional<int> entry_of(const Texts& texts, std::string_view value)
{
    const std::string v = lower(value);
    for (std::size_t i = 0; i < std::size(texts); ++i)
        if (lower(texts[i]) == v)
            return static_cast<int>(i);
    if (auto n = number(value); n && *n >= 0 && *n < static_cast<int>(std::size(texts)))
        return n;
    return std::nullopt;
}

EditResult stored() { return {EditStatus::Stored, {}}; }
EditResult refused(std::string message) { return {EditStatus::Refused, std::move(message)}; }
EditResult not_mine() { return {}; }
EditResult from(const Outcome& o) { return o.ok() ? stored() : refused(o.message); }

std::array<std::string, 16> capcode_texts(const PagerTable& t)
{
    CapcodeState st;
    st.pair_long = long_pairs_in(t);
    read_dftaddr(t, st);
    std::array<std::string, 16> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = st.box[i];
    return texts;
}

// A question answered No refuses the edit.
EditResult from(const PromptControlResult& r)
{
    if (r.outcome.status == Outcome::Status::Unchanged)
        return refused("The capcodes were not loaded as prompts (answer Yes with --yes).");
    return from(r.outcome);
}

// ---- show

void add_prompts(const PagerTable& t, QJsonObject& json, std::vector<std::string>& text)
{
    QJsonArray prompts;
    for (const auto& box : prompt_boxes()) {
        const std::string shown = prompt_text(t, box.index);
        QJsonObject o;
        o["index"] = box.index;
        o["caption"] = QString::fromUtf8(box.caption.data(), static_cast<qsizetype>(box.caption.size()));
        o["text"] = QString::fromStdString(shown);
        o["address"] = box.address;
        o["width"] = prompt_width(t, box.index);
        o["kind"] = box.kind == PromptKind::Plain ? "plain" : box.kind == PromptKind::Icon ? "icon" : "source";
        o["hidden"] = box.hidden;
        prompts.append(o);
        text.push_back("prompt." + std::to_string(box.index) + "  " + std::string(box.caption) + "  \"" + shown + "\"");
    }
    json["prompts"] = prompts;
}

void add_prompt_settings(const PagerTable& t, QJsonObject& json, std::vector<std::string>& text)
{
    const auto lang = read_language(t);
    const std::string lang_text = lang ? std::string(lists::languages[static_cast<std::size_t>(*lang)].text) : "";
    json["language"] = lang ? QJsonValue(QString::fromStdString(lang_text)) : QJsonValue();
    text.push_back("language  " + (lang ? lang_text : "(code " + std::to_string(get_field(t, mem::language)) + ")"));

    const auto font = read_logo_font(t);
    const std::string font_text = font ? std::string(lists::logo_fonts[static_cast<std::size_t>(*font)].text) : "";
    json["logo_font"] = font ? QJsonValue(QString::fromStdString(font_text)) : QJsonValue();
    text.push_back("logo-font  " + (font ? font_text : "(code " + std::to_string(get_field(t, mem::logo_font)) + ")"));

    const PromptControlList list = read_prompt_control(t);
    const std::string control(list.selected_text());
    const SourcePromptStates states = read_SourcePrompt(t);
    QJsonObject src;
    src["control"] = control.empty() ? QJsonValue() : QJsonValue(QString::fromStdString(control));
    src["multiple_source_prompt"] = multiple_source_prompt(t);
    QJsonArray enabled;
    std::string enabled_text;
    for (int k = 0; k < 16; ++k) {
        enabled.append(states.checked[static_cast<std::size_t>(k)]);
        enabled_text += states.checked[static_cast<std::size_t>(k)] ? '1' : '0';
    }
    src["enabled"] = enabled;
    src["group_enabled"] = states.checked[16];
    json["source_prompts"] = src;
    text.push_back("prompt-control  " + (control.empty() ? std::string("(none)") : control));
    text.push_back(std::string("multiple-source-prompt  ") + (multiple_source_prompt(t) ? "on" : "off"));
    text.push_back("source-prompt.1..16  " + enabled_text);
}

const RegisterShow show_prompts{{60, "prompts", add_prompts}};
const RegisterShow show_prompt_settings{{61, "prompt settings", add_prompt_settings}};

// ---- set

// prompt.I and prompt.I.align
EditResult apply_prompt(PagerTable& t, std::string_view key, std::string_view value, UserPrompt&)
{
    const std::string k = lower(key);
    if (k.rfind("prompt.", 0) != 0)
        return not_mine();
    std::string_view rest = std::string_view(k).substr(7);
    bool align = false;
    if (rest.size() > 6 && rest.substr(rest.size() - 6) == ".align") {
        align = true;
        rest.remove_suffix(6);
    }
    const auto index = number(rest);
    if (!index)
        return not_mine();
    const PromptBox* box = find_prompt_box(*index);
    if (!box)
        return refused("There is no prompt box " + std::string(rest) + ".");
    if (box->hidden)
        return refused("Prompt " + std::string(rest) + " is not shown in the window and can not be edited.");
    const LongPairs pairs = long_pairs_in(t);
    if (align) {
        const std::string v = lower(value);
        if (v != "left" && v != "center" && v != "centre" && v != "right")
            return refused("An alignment is left, center or right.");
        const Align a = v == "left" ? Align::Left : v == "right" ? Align::Right : Align::Center;
        return from(align_prompt(t, *index, prompt_text(t, *index), a, pairs));
    }
    // The box takes no more characters than its width.
    const auto chars = utf8_to_u32(value);
    const int width = prompt_width(t, *index);
    if (chars && static_cast<int>(chars->size()) > width)
        return refused("Prompt " + std::string(rest) + " holds at most " + std::to_string(width) + " characters.");
    return from(store_prompt_box(t, *index, value, pairs));
}

EditResult apply_language(PagerTable& t, std::string_view key, std::string_view value, UserPrompt&)
{
    const std::string k = lower(key);
    if (k != "language" && k != "cbolng")
        return not_mine();
    std::array<std::string_view, 4> texts{};
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = lists::languages[i].text;
    auto entry = entry_of(texts, value);
    if (!entry && lower(value) == "spanish")
        entry = 1;
    if (!entry)
        return refused("The prompt language is English, Spainish, French or Portuguese.");
    choose_language(t, *entry);
    return stored();
}

EditResult apply_logo_font(PagerTable& t, std::string_view key, std::string_view value, UserPrompt&)
{
    const std::string k = lower(key);
    if (k != "logo-font" && k != "cbologo")
        return not_mine();
    std::array<std::string_view, 2> texts{lists::logo_fonts[0].text, lists::logo_fonts[1].text};
    auto entry = entry_of(texts, value);
    if (!entry && lower(value) == "large")
        entry = 0;
    if (!entry && lower(value) == "small")
        entry = 1;
    if (!entry)
        return refused("The logo font is \"Large Font\" or \"Small Font\".");
    choose_logo_font(t, *entry);
    return stored();
}

EditResult apply_prompt_control(PagerTable& t, std::string_view key, std::string_view value, UserPrompt& prompt)
{
    const std::string k = lower(key);
    if (k != "prompt-control" && k != "cboctl(2)")
        return not_mine();
    const PromptControlList list = read_prompt_control(t);
    auto position = entry_of(list.entries, value);
    if (!position && lower(value) == "auto cap")
        position = entry_of(list.entries, "Auto Cap.");
    if (!position) {
        std::string names;
        for (auto e : list.entries)
            names += (names.empty() ? "" : ", ") + std::string(e);
        return refused("The prompt control is one of: " + names + ".");
    }
    const auto texts = capcode_texts(t);
    return from(choose_prompt_control(t, *position, texts, long_pairs_in(t), prompt));
}

EditResult apply_multiple_source(PagerTable& t, std::string_view key, std::string_view value, UserPrompt& prompt)
{
    const std::string k = lower(key);
    if (k != "multiple-source-prompt" && k != "chkctl(43)")
        return not_mine();
    const auto on = on_off(value);
    if (!on)
        return refused("\"Multiple Source Prompt\" is on or off.");
    const auto texts = capcode_texts(t);
    return from(set_multiple_source_prompt(t, *on, texts, long_pairs_in(t), prompt));
}

// source-prompt.K (capcode 1..16), or the check box by name chkSource(33..48).
EditResult apply_source_enable(PagerTable& t, std::string_view key, std::string_view value, UserPrompt&)
{
    const std::string k = lower(key);
    std::optional<int> slot;
    if (k.rfind("source-prompt.", 0) == 0) {
        const auto n = number(std::string_view(k).substr(14));
        if (!n)
            return not_mine();
        if (*n < 1 || *n > 16)
            return refused("source-prompt.K takes a capcode K from 1 to 16.");
        slot = *n - 1;
    } else if (k.rfind("chksource(", 0) == 0 && k.back() == ')') {
        const auto n = number(std::string_view(k).substr(10, k.size() - 11));
        if (!n || *n < first_source_box || *n >= group_source_box)
            return not_mine();
        slot = *n - first_source_box;
    } else {
        return not_mine();
    }
    const auto on = on_off(value);
    if (!on)
        return refused("A source prompt switch is on or off.");
    set_source_prompt_enable(t, *slot, *on, long_pairs_in(t));
    return stored();
}

const RegisterSetKeys set_prompt{{
    "prompt.I | prompt.I.align",
    "Prompt box I (txtPrompt(I)) as its text: 0 the logo, 1-32, 50-52 and 69-72 the main prompts, 33-48 the\n"
    "source prompts of capcodes 1-16. Leading spaces place the text; at most 18 characters after them, and no\n"
    "more than the box is wide (the logo 15 in \"Large Font\", 20 in \"Small Font\"). The first source prompt of\n"
    "a Long pair is copied onto the second. prompt.I.align=left|center|right aligns the stored text in its box.",
    apply_prompt}};
const RegisterSetKeys set_language{{
    "language",
    "Prompt language (also cboLng): English, Spainish, French or Portuguese, or 0..3. Replaces the logo and\n"
    "prompts 1-28 with that language's texts; the other prompts stay.",
    apply_language}};
const RegisterSetKeys set_logo_font{{
    "logo-font", "Logo font (also cbologo): \"Large Font\" or \"Small Font\" (large, small, 0, 1).", apply_logo_font}};
const RegisterSetKeys set_prompt_control{{
    "prompt-control",
    "Prompt control (also cboCtl(2)): Forward, Backward, Auto Cap. or Disable; Forward is listed only while\n"
    "multiple-source-prompt is off. Auto Cap. asks first (Yes with --yes), then makes every source prompt\n"
    "\"<capcode>\" centred. Disable also unticks the source prompts' \"Manual Write\".",
    apply_prompt_control}};
const RegisterSetKeys set_multiple_source{{
    "multiple-source-prompt",
    "\"Multiple Source Prompt\" (also chkCtl(43)), on or off; on removes Forward from the prompt control and\n"
    "moves a Forward setting to Backward.",
    apply_multiple_source}};
const RegisterSetKeys set_source_enable{{
    "source-prompt.K",
    "Source prompt of capcode K (1..16) on or off (also chkSource(32+K)); the first capcode of a Long pair\n"
    "switches the second too.",
    apply_source_enable}};

}  // namespace
}  // namespace rt593::cli
