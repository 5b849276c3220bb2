// `show` and `set` for the two prompt pages: the prompt texts, the language with its
// default texts, the logo font, the prompt control and the source prompt switches.
#include "cli_text.h"
#include "cli_registry.h"
#include "control_keys.h"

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

// apply_prompt returns the default EditResult for keys that do not start with "prompt." and for
// suffixes that are no number at all.
EditResult stored() { return {EditStatus::Stored, {}}; }
EditResult refused(std::string message) { return {EditStatus::Refused, std::move(message)}; }
EditResult not_mine() { return {}; }
// A failed Outcome's message becomes the refusal text.
EditResult from(const Outcome& o) { return o.ok() ? stored() : refused(o.message); }

// ---- show

void add_prompts(const PagerTable& t, QJsonObject& json, ShowText& out)
{
    // Each box gives one JSON object and one text line, such as `prompt.5  <caption>  "<text>"`,
    // with the text as prompt_text reads it from the table.
    QJsonArray prompts;
    for (const auto& box : prompt_boxes()) {
        const std::string shown = prompt_text(t, box.index);
        QJsonObject o;
        o["index"] = box.index;
        o["caption"] = QString::fromUtf8(box.caption.data(), static_cast<qsizetype>(box.caption.size()));
        o["text"] = QString::fromStdString(shown);
        o["address"] = box.address;
        o["width"] = prompt_width(t, box.index);
        // Any kind other than Plain or Icon is written as "source".
        o["kind"] = box.kind == PromptKind::Plain ? "plain" : box.kind == PromptKind::Icon ? "icon" : "source";
        o["hidden"] = box.hidden;
        prompts.append(o);
        // The capcodes' prompts stand on the source prompt page; a box the window hides, outside.
        const PageFrame where = box.hidden                         ? PageFrame{outside_page, {}}
                                : box.kind == PromptKind::Source ? PageFrame{3, frames::source_prompts}
                                                                 : PageFrame{2, {}};
        out.add(where, "prompt." + std::to_string(box.index) + "  " + std::string(box.caption) + "  \"" + shown + "\"");
    }
    json["prompts"] = prompts;
}

void add_prompt_settings(const PagerTable& t, QJsonObject& json, ShowText& out)
{
    // The logo font, the prompt control and "Multiple Source Prompt" are bound controls:
    // `show` prints them with the other controls of their frames.
    const auto lang = read_language(t);
    // A language code that read_language does not recognise gives JSON null, and the text line
    // shows the raw field value as "(code N)".
    const std::string lang_text = lang ? std::string(lists::languages[static_cast<std::size_t>(*lang)].text) : "";
    json["language"] = lang ? QJsonValue(QString::fromStdString(lang_text)) : QJsonValue();
    out.add({3, frames::prompts},
            "language  " + (lang ? lang_text : "(code " + std::to_string(get_field(t, mem::language)) + ")"));

    // As with the language, an unknown font is null in the JSON; no text line is added for it
    // here.
    const auto font = read_logo_font(t);
    const std::string font_text = font ? std::string(lists::logo_fonts[static_cast<std::size_t>(*font)].text) : "";
    json["logo_font"] = font ? QJsonValue(QString::fromStdString(font_text)) : QJsonValue();

    const PromptControlList list = read_prompt_control(t);
    const std::string control(list.selected_text());
    const SourcePromptStates states = read_SourcePrompt(t);
    QJsonObject src;
    // When nothing is selected in the prompt control list, the JSON gets null.
    src["control"] = control.empty() ? QJsonValue() : QJsonValue(QString::fromStdString(control));
    src["multiple_source_prompt"] = multiple_source_prompt(t);
    QJsonArray enabled;
    std::string enabled_text;
    // The first 16 switches are the capcodes' source prompts, printed one digit each:
    // "1100000000000000" when capcodes 1 and 2 are on. The seventeenth is the group switch, which
    // appears only in the JSON.
    for (int k = 0; k < 16; ++k) {
        enabled.append(states.checked[static_cast<std::size_t>(k)]);
        enabled_text += states.checked[static_cast<std::size_t>(k)] ? '1' : '0';
    }
    src["enabled"] = enabled;
    src["group_enabled"] = states.checked[16];
    json["source_prompts"] = src;
    out.add({3, frames::source_prompts}, "source-prompt.1..16  " + enabled_text);
}

const RegisterShow show_prompts{{60, "prompts", add_prompts}};
const RegisterShow show_prompt_settings{{61, "prompt settings", add_prompt_settings}};

// ---- set

