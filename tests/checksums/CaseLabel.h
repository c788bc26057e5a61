// The name gtest shows for a row of a case table: its Label, with every character a test name may not hold
// turned into '_'.
#pragma once

#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace quorvel::test {

template <typename TCase> std::string CaseName(const testing::TestParamInfo<TCase>& info)
{
    std::string name;
    for (const char* p = info.param.Label; *p != 0; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// A row prints as its Label, not as its bytes. Brought into a test's own namespace by
// "using test::PrintTo;", where GoogleTest finds it beside the row's type; it wins over GoogleTest's
// own template by being the more constrained.
template <typename TCase>
requires requires(const TCase& row)
{
    std::string(row.Label);
}
void PrintTo(const TCase& row, std::ostream* out)
{
    *out << row.Label;
}

} // namespace quorvel::test
