// The element tree, and reading values from it.
#include "core/data/KvXmlDoc.h"

#include <optional>
#include <utility>

#include "core/text/KvNumbers.h"

namespace {

constexpr char32_t kFirstSupplementary = 0x10000;
constexpr int kLastCodePoint = 0x10FFFF;

struct Reference {
    char32_t value;
    size_t length;
};

std::optional<Reference> ReadNumericReference(std::wstring_view text) {
    constexpr size_t kMaxDigits = 7;
    const bool isHex = text.starts_with(L"&#x");
    const size_t start = isHex ? 3 : 2;
    const size_t count = text.substr(start, kMaxDigits + 1).find(L';');
    if (count == std::wstring_view::npos)
        return {};

    const KvString digits(text.substr(start, count));
    const int value = isHex ? KvHexToInt(digits.View().starts_with(L"0x") ? digits.Mid(2) : digits) : digits.ToInt();
    if (value < 1 || value > kLastCodePoint)
        return {};
    return Reference{static_cast<char32_t>(value), start + count + 1};
}

std::optional<Reference> ReadReference(std::wstring_view text) {
    constexpr struct {
        std::wstring_view name;
        char32_t value;
    } kEntities[] = {{L"&lt;", U'<'}, {L"&amp;", U'&'}, {L"&gt;", U'>'}, {L"&apos;", U'\''}, {L"&quot;", U'"'}};

    if (text.starts_with(L"&#"))
        return ReadNumericReference(text);
    for (const auto& entity : kEntities) {
        if (text.starts_with(entity.name))
            return Reference{entity.value, entity.name.size()};
    }
    return {};
}

void AppendCodePoint(KvString& text, char32_t value) {
    constexpr char32_t kValuesPerSurrogate = 0x400;
    if (value < kFirstSupplementary) {
        text += static_cast<wchar_t>(value);
        return;
    }
    text += static_cast<wchar_t>(0xD800 + (value - kFirstSupplementary) / kValuesPerSurrogate);
    text += static_cast<wchar_t>(0xDC00 + (value - kFirstSupplementary) % kValuesPerSurrogate);
}

/// The text and the CDATA sections; blanks that stand alone between other nodes are layout.
KvString ReadMixedContent(std::wstring_view content) {
    constexpr int kCDataOpening = sizeof "<![CDATA[" - 1;
    constexpr int kCDataFrame = sizeof "<![CDATA[]]>" - 1;

    KvString data;
    KvXmlScanner scanner(content);
    for (auto node = scanner.ParseNode(); node.kind != KvXmlNodeKind::EndOfDocument; node = scanner.ParseNode()) {
        if (node.kind == KvXmlNodeKind::Text)
            data += KvXmlDoc::UnescapeText(&content[node.start], node.length);
        else if (node.kind == KvXmlNodeKind::CData && node.length > kCDataFrame)
            data.Append(&content[node.start + kCDataOpening], node.length - kCDataFrame);
    }
    return data;
}

}  // namespace

bool KvXmlDoc::IsWellFormed() const {
    const KvXmlElemRecord& document = elements_[0];
    return !(document.flags & KvXmlElemRecord::kIllFormed) && document.firstChild &&
           !elements_[document.firstChild].nextSibling;
}

bool KvXmlDoc::FindElem(const wchar_t* path) {
    const int found = FindPath(path ? path : L"");
    if (!found)
        return false;
    current_ = found;
    parent_ = elements_[found].parent;
    return true;
}

void KvXmlDoc::IntoElem() {
    if (current_)
        parent_ = std::exchange(current_, 0);
}

KvString KvXmlDoc::GetAttrib(int element, const wchar_t* name) const {
    if (!IsElement(element) || !current_ || !name)
        return {};
    const KvXmlAttribute attribute = FindAttrib(element, name);
    return UnescapeText(text_.GetString() + attribute.start, attribute.end - attribute.start);
}

KvString KvXmlDoc::GetData(int element) const {
    if (!IsElement(element) || elements_[element].firstChild)
        return {};
    const int start = elements_[element].GetContentStart();
    const int length = elements_[element].GetContentEnd() - start;
    const std::wstring_view content = text_.View().substr(start, length);
    const bool isPlain = content.find(L'<') == std::wstring_view::npos;
    return isPlain ? UnescapeText(text_.GetString() + start, length) : ReadMixedContent(content);
}

KvString KvXmlDoc::EscapeText(const wchar_t* text, uint32_t flags) {
    using namespace KvXmlEscape;
    KvString escaped(text);
    escaped.EscapeXml(kMarkup | kControls | kControlsAsQuestionMark |
                      (flags & kAttributeValue ? kQuote | kApostrophe : 0));
    return escaped;
}

KvString KvXmlDoc::UnescapeText(const wchar_t* text, int length) {
    std::wstring_view rest(text, length < 0 ? KvStringLength(text) : length);
    KvString decoded;
    for (size_t plain = rest.find(L'&'); plain != std::wstring_view::npos; plain = rest.find(L'&')) {
        decoded.Append(rest.data(), static_cast<int>(plain));
        const Reference reference = ReadReference(rest.substr(plain)).value_or(Reference{U'&', 1});
        AppendCodePoint(decoded, reference.value);
        rest.remove_prefix(plain + reference.length);
    }
    decoded.Append(rest.data(), static_cast<int>(rest.size()));
    return decoded;
}

KvXmlAttribute KvXmlDoc::FindAttrib(int element, std::wstring_view name) const {
    const KvXmlElemRecord& record = elements_[element];
    const int closingBracket = record.GetContentStart() - 1;
    return KvXmlScanner(text_.View().substr(0, closingBracket), record.start + 1).FindAttrib(name);
}

int KvXmlDoc::GetNextInDocument(int element) const {
    if (elements_[element].firstChild)
        return elements_[element].firstChild;
    while (element && !elements_[element].nextSibling)
        element = elements_[element].parent;
    return elements_[element].nextSibling;
}

void KvXmlDoc::LinkElem(int element, int parent, int after) {
    KvXmlElemRecord& record = elements_[element];
    record.parent = parent;
    int& first = elements_[parent].firstChild;
    if (!first) {
        first = record.previousSibling = element;
        return;
    }
    record.previousSibling = after ? after : elements_[first].previousSibling;
    record.nextSibling = std::exchange(elements_[record.previousSibling].nextSibling, element);
    elements_[record.nextSibling ? record.nextSibling : first].previousSibling = element;
}
