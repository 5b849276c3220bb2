/*
 * Names what a document without its closing line lacks, for the refusal that cut_short_message
 * builds. Only when the document has neither cells nor exact runs does missing_parts look further.
 * It takes the furthest known page reached in section_names order and names its first absent
 * written key and how many more are absent. It then names each later page that export would write,
 * then the cells. The closing line is named last in every case.
 */
#include "config/config_complete.h"

#include "config/config_settings.h"

#include <algorithm>
#include <vector>

namespace rt593::config {

namespace {

// The settings of a page that every document holds (the passwords only when asked for).
std::vector<std::string> written_keys(std::string_view section)
{
    // Secret settings are skipped because export writes them only with passwords, so their absence
    // does not show a cut.
    std::vector<std::string> keys;
    for (const Setting& s : settings())
        if (s.section == section && !s.secret)
            keys.push_back(s.key);
    return keys;
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    // {a, b, c} gives "a, b and c"; a single part stands alone.
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return text;
}

}  // namespace

std::string missing_parts(const Document& doc)
{
    std::vector<std::string> parts;
    if (doc.cells.empty() && doc.exact.empty()) {
        // The page the text stops in: the furthest one it reaches in the window's order.
        std::size_t reached = 0;
        const Section* last = nullptr;
        for (const Section& s : doc.sections) {
            const auto at = std::find(section_names.begin(), section_names.end(), s.name);
            if (at == section_names.end())
                continue;
            // Stored one above the index, so 0 means no known page was reached, and the loop below
            // then names every page.
            const auto index = static_cast<std::size_t>(at - section_names.begin()) + 1;
            if (index >= reached) {
                reached = index;
                last = &s;
            }
        }
        if (last) {
            std::vector<std::string> lacking;
            for (const std::string& key : written_keys(last->name))
                if (std::none_of(last->entries.begin(), last->entries.end(), [&](const Entry& e) { return e.key == key; }))
                    lacking.push_back(key);
            if (!lacking.empty())
                parts.push_back("the setting " + lacking.front()
                                + (lacking.size() > 1 ? " and " + std::to_string(lacking.size() - 1) + " more" : "")
                                + " of " + last->name);
        }
        // Pages whose only settings are secret are skipped, as export leaves such a page out.
        for (std::size_t i = reached; i < section_names.size(); ++i)
            if (!written_keys(section_names[i]).empty())
                parts.push_back("the section " + std::string(section_names[i]));
        parts.push_back("the " + std::string(cells_key));
    }
    parts.push_back("the closing line \"" + std::string(end_key) + ": " + end_value + "\"");
    return joined(parts);
}

std::string cut_short_message(const Document& doc)
{
    return "the document is cut short: it lacks " + missing_parts(doc)
        + ". A document with only some settings is imported on purpose with rt593-cli import --partial --base "
          "FILE.tbl";
}

}  // namespace rt593::config
