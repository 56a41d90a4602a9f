#include "core/data/KvXmlScanner.h"

#include "core/text/KvFormat.h"
#include "core/text/KvStringGlobals.h"

namespace {

using Kind = KvXmlNodeKind;

constexpr wchar_t kUnknownNode[] = L"tag";
constexpr std::wstring_view kTagNameStops = L" \t\n\r/>";
/// ELEMENT, ENTITY, ATTLIST and NOTATION.
constexpr std::wstring_view kInnerDeclarationInitials = L"EAN";

bool IsOneOf(wchar_t unit, std::wstring_view units) {
    return units.find(unit) != std::wstring_view::npos;
}

bool IsNameStart(wchar_t unit) {
    return unit > L'9' && !IsOneOf(unit, L";<=>?@[\\]^`");
}

KvXmlNodeToken Node(Kind kind) {
    KvXmlNodeToken node;
    node.kind = kind;
    return node;
}

KvXmlNodeToken Unterminated(const wchar_t* description) {
    KvXmlNodeToken node = Node(Kind::Error);
    node.unterminated = description;
    return node;
}

}  // namespace

KvString KvXmlNodeToken::DescribeError() const {
    if (unterminated)
        return KvFormat(L"%s at offset %d unterminated", unterminated, start);
    return incorrect ? KvFormat(L"Incorrect %s at offset %d", incorrect, start) : KvString();
}

bool KvXmlScanner::MatchName(std::wstring_view token, std::wstring_view path) {
    return std::ranges::equal(token, GetLeadingName(path), {}, KvStringGlobals::Fold, KvStringGlobals::Fold);
}

bool KvXmlScanner::IsNameBefore(std::wstring_view a, std::wstring_view b) {
    return std::ranges::lexicographical_compare(a, b, {}, KvStringGlobals::Fold, KvStringGlobals::Fold);
}

bool KvXmlScanner::Accept(std::wstring_view expected) {
    if (!text_.substr(position_).starts_with(expected))
        return false;
    position_ += expected.size();
    return true;
}

bool KvXmlScanner::AcceptOneOf(std::wstring_view units) {
    if (!IsOneOf(Peek(), units))
        return false;
    ++position_;
    return true;
}

std::wstring_view KvXmlScanner::ReadUpTo(std::wstring_view stops) {
    const size_t start = position_;
    position_ = std::min(text_.find_first_of(stops, start), text_.size());
    return text_.substr(start, position_ - start);
}

bool KvXmlScanner::SkipPast(std::wstring_view terminator) {
    position_ = std::min(text_.find(terminator, position_), text_.size());
    return Accept(terminator);
}

KvXmlNodeToken KvXmlScanner::ParseNode() {
    const int start = GetPosition();
    KvXmlNodeToken node = Accept(L"<") ? ScanMarkup() : ScanText();
    node.start = start;
    node.length = GetPosition() - start;
    return node;
}

KvXmlNodeToken KvXmlScanner::ScanText() {
    if (AtEnd())
        return Node(Kind::EndOfDocument);
    SkipBlanks();
    return Node(ReadUpTo(L"<").empty() ? Kind::Whitespace : Kind::Text);
}

KvXmlNodeToken KvXmlScanner::ScanMarkup() {
    if (IsNameStart(Peek()))
        return ScanStartTag();
    if (Accept(L"/"))
        return ScanEndTag();
    if (Peek() == L'?')
        return ScanThrough(L"?>", Kind::ProcessingInstruction, L"Processing instruction");
    if (Accept(L"!"))
        return ScanDeclaration();
    return ScanBadNode(L"tag name character", kUnknownNode);
}

KvXmlNodeToken KvXmlScanner::ScanStartTag() {
    KvXmlNodeToken node = Node(Kind::StartTag);
    node.name = ReadUpTo(kTagNameStops);
    for (ReadUpTo(L"\"'>"); !Accept(L">"); ReadUpTo(L"\"'>")) {
        if (AtEnd() || !SkipPast(text_.substr(position_++, 1)))
            return Unterminated(L"Element tag");
    }
    node.isEmptyElement = text_.substr(0, position_).ends_with(L"/>");
    return node;
}

