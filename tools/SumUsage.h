// The --help text of quorvel-sum.
#pragma once

#include <string_view>

namespace quorvel {

extern const std::string_view SumUsageText;

} // namespace quorvel
