// Splicing elements and attributes into the text, and keeping the records in step.
#include <string>

#include "core/data/KvXmlDoc.h"
#include "core/text/KvFormat.h"

namespace {

constexpr wchar_t kLineBreak[] = L"\r\n";

/// Moves over blanks that are mere layout, so that a new element starts after the line break of the one before.
int SkipLayout(std::wstring_view text, int offset) {
    const KvXmlNodeToken node = KvXmlScanner(text, offset).ParseNode();
    return node.kind == KvXmlNodeKind::Whitespace ? offset + node.length : offset;
}

/// The length of the "/>" or ">" that closes a start tag.
int GetClosingLength(std::wstring_view text, const KvXmlElemRecord& record) {
    return text.substr(0, record.GetContentStart()).ends_with(L"/>") ? 2 : 1;
}

KvString MakeEndTag(std::wstring_view name) {
    return KvFormat(L"</%s>", KvString(name));
}

}  // namespace

bool KvXmlDoc::AddElem(const wchar_t* name, const wchar_t* text) {
    const KvString tagName(name);
    const KvString content = EscapeText(text);
    const KvString startTag = KvFormat(content.IsEmpty() ? L"<%s/>" : L"<%s>", tagName);
    const KvString endTag = content.IsEmpty() ? KvString() : MakeEndTag(tagName.View());
    if (startTag.GetLength() > KvXmlElemRecord::kMaxStartTagLength ||
        endTag.GetLength() > KvXmlElemRecord::kMaxEndTagLength)
        return false;

    const KvString node = startTag + content + endTag;
    const int oldLength = text_.GetLength();
    KvXmlElemRecord record{.start = InsertNode(node + kLineBreak), .length = node.GetLength()};
    if (record.start < 0)
        return false;
    record.SetTagLengths(startTag.GetLength(), endTag.GetLength());

    const int element = elements_.Add(record);
    LinkElem(element, parent_, current_);
    AdjustPositions(element, text_.GetLength() - oldLength);
    current_ = element;
    return true;
}

int KvXmlDoc::InsertNode(const KvString& node) {
    const KvXmlElemRecord& parent = elements_[parent_];
    if (parent_ && parent.GetEndTagLength() == 0)
        return InsertIntoLoneTag(node);

    const KvXmlElemRecord& current = elements_[current_];
    const int offset = current_ ? SkipLayout(text_.View(), current.start + current.length) : parent.GetContentEnd();
    const KvString lead = parent_ && offset == parent.GetContentStart() ? kLineBreak : L"";
    ReplaceText(offset, 0, lead + node);
    return offset + lead.GetLength();
}

int KvXmlDoc::InsertIntoLoneTag(const KvString& node) {
    KvXmlElemRecord& parent = elements_[parent_];
    const KvString endTag = MakeEndTag(KvXmlScanner(text_.View(), parent.start).ParseNode().name);
    if (endTag.GetLength() > KvXmlElemRecord::kMaxEndTagLength)
        return -1;

    const int closingLength = GetClosingLength(text_.View(), parent);
    const int offset = parent.GetContentStart() - closingLength;
    const KvString lead = KvString(L">") + kLineBreak;
    ReplaceText(offset, closingLength, lead + node + endTag);
    parent.SetTagLengths(offset + 1 - parent.start, endTag.GetLength());
    parent.flags &= ~KvXmlElemRecord::kUnended;
    return offset + lead.GetLength();
}

bool KvXmlDoc::SetAttrib(int element, const wchar_t* name, const wchar_t* value) {
    if (!IsElement(element) || !current_ || !name)
        return false;

    KvXmlElemRecord& record = elements_[element];
    auto [form, start, end] = FindAttrib(element, name);
    KvString replacement = KvFormat(L"\"%s\"", EscapeText(value, kAttributeValue));
    if (form == KvXmlAttribute::Form::Absent) {
        replacement = KvFormat(L" %s=%s", name, replacement);
    } else if (form == KvXmlAttribute::Form::NameOnly) {
        replacement = KvString(L"=") + replacement;
        start = end;
    } else if (form == KvXmlAttribute::Form::Quoted) {
        --start;
        ++end;
    }
    // An unquoted value runs into the slash of an empty-element tag, which has to stay.
    end = std::min(end, record.GetContentStart() - GetClosingLength(text_.View(), record));
    start = std::min(start, end);

    const int difference = replacement.GetLength() - (end - start);
    if (record.GetStartTagLength() + difference > KvXmlElemRecord::kMaxStartTagLength)
        return false;
    ReplaceText(start, end - start, replacement);
    record.SetTagLengths(record.GetStartTagLength() + difference, record.GetEndTagLength());
    record.length += difference;
    AdjustPositions(element, difference);
    return true;
}

void KvXmlDoc::ReplaceText(int offset, int count, const KvString& replacement) {
    using Units = std::char_traits<wchar_t>;
    const int oldLength = text_.GetLength();
    const int newLength = KvStringData::CheckLength(int64_t{oldLength} - count + replacement.GetLength());
    wchar_t* place = text_.GetBuffer(std::max(oldLength, newLength)) + offset;
    Units::move(place + replacement.GetLength(), place + count, oldLength - offset - count);
    Units::copy(place, replacement, replacement.GetLength());
    text_.ReleaseBuffer(newLength);
}

void KvXmlDoc::AdjustPositions(int edited, int difference) {
    for (int element = GetNextInDocument(edited); element; element = GetNextInDocument(element))
        elements_[element].start += difference;
    for (int element = edited; element;) {
        element = elements_[element].parent;
        elements_[element].length += difference;
    }
}
