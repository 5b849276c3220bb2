// rt593-cli show FILE.tbl [--controls] [--json] [--raw]
#include "cli_text.h"
#include "cli_common.h"
#include "cli_registry.h"
#include "control_keys.h"

#include "table/memory_map.h"
#include "table/model_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>

namespace rt593::cli {
namespace {

// The command's help text, handed to the registry below.
constexpr std::string_view help =
    "Usage: rt593-cli show FILE.tbl [--controls] [--json] [--raw]\n"
    "\n"
    "Prints what the programmer's window would show for the table file, page by page in\n"
    "the window's order and frame by frame under their captions: the frequency and the\n"
    "capcodes, the alerts, status and menu settings, the prompts, the source prompts and\n"
    "the music rows; then what the window keeps in controls it never shows. A setting the\n"
    "window hides at the moment is marked \"(not shown)\". The file is only read.\n"
    "\n"
    "  --controls  also every check box and list by its control name, caption and value\n"
    "              (the names `set` takes, e.g. chkCtl(37))\n"
    "  --json      one JSON object: \"model_text\", \"settings\" (objects with \"control\",\n"
    "              \"key\", \"caption\" and \"value\") and the keys of each section\n"
    "  --raw       also the cells that no control shows, in hexadecimal (\"raw\" in JSON:\n"
    "              runs of cells with \"address\" and \"hex\")\n";

// Two upper-case hex digits; the 4-byte buffer holds them and the terminator, e.g. 10 gives "0A".
std::string hex_byte(std::uint8_t b)
{
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", b);
    return buf;
}

// Turns each "&&" into one "&" and leaves a single "&" as it is: "Tone && Alert" gives "Tone &
// Alert", "&Save" stays "&Save", "&&&" gives "&&".
std::string without_doubled_ampersands(std::string_view caption)
{
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        out.push_back(caption[i]);
        if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] == '&')
            ++i;
    }
    return out;
}

// Frames match only when both the page and the frame caption are equal.
bool same_frame(PageFrame a, PageFrame b) { return a.page == b.page && a.frame == b.frame; }

// The check boxes and lists of the field map that stand in frame `where`, as the window
// shows them. The capcode rows and their source prompt switches are the capcode and
// source prompt sections' lines.
std::vector<std::string> bound_lines(const PagerTable& t, PageFrame where)
{
    std::vector<std::string> lines;
    // The scene is built once and used for every control's visibility check.
    const Scene scene = Scene::of(t);
    for (const auto& k : bound_keys()) {
        const Control& c = *k.control;
        const Place place = c.field->place;
        if (place == Place::CapcodeAddress || (c.field->array == "chkSource" && c.slot < capcode_slots))
            continue;
        // Only controls whose field's place maps to this frame are kept here.
        if (!same_frame(frame_of(place), where))
            continue;
        std::string value = shown_text(c, t);
        // An empty shown text means the list has no entry for the stored value, so the raw number
        // is printed instead, e.g. "(no item for the stored value 9)".
        if (value.empty())
            value = "(no item for the stored value " + std::to_string(get_field(t, c.field->field())) + ")";
        // A control without a caption is listed by its control name.
        std::string line = (c.caption.empty() ? k.name : without_doubled_ampersands(c.caption)) + ": " + value;
        // Controls outside the window's pages are never marked. For the rest, availability's
        // verdict counts, and where it gives none, the control's start-up visibility does.
        if (where.page != outside_page && !availability(c, t, scene).visible.value_or(!c.hidden_at_start))
            line += " (not shown)";
        lines.push_back(std::move(line));
    }
    return lines;
}

// outside_page has a fixed title. Any other page indexes page_captions, so it must be a valid
// index there.
std::string page_title(int page)
{
    if (page == outside_page)
        return "Kept by controls the window does not show";
    return without_doubled_ampersands(page_captions[static_cast<std::size_t>(page)]);
}

