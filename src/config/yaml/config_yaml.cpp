#include "config/yaml/config_yaml.h"

#include "config/cell_text.h"

#include <yaml-cpp/yaml.h>

#include <charconv>

namespace rt593::config {

namespace {

constexpr const char* header =
    "RT593 pager configuration, written by rt593-cli export or the window's File > Export.\n"
    "The settings stand page by page under the keys rt593-cli set takes; \"~\" means the\n"
    "table shows nothing there (or nothing the window would take back). \"cells\" holds the\n"
    "cells no setting shows, as hexadecimal bytes from the address on (\"FF*16\" is 16 bytes\n"
    "of FF); \"exact\" the bits the settings do not give back (\"0x03E/F0: 20 for 40\": bits\n"
    "F0 of cell 0x03E are 20 where the settings give 40). An import applies the settings\n"
    "that differ from the table it starts from.";

void emit_runs(YAML::Emitter& out, const char* key, const std::vector<CellRun>& runs)
{
    if (runs.empty())
        return;
    out << YAML::Key << key << YAML::Value << YAML::BeginMap;
    for (const CellRun& r : runs)
        out << YAML::Key << cell_key(r.address, r.mask) << YAML::Value << run_text(r);
    out << YAML::EndMap;
}

constexpr std::size_t largest_text = 4u << 20;
constexpr std::size_t deepest_indent = 64;
constexpr int deepest_nesting = 16;

int line_of(const YAML::Node& n) { return n.Mark().line >= 0 ? n.Mark().line + 1 : 0; }

ParsedDocument fail(std::string key, int line, std::string message)
{
    ParsedDocument p;
    p.error = Refusal{std::move(key), line, std::move(message)};
    return p;
}

}  // namespace

std::string write_yaml(const Document& doc)
{
    YAML::Emitter out;
    out << YAML::Comment(header) << YAML::Newline;
    out << YAML::BeginMap;
    out << YAML::Key << version_key << YAML::Value << doc.version;
    if (!doc.model.empty())
        out << YAML::Key << model_key << YAML::Value << doc.model;
    for (const Section& s : doc.sections) {
        out << YAML::Key << s.name << YAML::Value << YAML::BeginMap;
        for (const Entry& e : s.entries) {
            out << YAML::Key << e.key << YAML::Value;
            if (e.value)
                out << *e.value;
            else
                out << YAML::Null;
        }
        out << YAML::EndMap;
    }
    emit_runs(out, cells_key, doc.cells);
    emit_runs(out, exact_key, doc.exact);
    out << YAML::EndMap;
    return std::string(out.c_str()) + "\n";
}

ParsedDocument read_yaml(std::string_view text)
{
    // The parser descends once per level of nesting: a document from elsewhere that nests
    // deeper than any configuration could exhausts the stack. A configuration nests two
    // levels; these limits leave room for comments and odd layouts.
    if (text.size() > largest_text)
        return fail("(text)", 0, "the text is larger than any configuration document");
    int text_line = 1, depth = 0;
    std::size_t indent = 0;
    bool at_start = true;
    for (const char c : text) {
        if (c == '\n') {
            ++text_line;
            indent = 0;
            at_start = true;
            continue;
        }
        if (at_start && c == ' ' && ++indent > deepest_indent)
            return fail("(text)", text_line, "the text is indented deeper than a configuration document is");
        at_start = at_start && c == ' ';
        depth += c == '[' || c == '{' ? 1 : c == ']' || c == '}' ? -1 : 0;
        if (depth > deepest_nesting)
            return fail("(text)", text_line, "the text nests deeper than a configuration document does");
    }

    YAML::Node root;
    try {
        root = YAML::Load(std::string(text));
    } catch (const YAML::Exception& e) {
        return fail("(text)", e.mark.line >= 0 ? e.mark.line + 1 : 0, "not YAML: " + e.msg);
    }
    if (!root.IsMap())
        return fail("(text)", line_of(root), "the document is a mapping of sections, starting with " + std::string(version_key));

    Document doc;
    bool versioned = false;
    try {
        for (const auto& top : root) {
            const std::string key = top.first.Scalar();
            const int line = line_of(top.first);
            const YAML::Node& value = top.second;
            if (key == version_key) {
                int v = 0;
                const std::string& s = value.Scalar();
                const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
                if (!value.IsScalar() || ec != std::errc() || end != s.data() + s.size())
                    return fail(key, line, "the version is a whole number");
                doc.version = v;
                doc.version_line = line;
                versioned = true;
                continue;
            }
            if (key == model_key) {
                if (value.IsScalar())
                    doc.model = value.Scalar();
                continue;
            }
            const bool cells = key == cells_key, exact = key == exact_key;
            if (!value.IsMap() && !value.IsNull())
                return fail(key, line, "a section holds KEY: VALUE lines");
            if (cells || exact) {
                (cells ? doc.cells_line : doc.exact_line) = line;
                for (const auto& item : value) {
                    const std::string cell = item.first.Scalar();
                    if (!item.second.IsScalar())
                        return fail(cell, line_of(item.first), "cells are given as hexadecimal bytes");
                    std::string why;
                    auto run = parse_cells(cell, item.second.Scalar(), why);
                    if (!run)
                        return fail(cell, line_of(item.first), why);
                    run->line = line_of(item.first);
                    (cells ? doc.cells : doc.exact).push_back(std::move(*run));
                }
                continue;
            }
            Section section;
            section.name = key;
            section.line = line;
            for (const auto& item : value) {
                Entry e;
                e.key = item.first.Scalar();
                e.line = line_of(item.first);
                if (item.second.IsScalar())
                    e.value = item.second.Scalar();
                else if (!item.second.IsNull())
                    return fail(e.key, e.line, "a setting's value is one line of text");
                section.entries.push_back(std::move(e));
            }
            doc.sections.push_back(std::move(section));
        }
    } catch (const YAML::Exception& e) {
        return fail("(text)", e.mark.line >= 0 ? e.mark.line + 1 : 0, e.msg);
    }
    if (!versioned)
        return fail(version_key, 0, "the document has no " + std::string(version_key) + " version; this program writes "
                                        + std::to_string(format_version));
    ParsedDocument p;
    p.doc = std::move(doc);
    return p;
}

}  // namespace rt593::config
