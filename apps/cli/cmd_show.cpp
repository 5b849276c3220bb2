// rt593-cli show FILE.tbl [--json] [--raw]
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

namespace rt593::cli {
namespace {

constexpr std::string_view help =
    "Usage: rt593-cli show FILE.tbl [--json] [--raw]\n"
    "\n"
    "Prints what the programmer's window would show for the table file: the model\n"
    "text, every check box and list of the settings pages with its caption and value,\n"
    "then the capcodes, frequency, prompts, music and the other settings sections.\n"
    "The file is only read.\n"
    "\n"
    "  --json   one JSON object: \"model_text\", \"settings\" (objects with \"control\",\n"
    "           \"key\", \"caption\" and \"value\") and the keys of each section\n"
    "  --raw    also the cells that no control shows, in hexadecimal (\"raw\" in JSON:\n"
    "           runs of cells with \"address\" and \"hex\")\n";

std::string hex_byte(std::uint8_t b)
{
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", b);
    return buf;
}

int run(const Args& o)
{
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
    std::vector<std::string> text;
    text.push_back("Model text: " + model);
    text.push_back("");
    text.push_back("Settings:");

    QJsonArray settings;
    std::size_t width = 0;
    for (const auto& k : bound_keys())
        width = std::max(width, k.name.size());
    for (const auto& k : bound_keys()) {
        // What the window shows in the control, by the catalogue's rule.
        const std::string value = shown_text(*k.control, t);
        QJsonObject s;
        s["control"] = qs(k.name);
        s["key"] = qs(k.slug.empty() ? k.name : k.slug);
        s["caption"] = qs(k.control->caption);
        s["value"] = qs(value);
        settings.append(s);
        std::string caption(k.control->caption.empty() ? "(no caption)" : k.control->caption);
        text.push_back("  " + k.name + std::string(width - k.name.size() + 2, ' ') + caption + ": " + value);
    }
    json["settings"] = settings;

    std::vector<const ShowSection*> sections;
    for (const auto& s : show_sections())
        sections.push_back(&s);
    std::stable_sort(sections.begin(), sections.end(),
                     [](const ShowSection* a, const ShowSection* b) { return a->order < b->order; });
    for (const auto* s : sections) {
        std::vector<std::string> lines;
        s->add(t, json, lines);
        if (!lines.empty()) {
            text.push_back("");
            text.insert(text.end(), lines.begin(), lines.end());
        }
    }

    if (o.has("--raw")) {
        QJsonArray raw;
        text.push_back("");
        text.push_back("Cells no control shows:");
        for (const CellRange& run : unnamed_cells()) {
            const int first = run.first;
            const int length = run.last - run.first + 1;
            std::string hex;
            for (int i = 0; i < length; ++i)
                hex += (i ? " " : "") + hex_byte(t[first + i]);
            QJsonObject r;
            r["address"] = first;
            r["hex"] = qs(hex);
            raw.append(r);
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
        std::cout << QJsonDocument(json).toJson(QJsonDocument::Indented).toStdString();
    } else {
        for (const auto& line : text)
            std::cout << line << '\n';
    }
    return std::cout ? exit_ok : exit_failed;
}

const RegisterCommand registered({"show", "print the settings a table file holds", run, help,
                                  {flag({"--json"}), flag({"--raw"})}});

}  // namespace
}  // namespace rt593::cli
