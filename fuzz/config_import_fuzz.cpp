// A configuration document of any content through the real import: the YAML reader, the
// settings through the window's rules, the cells. A refused document leaves the table as
// it was; an accepted one gives a table that opens, and whose own document gives it back.
// Read whole and read as a partial document: a text taken whole is taken as a partial one
// too, and the same; one taken whole has its closing line.
#include "config/config_export.h"
#include "config/config_import.h"
#include "config/yaml/config_yaml.h"
#include "fuzz_support.h"
#include "table/model_text.h"

#include <string_view>

using namespace rt593;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text{reinterpret_cast<const char*>(data), size};
    const config::ParsedDocument parsed = config::read_yaml(text);
    const config::ParsedDocument partial = config::read_yaml(text, config::Completeness::Partial);
    fuzz::require(!parsed.doc || (partial.doc && parsed.doc->closed),
                  "a whole document was refused as a partial one, or taken without its closing line");
    fuzz::require(parsed.doc || !partial.doc || !partial.doc->closed,
                  "a document with its closing line was taken as a partial one only");
    if (!parsed.doc) {
        fuzz::require(!parsed.error.message.empty(), "a text that is no document gave no reason");
        return 0;
    }
    static const PagerTable base = config::default_base();
    const config::ImportResult r = config::import_document(*parsed.doc, base);
    if (!r.ok()) {
        fuzz::require(r.table == base, "a refused import changed the table");
        fuzz::require(!r.refusal->message.empty(), "a refused import gave no reason");
        return 0;
    }
    fuzz::require(has_model_code(r.table), "an imported table would not open");
    const auto again = config::read_yaml(config::write_yaml(config::export_document(r.table, {.with_passwords = true})));
    fuzz::require(again.doc.has_value(), "an exported document does not read back");
    const config::ImportResult back = config::import_document(*again.doc, base);
    fuzz::require(back.ok() && back.table == r.table, "the imported table does not go round its own document");
    return 0;
}
