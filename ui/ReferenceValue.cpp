// Making the reference value from typed text, a paste or a search of the file's folder.
#include "ReferenceValue.h"

#include "HexText.h"
#include "ReferenceDigest.h"

namespace quorvel {
namespace {

// The length of the control character (C0, DEL or C1, as UTF-8) or space at the start of text; 0 when none.
std::size_t LeadingBlank(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto first = static_cast<unsigned char>(text[0]);
    if (first <= 0x20 || first == 0x7F)
        return 1;
    if (first == 0xC2 && text.size() > 1 && static_cast<unsigned char>(text[1]) >= 0x80 &&
        static_cast<unsigned char>(text[1]) <= 0x9F)
        return 2;
    return 0;
}

std::size_t TrailingBlank(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto last = static_cast<unsigned char>(text.back());
    if (last <= 0x20 || last == 0x7F)
        return 1;
    if (text.size() > 1 && last >= 0x80 && last <= 0x9F &&
        static_cast<unsigned char>(text[text.size() - 2]) == 0xC2)
        return 2;
    return 0;
}

// The designed bare value: trimmed of spaces and control characters, inner spaces removed, a leading 0x
// dropped, then hex digits of any count; nullopt for anything else.
std::optional<std::string> BareDigits(std::string_view text)
{
    while (const std::size_t blank = LeadingBlank(text))
        text.remove_prefix(blank);
    while (const std::size_t blank = TrailingBlank(text))
        text.remove_suffix(blank);
    std::string digits;
    for (const char c : text) {
        if (c != ' ')
            digits += c;
    }
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.erase(0, 2);
    if (digits.empty())
        return std::nullopt;
    for (const char c : digits) {
        if (!IsHexDigit(c))
            return std::nullopt;
    }
    return LowerHex(digits);
}

} // namespace

TReference TypedReference(std::string_view text)
{
    TReference reference;
    for (const char c : text) {
        if (c != ' ')
            reference.Hex += c;
    }
    reference.Hex = LowerHex(reference.Hex);
    if (reference.Hex.empty())
        return reference;
    reference.Origin = TReferenceOrigin::Typed;
    reference.Algorithm = AlgorithmOfHexDigits(reference.Hex.size());
    return reference;
}

std::optional<TReference> PastedReference(std::string_view clipboardText, bool anyDigitCount)
{
    TReference reference;
    reference.Origin = TReferenceOrigin::Pasted;
    if (std::optional<TReferenceDigest> published = ParseReferenceDigest(clipboardText)) {
        reference.Hex = std::move(published->Hex);
        reference.Algorithm = published->Algorithm;
        reference.PastedName = std::move(published->Name);
        return reference;
    }
    if (!anyDigitCount)
        return std::nullopt;
    std::optional<std::string> digits = BareDigits(clipboardText);
    if (!digits)
        return std::nullopt;
    reference.Hex = std::move(*digits);
    reference.Algorithm = AlgorithmOfHexDigits(reference.Hex.size());
    return reference;
}

TReference ListReference(const TPublishedDigests& found, const TPublishedWeighing& weighing)
{
    TReference reference;
    // The signed text is the list's body again: the reference keeps only who signed and how it held.
    const auto signatureOf = [&](std::size_t list) {
        TListSignature signature = found.Lists[list].Signature;
        signature.SignedText.clear();
        return signature;
    };
    switch (weighing.Outcome) {
    case TWeighingOutcome::Reference: {
        const TPublishedLine& line = found.Lines[weighing.Reference];
        reference.Origin = TReferenceOrigin::FoundInList;
        reference.Hex = LowerHex(line.Hex);
        reference.Algorithm = line.Algorithm;
        reference.ListName = found.Lists[line.List].Name;
        reference.Line = line.Line;
        reference.Signature = signatureOf(line.List);
        reference.Needed = weighing.Needed;
        reference.ToTick = weighing.ToTick;
        break;
    }
    case TWeighingOutcome::Conflict: {
        const TPublishedLine& first = found.Lines[weighing.First];
        const TPublishedLine& second = found.Lines[weighing.Second];
        reference.Origin = TReferenceOrigin::Conflict;
        reference.ListName = found.Lists[first.List].Name;
        reference.Line = first.Line;
        reference.Signature = signatureOf(first.List);
        reference.OtherListName = found.Lists[second.List].Name;
        reference.OtherLine = second.Line;
        reference.OtherSignature = found.Lists[second.List].Signature.State;
        break;
    }
    case TWeighingOutcome::BadlySigned:
        reference.Origin = TReferenceOrigin::BadlySigned;
        reference.ListName = found.Lists[weighing.BadList].Name;
        reference.Signature = signatureOf(weighing.BadList);
        break;
    case TWeighingOutcome::TimedOut:
        reference.Origin = TReferenceOrigin::TimedOut;
        break;
    case TWeighingOutcome::NotFound:
        break;
    }
    return reference;
}

bool FromSignedList(const TReference& reference)
{
    return reference.Origin == TReferenceOrigin::FoundInList &&
           IsGoodListSignature(reference.Signature.State);
}

bool NamesOtherFile(const TReference& reference, std::string_view shownFile)
{
    if (reference.Origin != TReferenceOrigin::Pasted || !reference.PastedName || shownFile.empty())
        return false;
    const std::string_view named = *reference.PastedName;
    const std::string_view namedLast =
        named.substr(named.rfind('/') == std::string_view::npos ? 0 : named.rfind('/') + 1);
    const std::string_view shownLast =
        shownFile.substr(shownFile.rfind('/') == std::string_view::npos ? 0 : shownFile.rfind('/') + 1);
    return namedLast != shownLast;
}

} // namespace quorvel