// Loads the table and collects every bound control's value for --controls and JSON. The show
// sections then add their own lines by frame, and either the page text or the JSON object is
// printed.
int run(const Args& o)
{
    // Exactly one positional argument, the table file.
    if (o.positional().size() != 1)
        return usage_error("show", "show takes exactly one table file");
    PagerTable table;
    if (!load_table(o.positional()[0], table))
        return exit_failed;
    // Nothing below may change what the file holds; the sections get a const table.
    const PagerTable& t = table;

    const std::string model = printable(t.text_at(mem::model_text));
    QJsonObject json;
    json["file"] = qs(o.positional()[0]);
    json["model_text"] = qs(model);

    QJsonArray settings;
    std::vector<std::string> controls;
    std::size_t width = 0;
    // width is the longest control name. Each name in the --controls list is padded to width plus
    // two spaces, so the captions line up.
    for (const auto& k : bound_keys())
        width = std::max(width, k.name.size());
    for (const auto& k : bound_keys()) {
        // What the window shows in the control, by the catalogue's rule.
        const std::string value = shown_text(*k.control, t);
        QJsonObject s;
        s["control"] = qs(k.name);
        // The key falls back to the control name when the control has no slug.
        s["key"] = qs(k.slug.empty() ? k.name : k.slug);
        s["caption"] = qs(k.control->caption);
        s["value"] = qs(value);
        settings.append(s);
        std::string caption(k.control->caption.empty() ? "(no caption)" : k.control->caption);
        controls.push_back("  " + k.name + std::string(width - k.name.size() + 2, ' ') + caption + ": " + value);
    }
    json["settings"] = settings;

    // Sections are sorted by their order field; stable_sort keeps equal orders in the order
    // show_sections lists them.
    std::vector<const ShowSection*> sections;
    for (const auto& s : show_sections())
        sections.push_back(&s);
    std::stable_sort(sections.begin(), sections.end(),
                     [](const ShowSection* a, const ShowSection* b) { return a->order < b->order; });
    ShowText by_frame;
    // Each section writes its JSON keys and files its text lines under frames in by_frame.
    for (const auto* s : sections)
        s->add(t, json, by_frame);

    // Page by page, frame by frame, as the window shows them.
    std::vector<std::string> text;
    text.push_back("Model text: " + model);
    // page starts empty, so the first frame with lines always gets a heading. After that a heading
    // is added only when the page changes.
    std::optional<int> page;
    for (const PageFrame& where : window_frames) {
        std::vector<std::string> lines = bound_lines(t, where);
        const std::vector<std::string> more = by_frame.lines(where);
        lines.insert(lines.end(), more.begin(), more.end());
        // Frames with no lines are dropped, so a page with nothing to show gets no heading.
        if (lines.empty())
            continue;
        if (page != where.page) {
            page = where.page;
            text.push_back("");
            text.push_back("== " + page_title(where.page) + " ==");
        }
        // A frame with a caption prints it and indents its lines by two spaces; a frame without
        // one prints them flush.
        if (!where.frame.empty())
            text.push_back(without_doubled_ampersands(where.frame));
        for (auto& line : lines)
            text.push_back((where.frame.empty() ? "" : "  ") + line);
    }

    if (o.has("--controls")) {
        text.push_back("");
        text.push_back("Controls:");
        text.insert(text.end(), controls.begin(), controls.end());
    }

    if (o.has("--raw")) {
        QJsonArray raw;
        text.push_back("");
        text.push_back("Cells no control shows:");
        for (const CellRange& run : unnamed_cells()) {
            // Runs are inclusive at both ends, e.g. first 40 and last 47 give 8 cells.
            const int first = run.first;
            const int length = run.last - run.first + 1;
            std::string hex;
            for (int i = 0; i < length; ++i)
                hex += (i ? " " : "") + hex_byte(t[first + i]);
            QJsonObject r;
            r["address"] = first;
            r["hex"] = qs(hex);
            raw.append(r);
            // The text gets 16 cells per line, each line headed by its address in decimal and hex,
            // e.g. "    48 (0x030):".
            for (int i = 0; i < length; i += 16) {
                char head[32];
                std::snprintf(head, sizeof head, "  %4d (0x%03X):", first + i, first + i);
                std::string line = head;
                for (int j = i; j < std::min(length, i + 16); ++j)
                    line += " " + hex_byte(t[first + j]);
                text.push_back(line);
            }
        }
        json["raw"] = raw;
    }

    if (o.has("--json")) {
        // With --json only the JSON is printed. It always holds the settings, holds "raw" with
        // --raw, and --controls adds nothing to it.
        std::cout << QJsonDocument(json).toJson(QJsonDocument::Indented).toStdString();
    } else {
        for (const auto& line : text)
            std::cout << line << '\n';
    }
    // A failed write to standard output turns into exit_failed.
    return std::cout ? exit_ok : exit_failed;
}

// Registered at static initialisation with its three flags.
const RegisterCommand registered({"show", "print the settings a table file holds", run, help,
                                  {flag({"--json"}), flag({"--raw"}), flag({"--controls"})}});

}  // namespace
}  // namespace rt593::cli
