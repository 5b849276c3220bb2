/*
 * Writes configuration documents as YAML and reads them back into a Document, using yaml-cpp.
 * write_yaml emits a header comment and then one mapping: the version, the model if known, each
 * section's entries, the cell runs and a closing end line. read_yaml first guards the text's size,
 * leading spaces and bracket depth, then loads it and refuses any text after the first document.
 * It then walks the top-level keys, catching duplicates, keys after the closing line, a bad
 * version and bad cell runs, and records each entry's line for later messages. Every fault comes
 * back as a Refusal of key, line (from 1, 0 when unknown) and message, and fault_line re-scans the
 * raw text to place syntax errors where they stand.
 */
#include "config/yaml/config_yaml.h"

#include "config/cell_text.h"
#include "config/config_complete.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <sstream>
#include <map>
#include <vector>

namespace rt593::config {

namespace {

// The header is written as a YAML comment above the mapping, so a reader of the document skips it.
constexpr const char* header =
    "RT593 pager configuration, written by rt593-cli export or the window's File > Export.\n"
    "The settings stand page by page under the keys rt593-cli set takes; \"~\" means the\n"
    "table shows nothing there (or nothing the window would take back). \"cells\" holds the\n"
    "cells no setting shows, as hexadecimal bytes from the address on (\"FF*16\" is 16 bytes\n"
    "of FF); \"exact\" the bits the settings do not give back (\"0x03E/F0: 20 for 40\": bits\n"
    "F0 of cell 0x03E are 20 where the settings give 40). An import applies the settings\n"
    "that differ from the table it starts from. The last line, \"end\", shows that the\n"
    "document is whole: a copy cut short lacks it and is not imported.";

// No key is written for an empty list of runs, so a document without leftover cells has no such
// section at all.
void emit_runs(YAML::Emitter& out, const char* key, const std::vector<CellRun>& runs)
{
    if (runs.empty())
        return;
    out << YAML::Key << key << YAML::Value << YAML::BeginMap;
    for (const CellRun& r : runs)
        out << YAML::Key << cell_key(r.address, r.mask) << YAML::Value << run_text(r);
    out << YAML::EndMap;
}

// These are the limits read_yaml checks before parsing: leading spaces on one line, and "[" or "{"
// open at once.
constexpr std::size_t deepest_indent = 64;
constexpr int deepest_nesting = 16;

// yaml-cpp counts lines from 0, while messages count from 1; a mark without a line gives 0.
int line_of(const YAML::Node& n) { return n.Mark().line >= 0 ? n.Mark().line + 1 : 0; }

ParsedDocument fail(std::string key, int line, std::string message)
{
    ParsedDocument p;
    p.error = Refusal{std::move(key), line, std::move(message)};
    return p;
}

// The line a syntax error stands on. The parser notices some faults only at the token
// after them: a "[" or "{" that is never closed at the next line's key (or the end of the
// text), a key without its ":" at the ":" of the line below, which it reads as the rest of
// that key. Those are given back the line of the fault itself.
int fault_line(std::string_view text, const YAML::Mark& mark, const std::string& message)
{
    if (mark.line < 0)
        return 0;
    const int noticed = mark.line + 1;
    // Only the text up to the position where the parser stopped is scanned.
    const std::size_t upto = std::min(text.size(), static_cast<std::size_t>(std::max(mark.pos, 0)));
    if (message == YAML::ErrorMsg::END_OF_SEQ_FLOW || message == YAML::ErrorMsg::END_OF_MAP_FLOW) {
        std::vector<int> open;  // lines of the brackets not yet closed
        int line = 1;
        char quote = 0;
        bool comment = false;
        char before = '\n';  // the last character that is not a blank
        for (std::size_t i = 0; i < upto; ++i) {
            const char c = text[i];
            if (c == '\n') {
                ++line;
                comment = false;
                before = '\n';
                // A line end inside quotes keeps the quote open, so a quoted value may run across
                // lines.
                if (quote == 0)
                    continue;
            }
            if (comment)
                continue;
            if (quote != 0) {
                // A backslash inside double quotes skips the next character, so \" does not close
                // the quote; single quotes have no escape here.
                if (c == '\\' && quote == '"')
                    ++i;
                else if (c == quote)
                    quote = 0;
                continue;
            }
            // A quote opens only after ":", "[", "{", ",", "-" or at a line start, so the
            // apostrophe in a plain word such as don't does not start one.
            if ((c == '"' || c == '\'') && std::string_view(":[{,-\n").find(before) != std::string_view::npos)
                quote = c;
            else if (c == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t' || text[i - 1] == '\n'))
                comment = true;
            else if (c == '[' || c == '{')
                open.push_back(line);
            else if ((c == ']' || c == '}') && !open.empty())
                open.pop_back();
            if (c != ' ' && c != '\t')
                before = c;
        }
        // With every bracket closed, the line the parser noticed stands.
        return open.empty() ? noticed : open.back();
    }
    if (message == YAML::ErrorMsg::MAP_VALUE) {
        // The line above, skipping blank lines and comments.
        std::vector<std::string_view> lines;
        // The text is split into lines, stopping at the noticed line or past the parser's
        // position.
        for (std::size_t at = 0; at <= upto && lines.size() < static_cast<std::size_t>(noticed);) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            lines.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        for (int l = noticed - 1; l >= 1 && l <= static_cast<int>(lines.size()); --l) {
            const std::string_view above = lines[static_cast<std::size_t>(l - 1)];
            const auto first = above.find_first_not_of(" \t\r");
            if (first == std::string_view::npos || above[first] == '#')
                continue;
            return above.find(':') == std::string_view::npos ? l : noticed;
        }
    }
    return noticed;
}

// Lines of the text, the last one counted even without its line end.
int line_count(std::string_view text)
{
    const auto ends = std::count(text.begin(), text.end(), '\n');
    // "a\nb" gives 2, "a\nb\n" also gives 2, and empty text gives 0.
    return static_cast<int>(ends) + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

// Where the second document of a text begins: its "---" line after the first content.
int second_document_line(std::string_view text)
{
    int line = 0;
    bool content = false;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view l = text.substr(at, end - at);
        ++line;
        // A marker line is "---" alone or followed by a space, tab or carriage return; "----" or
        // "---x" is not a marker.
        if (l.starts_with("---") && (l.size() == 3 || l[3] == ' ' || l[3] == '\t' || l[3] == '\r')) {
            // A "---" before any content opens the first document and is passed over.
            if (content)
                return line;
        } else if (!l.empty() && l.front() != '#' && l.find_first_not_of(" \t\r") != std::string_view::npos) {
            content = true;
        }
        at = end + 1;
    }
    // A text without a second marker gives 0.
    return 0;
}

// Takes note of where a document starts, and nothing else.
class DocumentStarts final : public YAML::EventHandler {
public:
    void OnDocumentStart(const YAML::Mark& mark) override { start = mark; }
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
    void OnAlias(const YAML::Mark&, YAML::anchor_t) override {}
    void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t, const std::string&) override {}
    void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override {}
    void OnSequenceEnd() override {}
    void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override {}
    void OnMapEnd() override {}
    // This stays the null mark, whose line is negative, until a document start is seen.
    YAML::Mark start = YAML::Mark::null_mark();
};

// The refusal of whatever follows the first document of the text. The parser is asked for
// one document more, never looped over: on text it cannot go on with it hands out empty
// documents without end.
std::optional<ParsedDocument> text_after_first_document(std::string_view text)
{
    std::istringstream in{std::string(text)};
    YAML::Parser parser(in);
    DocumentStarts first, second;
    try {
        // HandleNextDocument returns false when no document is left, so a text holding one
        // document gives nothing.
        if (!parser.HandleNextDocument(first) || !parser.HandleNextDocument(second))
            return std::nullopt;
    } catch (const YAML::Exception& e) {
        // A syntax fault past the first document is placed by fault_line like any other.
        return fail("(text)", fault_line(text, e.mark, e.msg), "not YAML after the document: " + e.msg);
    }
    // An explicit "---" found by the scan is pointed at; otherwise the parser's start of the
    // second document is reported.
    if (const int line = second_document_line(text); line > 0)
        return fail("---", line, "a second document begins here; a file holds one configuration");
    return fail("(text)", second.start.line >= 0 ? second.start.line + 1 : 0,
                "the document ends before this line, which is not read; a file holds one configuration");
}

}  // namespace

std::string write_yaml(const Document& doc)
{
    YAML::Emitter out;
    out << YAML::Comment(header) << YAML::Newline;
    out << YAML::BeginMap;
    // The version comes first, then the model only when it is known.
    out << YAML::Key << version_key << YAML::Value << doc.version;
    if (!doc.model.empty())
        out << YAML::Key << model_key << YAML::Value << doc.model;
    for (const Section& s : doc.sections) {
        out << YAML::Key << s.name << YAML::Value << YAML::BeginMap;
        for (const Entry& e : s.entries) {
            out << YAML::Key << e.key << YAML::Value;
            // An entry without a value is written as YAML null, "~".
            if (e.value)
                out << *e.value;
            else
                out << YAML::Null;
        }
        out << YAML::EndMap;
    }
    emit_runs(out, cells_key, doc.cells);
    emit_runs(out, exact_key, doc.exact);
    // The closing key and value come last, after the cell runs; read_yaml uses them to tell a
    // whole document from a cut one.
    out << YAML::Key << end_key << YAML::Value << end_value;
    out << YAML::EndMap;
    // A line end is appended so the text ends with one.
    return std::string(out.c_str()) + "\n";
}

ParsedDocument read_yaml(std::string_view text, Completeness completeness)
{
    // The parser descends once per level of nesting: a document from elsewhere that nests
    // deeper than any configuration could exhausts the stack. A configuration nests two
    // levels; these limits leave room for comments and odd layouts.
    if (text.size() > largest_document)
        return fail("(text)", 0, "the text is larger than any configuration document");
    int text_line = 1, depth = 0;
    std::size_t indent = 0;
    bool at_start = true;
    // Before parsing, each line's leading spaces are counted, and every "[" or "{" raises the
    // depth while every "]" or "}" lowers it, wherever they stand. A 65th leading space or a 17th
    // open bracket is refused at the line it stands on.
    for (const char c : text) {
        if (c == '\n') {
            ++text_line;
            indent = 0;
            at_start = true;
            continue;
        }
        if (at_start && c == ' ' && ++indent > deepest_indent)
            return fail("(text)", text_line, "the text is indented deeper than a configuration document is");
        // A tab or any other character ends the run of leading spaces.
        at_start = at_start && c == ' ';
        depth += c == '[' || c == '{' ? 1 : c == ']' || c == '}' ? -1 : 0;
        if (depth > deepest_nesting)
            return fail("(text)", text_line, "the text nests deeper than a configuration document does");
    }

    YAML::Node root;
    try {
        root = YAML::Load(std::string(text));
    } catch (const YAML::Exception& e) {
        return fail("(text)", fault_line(text, e.mark, e.msg), "not YAML: " + e.msg);
    }
    // The parser reads the first document and stops: a second one after "---", or text
    // where the first cannot go on, would be dropped unread with every setting in it.
    if (const auto more = text_after_first_document(text))
        return *more;
    // Any other shape, such as a plain value or a list, is refused at the line where the root
    // starts.
    if (!root.IsMap())
        return fail("(text)", line_of(root), "the document is a mapping of sections, starting with " + std::string(version_key));

    Document doc;
    bool versioned = false;
    std::map<std::string, int> first_line;
    int end_line = 0;
    try {
        for (const auto& top : root) {
            const std::string key = top.first.Scalar();
            const int line = line_of(top.first);
            const YAML::Node& value = top.second;
            // Taken once each: a second section of a name would add to or override the
            // first without a word.
            if (const auto [at, fresh] = first_line.emplace(key, line); !fresh)
                return fail(key, line, "given twice (first on line " + std::to_string(at->second)
                                           + "); a document holds each section once");
            // Any key after the closing line, even a valid section, is refused.
            if (doc.closed)
                return fail(key, line, "stands after the closing line \"" + std::string(end_key) + ": " + end_value
                                           + "\" (line " + std::to_string(end_line) + "), which ends the document");
            if (key == end_key) {
                // The closing line must hold exactly end_key and end_value.
                if (!value.IsScalar() || value.Scalar() != end_value)
                    return fail(key, line, "the closing line is \"" + std::string(end_key) + ": " + end_value + "\"");
                doc.closed = true;
                end_line = line;
                continue;
            }
            if (key == version_key) {
                int v = 0;
                const std::string& s = value.Scalar();
                // The version must be a whole decimal number with nothing after it: "1.0" parses
                // as 1 and then stops at the ".", so it is refused.
                const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
                if (!value.IsScalar() || ec != std::errc() || end != s.data() + s.size())
                    return fail(key, line, "the version is a whole number");
                doc.version = v;
                doc.version_line = line;
                versioned = true;
                continue;
            }
            if (key == model_key) {
                // A model that is not a single value is passed over without a message.
                if (value.IsScalar())
                    doc.model = value.Scalar();
                continue;
            }
            const bool cells = key == cells_key, exact = key == exact_key;
            // A section with nothing under it is taken as having no entries.
            if (!value.IsMap() && !value.IsNull())
                return fail(key, line, "a section holds KEY: VALUE lines");
            if (cells || exact) {
                (cells ? doc.cells_line : doc.exact_line) = line;
                for (const auto& item : value) {
                    const std::string cell = item.first.Scalar();
                    if (!item.second.IsScalar())
                        return fail(cell, line_of(item.first), "cells are given as hexadecimal bytes");
                    std::string why;
                    // parse_cells turns the address-and-mask key and its byte text into a run, or
                    // fills why with the reason it cannot.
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
                // A null value, "~", leaves the entry without a value, while a list or mapping
                // under a setting is refused.
                if (item.second.IsScalar())
                    e.value = item.second.Scalar();
                else if (!item.second.IsNull())
                    return fail(e.key, e.line, "a setting's value is one line of text");
                section.entries.push_back(std::move(e));
            }
            doc.sections.push_back(std::move(section));
        }
    } catch (const YAML::Exception& e) {
        // A yaml-cpp exception raised while walking the nodes is reported at its mark's line.
        return fail("(text)", e.mark.line >= 0 ? e.mark.line + 1 : 0, e.msg);
    }
    if (!versioned)
        return fail(version_key, 0, "the document has no " + std::string(version_key) + " version; this program writes "
                                        + std::to_string(format_version));
    // A document without its closing line is refused only when a whole one is asked for, and the
    // fault is placed on the text's last line.
    if (!doc.closed && completeness == Completeness::Whole)
        return fail(end_key, line_count(text), cut_short_message(doc));
    ParsedDocument p;
    p.doc = std::move(doc);
    return p;
}

}  // namespace rt593::config
