// The text quorvel-sum writes: hex, escaped names, result lines in algorithm order, failure lines.
#include "SumFormat.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(SumFormatTest, HexIsLowerCaseAndCrcKeepsEightDigits)
{
    const uint8_t bytes[] = {0x00, 0xAB, 0x0F, 0xF0};
    EXPECT_EQ(HexText(bytes, sizeof bytes), "00ab0ff0");
    EXPECT_EQ(Crc32Text(0xCBF43926), "cbf43926");
    EXPECT_EQ(Crc32Text(0x0000ABCD), "0000abcd");
    EXPECT_EQ(Crc32Text(0), "00000000");
}

TEST(SumFormatTest, NamesWithBackslashNewlineOrReturnAreEscapedBehindALeadingBackslash)
{
    struct Row
    {
        std::string name, plain, tagged;
    };
    const Row rows[] = {
        {"a b.txt", "00ff  a b.txt\n", "MD5 (a b.txt) = 00ff\n"},
        {"", "00ff  \n", "MD5 () = 00ff\n"},
        {"new\nline", "\\00ff  new\\nline\n", "\\MD5 (new\\nline) = 00ff\n"},
        {"back\\slash", "\\00ff  back\\\\slash\n", "\\MD5 (back\\\\slash) = 00ff\n"},
        {"cr\rname", "\\00ff  cr\\rname\n", "\\MD5 (cr\\rname) = 00ff\n"},
        {"\\\n\r", "\\00ff  \\\\\\n\\r\n", "\\MD5 (\\\\\\n\\r) = 00ff\n"},
        {"\xff\xfe (x)", "00ff  \xff\xfe (x)\n", "MD5 (\xff\xfe (x)) = 00ff\n"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PlainLine("00ff", row.name), row.plain) << row.name;
        EXPECT_EQ(TaggedLine("MD5", row.name, "00ff"), row.tagged) << row.name;
    }
}

TEST(SumFormatTest, ResultLinesArePlainForOneAlgorithmAndTaggedInFixedOrderForSeveral)
{
    TSumResults results;
    results[AlgorithmIndex(TAlgorithm::Crc32)].Hex = "cbf43926";
    results[AlgorithmIndex(TAlgorithm::Sha1)].Hex = "11";
    results[AlgorithmIndex(TAlgorithm::Sha512)].Hex = "22";

    TAlgorithmSet one;
    one.set(AlgorithmIndex(TAlgorithm::Sha1));
    EXPECT_EQ(ResultLines("f", one, results), "11  f\n");

    TAlgorithmSet several;
    several.set(AlgorithmIndex(TAlgorithm::Sha512));
    several.set(AlgorithmIndex(TAlgorithm::Crc32));
    several.set(AlgorithmIndex(TAlgorithm::Sha1));
    EXPECT_EQ(ResultLines("f", several, results), "CRC32 (f) = cbf43926\nSHA1 (f) = 11\nSHA512 (f) = 22\n");
}

TEST(SumFormatTest, FailureLineNamesTheFileAndTheReasonOnOneLine)
{
    EXPECT_EQ(FailureLine("missing", 2), "quorvel-sum: missing: No such file or directory\n");
    EXPECT_EQ(FailureLine("dir", 21), "quorvel-sum: dir: Is a directory\n");
    EXPECT_EQ(FailureLine("f", 65535), "quorvel-sum: f: stopped\n");
    EXPECT_EQ(FailureLine("", 22), "quorvel-sum: '': Invalid argument\n");
    EXPECT_EQ(FailureLine("a\nb", 13), "quorvel-sum: a\\nb: Permission denied\n");
}

TEST(SumFormatTest, AlgorithmNamesReadInAnyCaseAndNothingElse)
{
    EXPECT_EQ(AlgorithmOfTagAnyCase("crc32"), TAlgorithm::Crc32);
    EXPECT_EQ(AlgorithmOfTagAnyCase("Sha512"), TAlgorithm::Sha512);
    for (const char* wrong : {"", "sha", "sha-256", "sha2566", "md5 ", "crc"})
        EXPECT_FALSE(AlgorithmOfTagAnyCase(wrong).has_value()) << wrong;
}

} // namespace
} // namespace quorvel
