/*
 * Builds, once, the list of every setting a configuration document holds, and looks settings up by
 * key. Each Setting carries three callbacks over a PagerTable. shown renders the table's value as
 * document text, and shows tests whether the table already holds a typed value. apply makes the
 * change through the window's rules and answers Stored, HeldBack or Refused. Catalogue controls
 * get generic callbacks from control_setting, keyed by key_of and ordered by phase_of; band,
 * frequency, pair lengths, capcodes, prompts, melodies, contrast, filter words and passwords have
 * their own. build() lists them page by page in document order, and table() keeps that list in a
 * static, so the pointers find_setting returns stay valid.
 */
#include "config/config_settings.h"

#include "settings/alerts.h"
#include "settings/alerts_filters.h"
#include "settings/alerts_passwords.h"
#include "settings/capcodes.h"
#include "settings/capcodes_layout.h"
#include "settings/catalogue.h"
#include "settings/catalogue_keys.h"
#include "settings/cp1252.h"
#include "settings/frequency.h"
#include "settings/music.h"
#include "settings/prompts.h"
#include "table/memory_map.h"
#include "table/shown_value.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace rt593::config {

namespace {

// Apply order. Within a phase, the document's order.
namespace phase {
// An import applies lower numbers first, so a setting that changes what another can take comes
// before it: the band before the frequency, pair lengths before capcodes, capcodes before their
// row's boxes and lists, the language before the prompt texts, music types before melodies, and
// passwords last.
constexpr int band = 10;
constexpr int frequency = 11;
constexpr int pair_length = 20;
constexpr int capcode = 21;
constexpr int filter_to_maildrop = 25;  // fixes capcode 2 at Personal
constexpr int capcode_row = 30;
constexpr int language = 40;             // replaces the logo and prompts 1-28
constexpr int logo_font = 41;            // the logo box's width
constexpr int multiple_source_prompt = 42;  // takes "Forward" out of the prompt control
constexpr int prompt_control = 43;       // "Auto Cap." writes the source prompts
constexpr int source_switch = 44;
constexpr int prompt_text = 46;
constexpr int music_type = 50;
constexpr int melody = 51;
constexpr int other = 60;
constexpr int coded = 70;
constexpr int password = 80;
}  // namespace phase

// A default Applied is Status::Stored with an empty message.
Applied stored() { return {}; }
Applied refused(std::string message) { return {Applied::Status::Refused, std::move(message)}; }
Applied held_back(std::string message) { return {Applied::Status::HeldBack, std::move(message)}; }
// An ok outcome becomes Stored and its message is dropped; any other outcome becomes Refused and
// carries the outcome's message.
Applied from(const Outcome& o) { return o.ok() ? stored() : refused(o.message); }

// Letters and digits only, in lower case: "Mail drop" and "maildrop" are one.
std::string loose(std::string_view s)
{
    std::string out;
    // Everything but ASCII letters and digits is dropped after lowering, so "Mail-Drop 2" and
    // "maildrop2" both give "maildrop2".
    for (const char c : lower(s))
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out.push_back(c);
    return out;
}

std::optional<std::uint64_t> whole_number(std::string_view s)
{
    // The text is trimmed first, so " 12 " reads as 12.
    s = trim(s);
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Empty text, a sign, any trailing character and numbers too large for 64 bits give nothing:
    // "12a" and "-1" are both rejected.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

// The position `text` names among `entries`: the entry's text (letter case and the spaces
// around it do not count), else the entry whose letters and digits are the same.
std::optional<int> position_in(const std::vector<std::string_view>& entries, std::string_view text)
{
    // The exact pass covers every entry before the loose pass starts, so an entry spelled exactly
    // wins over an earlier one that only matches loosely.
    const std::string wanted = lower(trim(text));
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (lower(trim(entries[i])) == wanted)
            return static_cast<int>(i);
    // Text without letters or digits has an empty loose form and never matches here, so
    // punctuation alone can only match in the exact pass above.
    const std::string loosely = loose(text);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!loosely.empty() && loose(entries[i]) == loosely)
            return static_cast<int>(i);
    return std::nullopt;
}

std::string quoted_entries(const std::vector<std::string_view>& entries)
{
    // Each entry is trimmed and quoted, and the entries are joined with commas: {"Off ", "On"}
    // gives "Off", "On" with each name in quotes.
    std::string list;
    for (const std::string_view e : entries)
        list += (list.empty() ? "\"" : ", \"") + std::string(trim(e)) + "\"";
    return list;
}

// ---- Settings of a catalogue control

std::optional<int> control_value(const Control& c, const PagerTable& t, std::string_view text)
{
    // A check box takes an on/off word through switch_value and stores 1 or 0; any other control
    // resolves the text to a list entry through list_position.
    if (c.type == ControlType::Check) {
        const auto on = switch_value(text);
        return on ? std::optional<int>(*on ? 1 : 0) : std::nullopt;
    }
    return list_position(c, t, text);
}

// Every callback captures the control by reference, so c must outlive the returned Setting; apply
// also keeps a copy of the key for its messages.
Setting control_setting(const Control& c, std::string key, std::string_view section, int order)
{
    Setting s;
    s.key = std::move(key);
    s.section = section;
    s.phase = order;
    s.shown = [&c](const PagerTable& t) -> std::optional<std::string> {
        // A control whose shown text is empty gives nothing rather than an empty string.
        const std::string text = shown_text(c, t);
        if (text.empty())
            return std::nullopt;
        return std::string(trim(text));
    };
    s.shows = [&c](const PagerTable& t, std::string_view text) {
        // This is true only when the text resolves to a value and the control already shows that
        // same value; text that does not resolve never counts as shown.
        const auto v = control_value(c, t, text);
        return v && shown(c, t) == *v;
    };
    s.apply = [&c, key = s.key](PagerTable& t, std::string_view text, UserPrompt& prompt) -> Applied {
        const auto v = control_value(c, t, text);
        // Text that does not resolve is sorted three ways: a check box refuses it outright; an
        // entry the control can hold at other times is held back; anything else is refused with
        // the entries it takes now.
        if (!v) {
            if (c.type == ControlType::Check)
                return refused(key + ": a check box is on or off, not \"" + std::string(text) + "\"");
            // An entry the list holds at other times ("Forward" while "Multiple Source
            // Prompt" is ticked) may come back once another setting is applied.
            std::vector<std::string_view> all;
            // The full list in c.list, not the entries offered now, decides whether waiting for
            // another setting could help.
            for (const ListEntry& e : c.list)
                all.push_back(e.text);
            if (position_in(all, text))
                return held_back(key + ": \"" + std::string(text) + "\" is not in the list now (entries: "
                                 + quoted_entries(entries(c, t)) + ")");
            return refused(key + ": there is no entry \"" + std::string(text) + "\" (entries: "
                           + quoted_entries(entries(c, t)) + ")");
        }
        // The window's rules come first: refusal judges the value against the current scene, and a
        // value it objects to is held back with its reason before anything is written.
        TableControls controls(t, prompt);
        if (const auto why = refusal(c, t, controls.scene(), *v))
            return held_back(*why);
        const Change r = controls.set(c, *v);
        if (r.outcome.status == Outcome::Status::Refused)
            return refused(r.outcome.message);
        // A change that succeeds with a message passes the message and its icon to the user prompt
        // and still counts as stored.
        if (!r.outcome.message.empty())
            prompt.message(r.outcome.message, r.outcome.icon);
        return stored();
    };
    return s;
}

std::string_view section_of(Place place)
{
    // Capcode rows and frequency codes share the first page; any place not listed here,
    // Place::Outside included, lands in section_outside.
    switch (place) {
    case Place::CapcodeAddress:
    case Place::FreqCodes:
        return section_freq_codes;
    case Place::Status:
    case Place::Alerts:
    case Place::ManualWrite:
    case Place::MenuOfPager:
    case Place::AlertsStatusPage:
        return section_alerts;
    case Place::Prompts:
    case Place::SourcePrompts:
        return section_sources;
    case Place::PromptsEdit:
        return section_prompts;
    case Place::MusicTone:
    case Place::ReminderTonePanel:
        return section_music;
    case Place::Outside:
        break;
    }
    return section_outside;
}

// The key `set` knows the control by: the capcode rows' families, the named selectors,
// else the slug of the caption, else the control's name.
std::string key_of(const Control& c)
{
    // Capcode-row arrays give numbered families, one per slot, counted from 1: chkCtl(12) is
    // "enable.3", chkCtl(52) is "priority.3", chkCtl(72) is "manual.3" and cboCtl(9) is "type.3".
    const int i = c.index;
    const auto n = [](int k) { return std::to_string(k); };
    if (c.field) {
        const std::string_view array = c.field->array;
        if (array == "chkCtl" && i >= 10 && i <= 25)
            return "enable." + n(i - 9);
        if (array == "chkCtl" && i >= 50 && i <= 65)
            return "priority." + n(i - 49);
        if (array == "chkCtl" && i >= 70 && i <= 85)
            return "manual." + n(i - 69);
        if (array == "cboCtl" && i >= 7 && i <= 22)
            return "type." + n(i - 6);
        // chkSource(first_source_box) gives "source-prompt.1"; the group box itself and any box
        // after it fall through to the names below.
        if (array == "chkSource" && i >= first_source_box && i < group_source_box)
            return "source-prompt." + n(i - first_source_box + 1);
    }
    static const std::map<std::string, std::string, std::less<>> named{
        {"cboRDC", "reminder"},          {"cbologo", "logo-font"},          {"cboCtl(2)", "prompt-control"},
        {"cboPersonAlert", "personal-alert"}, {"cboORA", "out-of-range"}, {"cboSLC", "sequential-lockout"},
        {"cboLamp", "lamp"},             {"cboBatLev(0)", "battery.low"},   {"cboBatLev(1)", "battery.med"},
        {"cboBatLev(2)", "battery.high"}, {"cboTone", "default-alert-type"}, {"cboLng", "language"},
        {"chkMailAlert", "mail-alert"}};
    if (const auto it = named.find(c.name); it != named.end())
        return it->second;
    // rfind at position 0 is a prefix test: it only looks for the text at the start of the name.
    if (c.name.rfind("chkMenu(", 0) == 0)
        return "menu." + slug_of(c.caption);
    // Mail alert lists count their slot from 1, but music type lists keep the row as it is, so row
    // 0 is "music.0.type" and matches the melody keys.
    if (c.name.rfind("cboMailAlert(", 0) == 0)
        return "mail-alert." + n(c.slot + 1);
    if (c.name.rfind("cboMusicType(", 0) == 0)
        return "music." + n(c.slot) + ".type";
    // A control without a caption key is known by its own name.
    const std::string& slug = caption_key(c);
    return slug.empty() ? c.name : slug;
}

int phase_of(const Control& c)
{
    const std::string& name = c.name;
    // The checks run in order and the first match decides, so the named controls win over the
    // prefix families and the capcode-row test below.
    if (name == "chkCtl(68)")
        return phase::filter_to_maildrop;
    if (name == "cboLng")
        return phase::language;
    if (name == "cbologo")
        return phase::logo_font;
    if (name == "chkCtl(43)")
        return phase::multiple_source_prompt;
    if (name == "cboCtl(2)")
        return phase::prompt_control;
    if (name.rfind("chkSource(", 0) == 0)
        return phase::source_switch;
    if (name.rfind("cboMusicType(", 0) == 0)
        return phase::music_type;
    // Controls bound to a capcode slot follow the capcodes, and so do the mail alert box and
    // lists; every other control waits until phase::other.
    if (c.slot >= 0 && c.field && c.field->place == Place::CapcodeAddress)
        return phase::capcode_row;
    if (name == "chkMailAlert" || name.rfind("cboMailAlert(", 0) == 0)
        return phase::capcode_row;
    return phase::other;
}

Setting control_setting(std::string_view name, std::string_view section)
{
    // The name must be in the catalogue, because the pointer find_control returns is dereferenced
    // without a test.
    const Control* c = find_control(name);
    return control_setting(*c, key_of(*c), section, phase_of(*c));
}

// ---- Settings with code of their own

CapcodeState loaded_state(const PagerTable& t) { return loaded_capcode_state(t); }

Setting band_setting()
{
    Setting s;
    s.key = "band";
    s.section = section_freq_codes;
    s.phase = phase::band;
    const auto value = [](std::string_view text) { return band_named(text); };
    // The table shows the band list's text for the band it is recognised as; an unrecognised table
    // shows nothing.
    s.shown = [](const PagerTable& t) -> std::optional<std::string> {
        const auto band = recognise_band(t);
        if (!band)
            return std::nullopt;
        return std::string(lists::bands[static_cast<std::size_t>(*band)].text);
    };
    s.shows = [value](const PagerTable& t, std::string_view text) {
        const auto b = value(text);
        return b && recognise_band(t) == *b;
    };
    // A named band is written through select_band; text that names no band is refused with
    // band_not_named's message.
    s.apply = [value](PagerTable& t, std::string_view text, UserPrompt&) {
        const auto b = value(text);
        if (!b)
            return refused(band_not_named(text));
        select_band(t, *b);
        return stored();
    };
    return s;
}

Setting frequency_setting()
{
    Setting s;
    s.key = "frequency";
    s.section = section_freq_codes;
    s.phase = phase::frequency;
    // This never gives nothing: it is always read_freq's text.
    s.shown = [](const PagerTable& t) { return std::optional<std::string>(read_freq(t)); };
    s.shows = [](const PagerTable& t, std::string_view text) {
        const auto v = whole_number(text);
        // The whole number is compared with the raw value t.be_at reads at mem::pager_frequency,
        // not with the shown text.
        return v && *v == t.be_at(mem::pager_frequency);
    };
    s.apply = [](PagerTable& t, std::string_view text, UserPrompt&) {
        // The typed text is checked before the table is touched; frequency_entry then writes the
        // value, and its outcome decides the answer.
        if (const Outcome typed = check_frequency_key(text); !typed.ok())
            return refused(typed.message);
        // The band selector follows the table; one it does not recognise stays on the first band.
        const FrequencyEntry e = frequency_entry(t, recognise_band(t).value_or(0), trim(text));
        return from(e.outcome);
    };
    return s;
}

Setting length_setting(int pair)
{
    Setting s;
    // Pairs count from 1 in the key, so pair 0 is "length.1".
    s.key = "length." + std::to_string(pair + 1);
    s.section = section_freq_codes;
    s.phase = phase::pair_length;
    const auto value = [](std::string_view text) -> std::optional<bool> {
        // "Long" and "1" mean long, and "short" and "0" mean short, in any letter case and with
        // spaces around them.
        const std::string v = lower(trim(text));
        if (v == "long" || v == "1")
            return true;
        if (v == "short" || v == "0")
            return false;
        return std::nullopt;
    };
    s.shown = [pair](const PagerTable& t) {
        // A pair is always shown as long or short, never as nothing.
        return std::optional<std::string>(long_pairs_in(t)[static_cast<std::size_t>(pair)] ? "long" : "short");
    };
    s.shows = [pair, value](const PagerTable& t, std::string_view text) {
        const auto v = value(text);
        return v && long_pairs_in(t)[static_cast<std::size_t>(pair)] == *v;
    };
    s.apply = [pair, value, key = s.key](PagerTable& t, std::string_view text, UserPrompt&) {
        const auto to_long = value(text);
        if (!to_long)
            return refused(key + ": use short or long, not \"" + std::string(text) + "\"");
        // The capcode state is loaded fresh from the table on every apply, so pairs switched
        // earlier in an import are seen; ChkCapLen and set_frame then work on the same switched
        // state.
        CapcodeState st = loaded_state(t);
        switch_pair_length(t, st, pair, *to_long, window_pair_copies());
        // The parts of the window's refill after the switch that write the table.
        ChkCapLen(t, st);
        set_frame(t, st);
        return stored();
    };
    return s;
}

Setting capcode_setting(int slot)
{
    Setting s;
    // Slots count from 1 in the key, so slot 0 is "capcode.1".
    s.key = "capcode." + std::to_string(slot + 1);
    s.section = section_freq_codes;
    s.phase = phase::capcode;
    s.shown = [slot](const PagerTable& t) -> std::optional<std::string> {
        const CapcodeState st = loaded_state(t);
        const std::string& text = st.box[static_cast<std::size_t>(slot)];
        // The second slot of a long pair shows nothing and never matches any text; an empty box
        // also shows nothing.
        if (second_of_long(st, slot) || text.empty())
            return std::nullopt;
        return text;
    };
    s.shows = [slot](const PagerTable& t, std::string_view text) {
        const CapcodeState st = loaded_state(t);
        if (second_of_long(st, slot))
            return false;
        // Both sides go through parse_capcode_number, so the comparison is by number, not by
        // spelling; text that does not parse never matches.
        const auto want = parse_capcode_number(trim(text));
        const auto have = parse_capcode_number(st.box[static_cast<std::size_t>(slot)]);
        return want && have && *want == *have;
    };
    s.apply = [slot, key = s.key](PagerTable& t, std::string_view text, UserPrompt&) {
        CapcodeState st = loaded_state(t);
        // A row the window would not let the user edit now is held back with the reason before any
        // entry is attempted.
        if (const auto why = row_held_back(t, st, slot, true))
            return held_back(key + ": " + *why);
        const auto r = capcode_entry(t, st, slot, trim(text));
        if (!r.outcome.ok())
            return refused(r.outcome.message);
        // When the entry asks for an automatic capcode prompt, storing that prompt decides whether
        // the whole apply counts as stored.
        if (r.auto_cap_prompt)
            return from(store_auto_cap_prompt(t, st, slot));
        return stored();
    };
    return s;
}

// A text setting whose table shows exactly the text.
Setting text_setting(std::string key, std::string_view section, int order, std::function<std::string(const PagerTable&)> read,
                     std::function<Applied(PagerTable&, std::string_view)> store)
{
    Setting s;
    s.key = std::move(key);
    s.section = section;
    s.phase = order;
    s.shown = [read](const PagerTable& t) { return std::optional<std::string>(read(t)); };
    // The comparison is exact, with no trimming or letter-case folding, unlike the list settings.
    s.shows = [read](const PagerTable& t, std::string_view text) { return read(t) == text; };
    s.apply = [store](PagerTable& t, std::string_view text, UserPrompt&) { return store(t, text); };
    return s;
}

Setting prompt_setting(const PromptBox& box)
{
    const int index = box.index;
    const std::string key = "prompt." + std::to_string(index);
    // Prompt boxes from first_source_box through group_source_box, both ends included, belong to
    // the source prompts page; the key keeps the box index as it is.
    const std::string_view section = index >= first_source_box && index <= group_source_box ? section_sources : section_prompts;
    return text_setting(
        key, section, phase::prompt_text, [index](const PagerTable& t) { return prompt_text(t, index); },
        [index, key](PagerTable& t, std::string_view text) {
            // A box the window would not let the user edit now is held back before its text is
            // checked.
            if (const auto why = refusal("txtPrompt(" + std::to_string(index) + ")", t, Scene::of(t)))
                return held_back(key + ": " + *why);
            // The box takes no more characters than it is wide.
            const auto chars = utf8_to_u32(text);
            // The width counts characters, not bytes: with a width of 8, an 11-character text is
            // refused whatever its bytes. Text that does not decode as UTF-8 skips this check and
            // goes on to store_prompt_box.
            const int width = prompt_width(t, index);
            if (chars && static_cast<int>(chars->size()) > width)
                return refused(key + ": the box holds at most " + std::to_string(width) + " characters");
            return from(store_prompt_box(t, index, text, long_pairs_in(t)));
        });
}

Setting melody_setting(int row, bool notes, std::string_view section)
{
    Setting s;
    // The key keeps the row as it is: row 3 gives "music.3.notes" and "music.3.pattern".
    s.key = "music." + std::to_string(row) + (notes ? ".notes" : ".pattern");
    s.section = section;
    s.phase = phase::melody;
    // The notes box reads through read_MultiMsc, and the pattern box reads through read_SingleMsc.
    const auto read = [row, notes](const PagerTable& t) { return notes ? read_MultiMsc(t, row) : read_SingleMsc(t, row); };
    s.shown = [read](const PagerTable& t) { return std::optional<std::string>(read(t)); };
    // The typed text is padded with pad_melody before the comparison, so a shorter text can match
    // the stored box.
    s.shows = [read](const PagerTable& t, std::string_view text) { return read(t) == pad_melody(text); };
    s.apply = [row, notes, key = s.key](PagerTable& t, std::string_view text, UserPrompt&) {
        // The hold-back comes before the empty and syntax checks, so a box the window would not
        // let the user edit is reported as waiting, not as bad text.
        if (const auto why = refusal("txtUser(" + std::to_string(row) + ")", t, Scene::of(t)))
            return held_back(key + ": " + *why);
        if (text.empty())
            return refused("An empty melody box stores nothing.");
        if (const Outcome check = check_melody_text(text, notes); !check.ok())
            return refused(check.message);
        return from(store_melody(t, row, text, notes).outcome);
    };
    return s;
}

Setting contrast_setting()
{
    Setting s;
    s.key = "contrast";
    s.section = section_alerts;
    s.phase = phase::coded;
    const auto level = [](const PagerTable& t) { return settled_contrast(t); };
    s.shown = [level](const PagerTable& t) { return std::optional<std::string>(std::to_string(level(t))); };
    s.shows = [level](const PagerTable& t, std::string_view text) {
        const auto v = whole_number(text);
        return v && static_cast<int>(*v) == level(t);
    };
    s.apply = [](PagerTable& t, std::string_view text, UserPrompt&) {
        const auto v = whole_number(text);
        // Anything that is not a whole number within contrast_min..contrast_max is refused; the
        // unsigned casts keep the comparison within the 64-bit value.
        if (!v || *v < static_cast<unsigned>(contrast_min) || *v > static_cast<unsigned>(contrast_max))
            return refused("contrast: the Screen Contrast is a level from 1 to 8");
        bool changed = false;
        // contrast_change moves the table from loaded_contrast_of's level to the new one.
        contrast_change(t, static_cast<int>(*v), loaded_contrast_of(t), changed);
        return stored();
    };
    return s;
}

Setting manual_password_setting()
{
    // The password is stored through store_pass and marked secret; only the comparison below
    // differs from an exact text setting.
    Setting s = text_setting("password", section_passwords, phase::password, read_pass,
                             [](PagerTable& t, std::string_view text) { return from(store_pass(t, text)); });
    s.secret = true;
    // The box stores fewer digits right-aligned: "12" is 0012.
    s.shows = [](const PagerTable& t, std::string_view text) {
        const std::string have = read_pass(t);
        // This matches when the stored text ends with the typed digits and everything before them
        // is '0'. With "0012" stored, "12", "012" and "0012" all match, but "112" does not.
        return text.size() <= have.size() && have.compare(have.size() - text.size(), text.size(), text) == 0
               && std::all_of(have.begin(), have.end() - static_cast<std::ptrdiff_t>(text.size()), [](char c) { return c == '0'; });
    };
    return s;
}

Setting rw_password_setting()
{
    // The value is read and compared exactly as read_pass1's text, stored through store_pass1, and
    // marked secret like the manual password.
    Setting s = text_setting(
        "rw-password", section_passwords, phase::password, [](const PagerTable& t) { return read_pass1(t).text; },
        [](PagerTable& t, std::string_view text) { return from(store_pass1(t, text)); });
    s.secret = true;
    return s;
}

// The catalogue's bound controls of one section, in field-map order, leaving out the
// capcode rows (listed slot by slot) and the controls named elsewhere.
void add_bound(std::vector<Setting>& list, std::string_view section)
{
    for (const Control& c : catalogue()) {
        // Unbound controls and capcode-row controls are left out here, because build lists the
        // rows slot by slot.
        if (!c.field || c.field->place == Place::CapcodeAddress)
            continue;
        // chkSource boxes below group_source_box are listed one per slot by build; the group box
        // and any box after it come through here.
        if (c.field->array == "chkSource" && c.index < group_source_box)
            continue;
        // Each control is listed in the section its field's place maps to.
        if (section_of(c.field->place) == section)
            list.push_back(control_setting(c, key_of(c), section, phase_of(c)));
    }
}

std::string_view music_section(int row)
{
    // Rows for the capcode slots and the reminder row belong to the music page; every other row
    // goes outside the window.
    return row < capcode_slots || row == reminder_row ? section_music : section_outside;
}

std::vector<Setting> build()
{
    std::vector<Setting> list;
    const auto control = [&list](std::string_view name, std::string_view section) {
        list.push_back(control_setting(name, section));
    };
    // indexed("chkCtl", 12) gives "chkCtl(12)".
    const auto indexed = [](std::string_view array, int i) { return std::string(array) + "(" + std::to_string(i) + ")"; };

    // The "Freq. && Codes" page: the frequency, then the capcodes pair by pair.
    list.push_back(band_setting());
    list.push_back(frequency_setting());
    control("chkMailAlert", section_freq_codes);
    // Each pair's length comes before its two slots, and each slot lists its capcode before its
    // boxes and type list. Pair 1 gives "length.2", then slot 2 with chkCtl(12), chkCtl(52),
    // chkCtl(72) and cboCtl(9), then slot 3.
    for (int pair = 0; pair < capcode_pairs; ++pair) {
        list.push_back(length_setting(pair));
        for (int slot = 2 * pair; slot < 2 * pair + 2; ++slot) {
            list.push_back(capcode_setting(slot));
            control(indexed("chkCtl", 10 + slot), section_freq_codes);
            control(indexed("chkCtl", 50 + slot), section_freq_codes);
            control(indexed("chkCtl", 70 + slot), section_freq_codes);
            control(indexed("cboCtl", 7 + slot), section_freq_codes);
            // Slot 0 gets no cboMailAlert entry; the loop lists cboMailAlert(1) onward.
            if (slot > 0)
                control(indexed("cboMailAlert", slot), section_freq_codes);
        }
    }
    add_bound(list, section_freq_codes);

    // "Alerts && Status".
    add_bound(list, section_alerts);
    for (std::string_view name : {"cboPersonAlert", "cboORA", "cboSLC", "cboLamp", "cboBatLev(0)", "cboBatLev(1)",
                                  "cboBatLev(2)", "cboTone"})
        control(name, section_alerts);
    // Each menu check box is keyed by key_of as "menu." plus the slug of its caption.
    for (const std::string_view name : menu_box_names())
        control(name, section_alerts);
    list.push_back(contrast_setting());

    // "Prompts Edit": the language first, whose texts the prompts replace.
    control("cboLng", section_prompts);
    add_bound(list, section_prompts);
    for (const PromptBox& box : prompt_boxes()) {
        // Hidden boxes are left out, and source prompt boxes wait for the next page.
        if (!box.hidden && box.kind != PromptKind::Source)
            list.push_back(prompt_setting(box));
    }

    // "Source Prompts".
    add_bound(list, section_sources);
    // There is one source switch per capcode slot, starting at chkSource(first_source_box).
    for (int k = 0; k < capcode_slots; ++k)
        control(indexed("chkSource", first_source_box + k), section_sources);
    for (const PromptBox& box : prompt_boxes()) {
        if (!box.hidden && box.kind == PromptKind::Source)
            list.push_back(prompt_setting(box));
    }

    // "Music &&Tone", and the filter match sounds right of the window.
    add_bound(list, section_music);
    for (int row = 0; row < music_row_count; ++row) {
        // Each music row lists its type list, then its pattern, then its notes; rows outside the
        // music page are listed in the outside section further down.
        if (music_section(row) != section_music)
            continue;
        control(indexed("cboMusicType", row), section_music);
        list.push_back(melody_setting(row, false, section_music));
        list.push_back(melody_setting(row, true, section_music));
    }

    add_bound(list, section_outside);
    for (int row = 0; row < music_row_count; ++row) {
        if (music_section(row) != section_outside)
            continue;
        control(indexed("cboMusicType", row), section_outside);
        list.push_back(melody_setting(row, false, section_outside));
        list.push_back(melody_setting(row, true, section_outside));
    }
    // Filter words count from 1 in the key, so word 0 is "filter.1"; they are exact text settings
    // applied in the coded phase.
    for (int w = 0; w < filter_word_count; ++w) {
        list.push_back(text_setting(
            "filter." + std::to_string(w + 1), section_outside, phase::coded,
            [w](const PagerTable& t) { return filter_word(t, w); },
            [w](PagerTable& t, std::string_view text) { return from(store_filter_word(t, w, text)); }));
    }

    list.push_back(manual_password_setting());
    list.push_back(rw_password_setting());
    return list;
}

const std::vector<Setting>& table()
{
    // The list is built once, on the first call, and never changed, so the addresses of its
    // settings stay valid for the rest of the run.
    static const std::vector<Setting> all = build();
    return all;
}

}  // namespace

std::span<const Setting> settings() { return table(); }

std::string control_key(const Control& c) { return key_of(c); }

const Setting* find_setting(std::string_view key)
{
    // The map is built on first use from the static list, with every key stored in lower case.
    static const std::map<std::string, const Setting*, std::less<>> by_key = [] {
        std::map<std::string, const Setting*, std::less<>> m;
        // emplace keeps the first setting when two share a key.
        for (const Setting& s : table())
            m.emplace(lower(s.key), &s);
        return m;
    }();
    // The query is trimmed and lowered, so " Enable.3 " finds "enable.3"; an unknown key gives
    // nullptr.
    const auto it = by_key.find(lower(trim(key)));
    return it == by_key.end() ? nullptr : it->second;
}

}  // namespace rt593::config
