// Readable names for parameterised tests, so that `ctest -R` can pick one case.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace rt593::test {

// What gtest accepts in a name: letters, digits and '_'; anything else becomes '_'.
inline std::string param_name(std::string_view text)
{
    std::string out(text);
    for (char& ch : out) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return out.empty() ? std::string("empty") : out;
}

// Name generator for parameter types with a `name` member.
struct ByName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const
    {
        return param_name(info.param.name);
    }
};

}  // namespace rt593::test
