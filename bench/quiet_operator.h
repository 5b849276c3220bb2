// The operator of a benchmark: says nothing, answers No, keeps the last message so that a
// failed step can be named. The benchmarks check results themselves.
#pragma once

#include "link/operator.h"

#include <optional>
#include <string>
#include <string_view>

namespace rt593 {

class QuietOperator final : public Operator {
public:
    void message(std::string_view text, Icon) override { last = std::string(text); }
    bool ask_yes_no(std::string_view, Icon) override { return false; }
    std::optional<std::string> ask_password(std::string_view, std::string_view) override { return std::nullopt; }
    void progress_maximum(int) override {}
    void progress_position(int) override {}
    void progress_colour(BarColour) override {}
    void status(std::string_view) override {}
    std::string last;
};

}  // namespace rt593
