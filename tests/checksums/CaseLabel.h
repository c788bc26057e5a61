// The name gtest shows for a row of a case table: its Label, with every character a test name may not hold
// turned into '_'.
#pragma once

#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace quorvel::test {

template <typename TCase> std::string CaseName(const testing::TestParamInfo<TCase>& info)
{
    std::string name;
    for (const char* p = info.param.Label; *p != 0; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

} // namespace quorvel::test
