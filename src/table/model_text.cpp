/*
 * Checks the model text from a pager or table file against the model code, and builds the captions
 * that name the model and the programmer's version. check_model_text runs its tests in a fixed
 * order, and the first test that fails decides the verdict.
 */
#include "table/model_text.h"

#include "table/memory_map.h"

#include <algorithm>

namespace rt593 {

namespace {

bool printable_byte(std::uint8_t b) { return b >= 32 && b <= 127; }

// Reading past the end of `text` counts as not a digit, so a short text fails the version test
// instead of being indexed out of range.
bool digit(std::span<const std::uint8_t> text, std::size_t i)
{
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

// " RT593 V1.09": the model code with the programmer's version.
std::string versioned_model() { return " " + std::string(model_code) + " V" + std::string(program_version); }

}  // namespace

bool has_model_code(const PagerTable& t)
{
    return t.text_at(mem::model_text.at, static_cast<int>(file_model_code.size())) == file_model_code;
}

ModelVerdict check_model_text(std::span<const std::uint8_t> text, bool test_version)
{
    // An empty span passes this test and then fails the length test below as WrongModel.
    if (!std::all_of(text.begin(), text.end(), printable_byte))
        return ModelVerdict::Empty;
    if (text.size() < model_code.size() || !std::equal(model_code.begin(), model_code.end(), text.begin()))
        return ModelVerdict::WrongModel;
    if (test_version && !(digit(text, 7) && digit(text, 8) && digit(text, 10) && digit(text, 11)))
        return ModelVerdict::BadVersion;
    return ModelVerdict::Accepted;
}

std::string window_caption(std::string_view interface_kind)
{
    return "Norvale " + std::string(interface_kind) + versioned_model();
}

std::string about_title(std::string_view interface_kind)
{
    // The title keeps only the leading space and the model code of the versioned text.
    return versioned_model().substr(0, 1 + model_code.size()) + "(" + std::string(interface_kind)
           + ") Pager Programmer";
}

std::string about_version() { return "Version " + std::string(program_version) + "(" + std::string(program_date) + ")"; }

}  // namespace rt593