KvXmlNodeToken KvXmlScanner::ScanEndTag() {
    const std::wstring_view name = ReadUpTo(kTagNameStops);
    KvXmlNodeToken node = ScanThrough(L">", Kind::EndTag, L"Element end tag");
    node.name = name;
    return node;
}

KvXmlNodeToken KvXmlScanner::ScanDeclaration() {
    if (text_.substr(position_).starts_with(L"--"))  // These two may serve for the end as well: "<!-->" is a comment.
        return ScanThrough(L"-->", Kind::Comment, L"Comment");
    if (Accept(L"-"))
        return ScanBadNode(L"comment tag", kUnknownNode);
    if (Accept(L"[C"))
        return ScanThrough(L"]]>", Kind::CData, L"CDATA Section");
    if (Accept(L"["))
        return ScanBadNode(L"tag", kUnknownNode);
    if (Accept(L"D"))
        return ScanDocumentType();
    if (AcceptOneOf(kInnerDeclarationInitials))
        return ScanThrough(L">", Kind::Error, kUnknownNode);
    return ScanBadNode(L"! tag", kUnknownNode);
}

KvXmlNodeToken KvXmlScanner::ScanDocumentType() {
    constexpr const wchar_t* kDescription = L"Doctype";
    for (ReadUpTo(L"<>"); Accept(L"<"); ReadUpTo(L"<>")) {
        if (text_.substr(position_).starts_with(L"!--"))
            SkipPast(L"-->");
        else if (Accept(L"!") && !AcceptOneOf(kInnerDeclarationInitials))
            return ScanBadNode(L"! tag", kDescription);
        else
            SkipPast(L">");
    }
    return ScanThrough(L">", Kind::DocumentType, kDescription);
}

KvXmlNodeToken KvXmlScanner::ScanThrough(std::wstring_view terminator, Kind kind, const wchar_t* description) {
    return SkipPast(terminator) ? Node(kind) : Unterminated(description);
}

KvXmlNodeToken KvXmlScanner::ScanBadNode(const wchar_t* incorrect, const wchar_t* description) {
    ReadUpTo(L"<>");
    if (AtEnd())
        return Unterminated(description);
    Accept(L">");
    KvXmlNodeToken node = Node(Kind::Error);
    node.incorrect = incorrect;
    return node;
}

std::wstring_view KvXmlScanner::NextToken() {
    SkipBlanks();
    const std::wstring_view name = ReadUpTo(L" \t\n\r<>=\\/?!");
    return name.empty() && !AtEnd() ? text_.substr(position_++, 1) : name;
}

KvXmlAttribute KvXmlScanner::FindAttrib(std::wstring_view name) {
    NextToken();
    for (SkipBlanks(); !AtEnd() && !IsOneOf(Peek(), L">/?"); SkipBlanks()) {
        const int start = GetPosition();
        const std::wstring_view token = ReadUpTo(L" \t\n\r=>/?");
        KvXmlAttribute attribute{KvXmlAttribute::Form::NameOnly, start, GetPosition()};
        SkipBlanks();
        if (Accept(L"="))
            attribute = ScanAttributeValue();
        if (MatchName(token, name))
            return attribute;
    }
    return {KvXmlAttribute::Form::Absent, GetPosition(), GetPosition()};
}

KvXmlAttribute KvXmlScanner::ScanAttributeValue() {
    SkipBlanks();
    const std::wstring_view quote = text_.substr(position_, 1);
    const bool quoted = AcceptOneOf(L"\"'");
    const int start = GetPosition();
    ReadUpTo(quoted ? quote : L" \t\n\r>");
    const int end = GetPosition();
    return {quoted && Accept(quote) ? KvXmlAttribute::Form::Quoted : KvXmlAttribute::Form::Unquoted, start, end};
}
