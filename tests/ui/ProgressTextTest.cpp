// Progress text: the share read, the byte units and the time left, in the size line's number style.
#include "ProgressText.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace quorvel {
namespace {

const TSizeFormat French{QStringLiteral(" "), QStringLiteral(",")};

TEST(ProgressTextTest, KnownLengthShowsPercentSpeedAndTimeLeft)
{
    struct Case
    {
        uint64_t read;
        int64_t total;
        double seconds;
        const char* expected;
    };
    const Case cases[] = {
        {1'300'000'000, 3'095'238'095, 1.0, "42 % — 1,3 Go/s — encore 2 s"},
        {420'000'000, 1'000'000'000, 2.0, "42 % — 210 Mo/s — encore 3 s"},
        {50'000, 1'000'000'000, 1.0, "0 % — 50,0 Ko/s — encore 5 h 33 min"},
        {999, 1000, 1.0, "99 % — 999 o/s — encore 1 s"},
        {1000, 1000, 1.0, "100 % — 1,0 Ko/s — encore 0 s"},
        {30'000'000, 100'000'000, 1.0, "30 % — 30,0 Mo/s — encore 3 s"},
        {1'000'000, 126'000'000, 1.0, "0 % — 1,0 Mo/s — encore 2 min 05 s"},
        {0, 1000, 0.5, "0 % — 0 o/s — encore ?"},
        // A file that grew while it was read never shows more than all of it.
        {2000, 1000, 1.0, "100 % — 2,0 Ko/s — encore 0 s"},
    };
    for (const Case& c : cases) {
        const TProgressSample sample{c.read, c.total, c.seconds};
        EXPECT_EQ(ProgressText(sample, French), QString::fromUtf8(c.expected)) << c.read << " of " << c.total;
    }
}

TEST(ProgressTextTest, UnknownLengthShowsBytesAndSpeedWithoutPercent)
{
    const TProgressSample sample{2'600'000'000, -1, 2.0};
    EXPECT_EQ(ProgressText(sample, French), QString::fromUtf8("2,6 Go lus — 1,3 Go/s"));
    EXPECT_LT(ProgressFraction(sample), 0);
}

TEST(ProgressTextTest, FractionFollowsTheBytesRead)
{
    EXPECT_DOUBLE_EQ(ProgressFraction({250, 1000, 1}), 0.25);
    EXPECT_DOUBLE_EQ(ProgressFraction({0, 0, 1}), 1.0);
    EXPECT_DOUBLE_EQ(ProgressFraction({5000, 1000, 1}), 1.0);
}

TEST(ProgressTextTest, DecimalSeparatorIsTheLocales)
{
    const TSizeFormat english{QStringLiteral(" "), QStringLiteral(".")};
    EXPECT_EQ(FormatProgressBytes(1'250'000, english), QStringLiteral("1.3 Mo"));
    EXPECT_EQ(FormatProgressBytes(99'960, French), QStringLiteral("100 Ko"));
    EXPECT_EQ(FormatProgressBytes(5e15, French), QStringLiteral("5000 To"));
}

} // namespace
} // namespace quorvel