// prompt.I and prompt.I.align
EditResult apply_prompt(TableControls& controls, std::string_view key, std::string_view value, UserPrompt&)
{
    PagerTable& t = controls.table();
    // Keys are matched lowercased, so "Prompt.3.Align" is taken as well.
    const std::string k = lower(key);
    if (k.rfind("prompt.", 0) != 0)
        return not_mine();
    std::string_view rest = std::string_view(k).substr(7);
    bool align = false;
    // The size check needs at least one character before ".align": "prompt.3.align" leaves rest as
    // "3".
    if (rest.size() > 6 && rest.substr(rest.size() - 6) == ".align") {
        align = true;
        rest.remove_suffix(6);
    }
    const auto index = number(rest);
    // A suffix that is no number is left to another handler. A signed one such as "prompt.-1" is
    // claimed here and refused below as having no such box, as is an unknown number like
    // "prompt.99".
    if (!index && !signed_number(rest))
        return not_mine();
    const PromptBox* box = index ? find_prompt_box(*index) : nullptr;
    if (!box)
        return refused("There is no prompt box " + std::string(rest) + ".");
    if (box->hidden)
        return refused("Prompt " + std::string(rest) + " is not shown in the window and can not be edited.");
    // A control the scene holds back refuses the edit, with the reason given after the key as it
    // was typed.
    if (const auto why = held_back(controls, "txtPrompt(" + std::to_string(*index) + ")"))
        return refused(std::string(trim(key)) + ": " + *why);
    const LongPairs pairs = controls.scene().pairs;
    if (align) {
        // Case is ignored, and both spellings of centre map to Align::Center; any other value is
        // refused before the table changes.
        const std::string v = lower(value);
        if (v != "left" && v != "center" && v != "centre" && v != "right")
            return refused("An alignment is left, center or right.");
        const Align a = v == "left" ? Align::Left : v == "right" ? Align::Right : Align::Center;
        // Alignment stores the box's current text again in the new position; the value names only
        // the alignment.
        return from(align_prompt(t, *index, prompt_text(t, *index), a, pairs));
    }
    // The box takes no more characters than its width.
    const auto chars = utf8_to_u32(value);
    const int width = prompt_width(t, *index);
    if (chars && static_cast<int>(chars->size()) > width)
        return refused("Prompt " + std::string(rest) + " holds at most " + std::to_string(width) + " characters.");
    return from(store_prompt_box(t, *index, value, pairs));
}

const RegisterSetKeys set_prompt{{
    "prompt.I | prompt.I.align",
    "Prompt box I (txtPrompt(I)) as its text: 0 the logo, 1-32, 50-52 and 69-72 the main prompts, 33-48 the\n"
    "source prompts of capcodes 1-16. Leading spaces place the text; at most 18 characters after them, and no\n"
    "more than the box is wide (the logo 15 in \"Large Font\", 20 in \"Small Font\"). The first source prompt of\n"
    "a Long pair is copied onto the second, whose own box is refused. A source prompt is refused while the\n"
    "\"Prompt Control\" is \"Disable\" or its capcode's switch is off. prompt.I.align=left|center|right aligns the stored text in its box.",
    apply_prompt}};

// ---- Names of the catalogue's prompt controls

KeyHit prompt_setting_key(std::string_view raw_key)
{
    // The key is trimmed and lowercased, so " CboLng " matches the "cbolng" alias of cboLng.
    const std::string key = lower(trim(raw_key));
    if (key == "language")
        return {true, find_control("cboLng"), {}};
    if (key == "cbolng")
        return {true, find_control("cboLng"), {}};
    if (key == "logo-font" || key == "cbologo")
        return {true, find_control("cbologo"), {}};
    if (key == "prompt-control")
        return {true, find_control("cboCtl(2)"), {}};
    // numbered_key gives the capcode K of "source-prompt.K", or a negative value when K is outside
    // the slots; that case is refused with a message rather than passed on.
    const auto n = numbered_key(key, "source-prompt", "", capcode_slots);
    if (n && *n < 0)
        return {true, nullptr, "source-prompt.K takes a capcode K from 1 to 16."};
    // Capcode K maps to source box first_source_box + K - 1, so capcode 1 is first_source_box
    // itself.
    if (n)
        return {true, find_control("chkSource(" + std::to_string(first_source_box + *n - 1) + ")"), {}};
    // An empty hit leaves the key to the other key families.
    return {};
}

const RegisterControlKeys prompt_setting_keys{ControlKeyFamily{
    "language | logo-font | prompt-control | source-prompt.K",
    "language: the prompt language (also cboLng): English, Spainish, French or Portuguese, or 0..3; replaces the\n"
    "logo and prompts 1-28 with that language's texts, the other prompts stay. logo-font (also cbologo): \"Large\n"
    "Font\" or \"Small Font\" (large, small, 0, 1). prompt-control (also cboCtl(2)): Forward, Backward, Auto Cap.\n"
    "or Disable; Forward is listed only while multiple-source-prompt is off; Auto Cap. asks first (Yes with\n"
    "--yes), then makes every source prompt \"<capcode>\" centred; Disable also unticks the source prompts'\n"
    "\"Manual Write\". source-prompt.K: the source prompt of capcode K (1..16) on or off (also chkSource(32+K));\n"
    "the first capcode of a Long pair switches the second too (whose own key is refused); refused while the\n"
    "prompt control is Disable.",
    prompt_setting_key}};

}  // namespace
}  // namespace rt593::cli
