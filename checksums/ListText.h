// The small text steps every reader of list and digest text shares: the byte-order mark and blanks.
#pragma once

#include <string_view>

namespace quorvel {

inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// What separates fields of a line and may trail it.
inline constexpr std::string_view Blanks = " \t";

inline bool IsBlank(char c)
{
    return Blanks.find(c) != std::string_view::npos;
}

// The text without the UTF-8 byte-order mark some editors put at the start of a file.
inline std::string_view WithoutByteOrderMark(std::string_view text)
{
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    return text;
}

// The text without any of chars at its start.
inline std::string_view TrimStart(std::string_view text, std::string_view chars)
{
    const size_t start = text.find_first_not_of(chars);
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// The text without any of chars at its end.
inline std::string_view TrimEnd(std::string_view text, std::string_view chars)
{
    const size_t last = text.find_last_not_of(chars);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

} // namespace quorvel
