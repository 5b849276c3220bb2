// The configuration document as YAML text: comments are allowed, one setting stands on one
// line (a `diff` of two documents names the settings that differ), and every key's line is
// known for the messages of an import. Every value is read as text: `on`, `0001234` and
// `~` (no value) mean what the document's settings say, not YAML's booleans and numbers.
#pragma once

#include "config/config_document.h"
#include "config/config_import.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rt593::config {

// No configuration comes near this; a reader refuses a larger file before reading it.
inline constexpr std::size_t largest_document = 4u << 20;

std::string write_yaml(const Document& doc);

struct ParsedDocument {
    std::optional<Document> doc;
    Refusal error;  // when there is no document: what is wrong, and where
};

// A document must end with its closing line unless `Completeness::Partial` says that one
// with only some settings is meant (the import then keeps the rest of its starting table).
enum class Completeness { Whole, Partial };

// One document per text: a second one after "---", a section given twice or anything
// after the closing line is refused with its key and line.
ParsedDocument read_yaml(std::string_view text, Completeness completeness = Completeness::Whole);

}  // namespace rt593::config
