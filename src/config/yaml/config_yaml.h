// The configuration document as YAML text: comments are allowed, one setting stands on one
// line (a `diff` of two documents names the settings that differ), and every key's line is
// known for the messages of an import. Every value is read as text: `on`, `0001234` and
// `~` (no value) mean what the document's settings say, not YAML's booleans and numbers.
#pragma once

#include "config/config_document.h"
#include "config/config_import.h"

#include <optional>
#include <string>
#include <string_view>

namespace rt593::config {

std::string write_yaml(const Document& doc);

struct ParsedDocument {
    std::optional<Document> doc;
    Refusal error;  // when there is no document: what is wrong, and where
};

ParsedDocument read_yaml(std::string_view text);

}  // namespace rt593::config
