// The reference value: typed digits, every kind of paste, a list's find, and the pasted line's file name.
#include "ReferenceValue.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

const std::string Abc256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::string AbcMd5 = "900150983cd24fb0d6963f7d28e17f72";

TEST(ReferenceValueTest, TypedDigitsKnowTheirAlgorithmOnlyByTheirCount)
{
    struct Case
    {
        std::string text;
        TReferenceOrigin origin;
        std::string hex;
        std::optional<TAlgorithm> algorithm;
    };
    const Case cases[] = {
        {"", TReferenceOrigin::None, "", std::nullopt},
        {"   ", TReferenceOrigin::None, "", std::nullopt},
        {"352441C2", TReferenceOrigin::Typed, "352441c2", TAlgorithm::Crc32},
        {" 3524 41c2 ", TReferenceOrigin::Typed, "352441c2", TAlgorithm::Crc32},
        {"352441c", TReferenceOrigin::Typed, "352441c", std::nullopt},
        {AbcMd5, TReferenceOrigin::Typed, AbcMd5, TAlgorithm::Md5},
        {Abc256, TReferenceOrigin::Typed, Abc256, TAlgorithm::Sha256},
        {Abc256 + "0", TReferenceOrigin::Typed, Abc256 + "0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE('"' + c.text + '"');
        const TReference reference = TypedReference(c.text);
        EXPECT_EQ(reference.Origin, c.origin);
        EXPECT_EQ(reference.Hex, c.hex);
        EXPECT_EQ(reference.Algorithm, c.algorithm);
        EXPECT_FALSE(reference.PastedName.has_value());
    }
}

TEST(ReferenceValueTest, PasteTakesPublishedFormsAndTheBareValue)
{
    struct Case
    {
        std::string clipboard;
        bool anyDigitCount;             // the paste button; the field's own paste takes published forms only
        std::optional<std::string> hex; // nullopt: refused
        std::optional<TAlgorithm> algorithm;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {Abc256 + "  abc.iso\n", false, Abc256, TAlgorithm::Sha256, "abc.iso"},
        {Abc256 + " *deadbeef.bin\r\n", true, Abc256, TAlgorithm::Sha256, "deadbeef.bin"},
        {"MD5 (abc.iso) = 900150983CD24FB0D6963F7D28E17F72", false, AbcMd5, TAlgorithm::Md5, "abc.iso"},
        {"0XDEADBEEF\r\n", false, "deadbeef", TAlgorithm::Crc32, std::nullopt},
        {"  \t0xab cd ef 01\n", true, "abcdef01", TAlgorithm::Crc32, std::nullopt},
        {"BA:78:16:BF:8F:01:CF:EA:41:41:40:DE:5D:AE:22:23:B0:03:61:A3:96:17:7A:9C:B4:10:FF:61:F2:00:15:AD",
         false, Abc256, TAlgorithm::Sha256, std::nullopt},
        {"sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=", false, Abc256, TAlgorithm::Sha256,
         std::nullopt},
        // The designed bare value: any count of digits, spaces and control characters around dropped.
        {std::string("\x01\x1f d41d8cd9 8f00b204 \x7f"), true, "d41d8cd98f00b204", std::nullopt,
         std::nullopt},
        {std::string(1, '\0') + "352441c2" + std::string(2, '\0'), true, "352441c2", TAlgorithm::Crc32,
         std::nullopt},
        {"\xC2\x85"
         "352441c2\xC2\x9F",
         true, "352441c2", TAlgorithm::Crc32, std::nullopt},
        {"ab  cd", true, "abcd", std::nullopt, std::nullopt},
        {"ab  cd", false, std::nullopt, std::nullopt, std::nullopt},
        {"ab\tcd", true, std::nullopt, std::nullopt, std::nullopt},
        {"ab\r\ncd", true, std::nullopt, std::nullopt, std::nullopt},
        {std::string("3524\0"
                     "41c2",
                     9),
         true, std::nullopt, std::nullopt, std::nullopt},
        {"MD5: d41d8cd9", true, std::nullopt, std::nullopt, std::nullopt},
        {"0x", true, std::nullopt, std::nullopt, std::nullopt},
        {"0x0x12", true, std::nullopt, std::nullopt, std::nullopt},
        {" \r\n\t", true, std::nullopt, std::nullopt, std::nullopt},
        {"", true, std::nullopt, std::nullopt, std::nullopt},
        {"\xC2\xA0"
         "352441c2",
         true, std::nullopt, std::nullopt, std::nullopt}, // a no-break space is no blank
        {"\xEF\xBC\x93\xEF\xBC\x95", true, std::nullopt, std::nullopt, std::nullopt}, // full-width digits
        {"hello world", true, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.clipboard << "\" any count " << c.anyDigitCount);
        const std::optional<TReference> reference = PastedReference(c.clipboard, c.anyDigitCount);
        ASSERT_EQ(reference.has_value(), c.hex.has_value());
        if (!reference)
            continue;
        EXPECT_EQ(reference->Origin, TReferenceOrigin::Pasted);
        EXPECT_EQ(reference->Hex, *c.hex);
        EXPECT_EQ(reference->Algorithm, c.algorithm);
        EXPECT_EQ(reference->PastedName, c.name);
    }
}

TEST(ReferenceValueTest, ListFindKeepsItsAlgorithmAndPlace)
{
    TPublishedDigest found;
    found.Outcome = TPublishedDigestOutcome::Found;
    found.Algorithm = TAlgorithm::Md5;
    found.Hex = "900150983CD24FB0D6963F7D28E17F72";
    found.ListName = "MD5SUMS";
    found.Line = 3;
    TReference reference = ListReference(found);
    EXPECT_EQ(reference.Origin, TReferenceOrigin::FoundInList);
    EXPECT_EQ(reference.Hex, AbcMd5);
    EXPECT_EQ(reference.Algorithm, TAlgorithm::Md5);
    EXPECT_EQ(reference.ListName, "MD5SUMS");
    EXPECT_EQ(reference.Line, 3u);

    found.Outcome = TPublishedDigestOutcome::Conflict;
    found.OtherLine = 7;
    reference = ListReference(found);
    EXPECT_EQ(reference.Origin, TReferenceOrigin::Conflict);
    EXPECT_TRUE(reference.Hex.empty());
    EXPECT_FALSE(reference.Algorithm.has_value());
    EXPECT_EQ(reference.ListName, "MD5SUMS");
    EXPECT_EQ(reference.Line, 3u);
    EXPECT_EQ(reference.OtherLine, 7u);

    for (const auto outcome : {TPublishedDigestOutcome::NotFound, TPublishedDigestOutcome::TimedOut}) {
        found.Outcome = outcome;
        EXPECT_EQ(ListReference(found).Origin, TReferenceOrigin::None);
        EXPECT_TRUE(ListReference(found).ListName.empty());
    }
}

TEST(ReferenceValueTest, PastedLineNamingAnotherFile)
{
    struct Case
    {
        std::optional<std::string> name;
        const char* shown;
        bool other;
    };
    const Case cases[] = {
        {std::nullopt, "/home/me/abc.iso", false},                             // a bare digest names nothing
        {"abc.iso", "/home/me/abc.iso", false},        {"abc.iso", "", false}, // no file on display
        {"./dist/abc.iso", "/home/me/abc.iso", false}, {"abc.iso.sig", "/home/me/abc.iso", true},
        {"ABC.iso", "/home/me/abc.iso", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.value_or("(none)") + " shown " + c.shown);
        TReference pasted = *PastedReference(Abc256, false);
        pasted.PastedName = c.name;
        EXPECT_EQ(NamesOtherFile(pasted, c.shown), c.other);
    }
    // Only a paste names a file: a list's find is about the file it was found for.
    TReference typed = TypedReference(Abc256);
    typed.PastedName = "other.iso";
    EXPECT_FALSE(NamesOtherFile(typed, "/home/me/abc.iso"));
}

} // namespace
} // namespace quorvel
