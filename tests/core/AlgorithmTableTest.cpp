// The texts that name every algorithm by hand (quorvel-sum's help, error, completion and manual page)
// against the table, so that a row added there cannot be left out of them.
#include "Algorithms.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel {
namespace {

std::string FileText(const std::string& path)
{
    std::ifstream file(path);
    EXPECT_TRUE(file.good()) << "cannot read " << path;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The names of the command line in table order, joined as the texts write a list: "a, b or c".
std::string NameList()
{
    std::string list;
    for (std::size_t i = 0; i < AlgorithmCount; ++i) {
        if (i > 0)
            list += i + 1 == AlgorithmCount ? " or " : ", ";
        list += Lower(AlgorithmTable[i].Tag);
    }
    return list;
}

// The tags in table order, as the texts give the order of output lines: "A, B, C".
std::string TagOrder()
{
    std::string list;
    for (const TAlgorithmRow& row : AlgorithmTable)
        list += (list.empty() ? "" : ", ") + std::string(row.Tag);
    return list;
}

TEST(AlgorithmTable, QuorvelSumTextsNameEveryRow)
{
    const std::string usage = FileText(QUORVEL_SOURCE_DIR "/tools/SumUsage.cpp");
    EXPECT_NE(usage.find("compute NAME: " + NameList() + ";"), std::string::npos) << NameList();
    EXPECT_NE(usage.find("in the order " + TagOrder() + "."), std::string::npos) << TagOrder();

    const std::string arguments = FileText(QUORVEL_SOURCE_DIR "/tools/SumArguments.cpp");
    EXPECT_NE(arguments.find("(choose " + NameList() + ")"), std::string::npos) << NameList();

    const std::string manual = FileText(QUORVEL_SOURCE_DIR "/docs/man/quorvel-sum.1");
    EXPECT_NE(manual.find("in the order " + TagOrder() + "."), std::string::npos) << TagOrder();
    for (const TAlgorithmRow& row : AlgorithmTable)
        EXPECT_TRUE(std::regex_search(manual, std::regex("\n\\.BR? " + Lower(row.Tag) + "( |,|\\.|\n)")))
            << row.Tag;

    const std::string completion = FileText(QUORVEL_SOURCE_DIR "/resources/quorvel-sum.bash-completion");
    std::smatch words;
    ASSERT_TRUE(
        std::regex_search(completion, words, std::regex("--algorithm\\)\\s*\n[^\n]*compgen -W '([^']*)'")));
    std::string expected;
    for (const TAlgorithmRow& row : AlgorithmTable)
        expected += (expected.empty() ? "" : " ") + Lower(row.Tag);
    EXPECT_EQ(words[1].str(), expected);
}

// What the checksum lists and pasted references rely on: tags and their aliases name one row each, and
// a bare hex string's length names at most one.
TEST(AlgorithmTable, TagsAliasesAndLengthsNameOneRowEach)
{
    for (const TAlgorithmRow& row : AlgorithmTable) {
        SCOPED_TRACE(std::string(row.Tag));
        EXPECT_EQ(AlgorithmOfTag(row.Tag), row.Id);
        EXPECT_EQ(AlgorithmOfListTag(row.Tag), row.Id);
        EXPECT_EQ(AlgorithmOfTagAnyCase(Lower(row.Tag)), row.Id);
        EXPECT_EQ(AlgorithmOfHexDigits(row.HexDigits()), row.Id);
        for (const std::string_view alias : row.TagAliases)
            if (!alias.empty()) {
                EXPECT_EQ(AlgorithmOfListTag(alias), row.Id) << alias;
                EXPECT_FALSE(AlgorithmOfTag(alias).has_value()) << alias;
            }
    }
    for (const char* unknown : {"", "SHA2", "sha256", "SHA-384", "SHA3-256", "BLAKE2b"})
        EXPECT_FALSE(AlgorithmOfListTag(unknown).has_value()) << unknown;
    EXPECT_FALSE(AlgorithmOfHexDigits(0).has_value());
    EXPECT_FALSE(AlgorithmOfHexDigits(96).has_value()); // SHA-384's length is none of ours
}

} // namespace
} // namespace quorvel
