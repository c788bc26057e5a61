// The --help and --version texts of quorvel-sum.
#pragma once

#include <string_view>

namespace quorvel {

extern const std::string_view SumUsageText;
// Name and version, copyright and licence, in GNU's form.
extern const std::string_view SumVersionText;

} // namespace quorvel
