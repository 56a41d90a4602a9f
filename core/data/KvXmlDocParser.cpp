// From the text to the element records.
#include <map>
#include <vector>

#include "core/data/KvXmlDoc.h"
#include "core/text/KvFormat.h"

namespace {

/// The start tags that wait for their end tags. Their names are counted, so that a stray end tag costs no walk.
class KvXmlOpenTagStack {
public:
    struct Tag {
        int element;
        std::wstring_view name;
    };

    bool IsEmpty() const { return tags_.empty(); }
    int GetInnermostElement() const { return IsEmpty() ? 0 : tags_.back().element; }
    bool Contains(std::wstring_view name) const { return counts_.contains(name); }
    bool IsInnermost(std::wstring_view name) const { return counts_.find(name) == counts_.find(tags_.back().name); }

    void Push(const Tag& tag) {
        tags_.push_back(tag);
        ++counts_[tag.name];
    }

    Tag Pop() {
        const Tag tag = tags_.back();
        tags_.pop_back();
        if (--counts_[tag.name] == 0)
            counts_.erase(tag.name);
        return tag;
    }

private:
    std::vector<Tag> tags_;
    std::map<std::wstring_view, int, decltype(&KvXmlScanner::IsNameBefore)> counts_{KvXmlScanner::IsNameBefore};
};

bool IsTooLongForRecord(const KvXmlNodeToken& node) {
    return (node.kind == KvXmlNodeKind::StartTag && node.length > KvXmlElemRecord::kMaxStartTagLength) ||
           (node.kind == KvXmlNodeKind::EndTag && node.length > KvXmlElemRecord::kMaxEndTagLength);
}

}  // namespace

class KvXmlDoc::Parser {
public:
    explicit Parser(KvXmlDoc& document) : document_(document), elements_(document.elements_) {}

    /// Returns the first message, if there was one.
    KvString ParseElements() {
        KvXmlScanner scanner(document_.text_.View());
        for (auto node = scanner.ParseNode(); node.kind != KvXmlNodeKind::EndOfDocument; node = scanner.ParseNode())
            Take(node);
        while (!open_.IsEmpty()) {
            const auto tag = PopUnended();
            Fail(L"Element '%s' at offset %d not ended", KvString(tag.name), elements_[tag.element].start);
        }
        LinkElements();
        return error_;
    }

private:
    void Take(KvXmlNodeToken node) {
        if (IsTooLongForRecord(node)) {
            node.kind = KvXmlNodeKind::Error;
            node.incorrect = L"tag";
        }
        if (node.kind == KvXmlNodeKind::StartTag)
            OpenElement(node);
        else if (node.kind == KvXmlNodeKind::EndTag)
            CloseElement(node);
        else if (node.kind == KvXmlNodeKind::Error)
            Fail(L"%s", node.DescribeError());
    }

    void OpenElement(const KvXmlNodeToken& tag) {
        const int element =
            elements_.Add({.start = tag.start, .length = tag.length, .parent = open_.GetInnermostElement()});
        elements_[element].SetTagLengths(tag.length, 0);
        if (!tag.isEmptyElement)
            open_.Push({element, tag.name});
    }

    void CloseElement(const KvXmlNodeToken& tag) {
        const KvString name(tag.name);
        if (!open_.Contains(tag.name)) {
            Fail(L"No start tag for end tag '%s' at offset %d", name, tag.start);
            return;
        }
        while (!open_.IsInnermost(tag.name)) {
            const auto inner = PopUnended();
            Fail(L"End tag '%s' at offset %d does not match start tag '%s' at offset %d", name, tag.start + 1,
                 KvString(inner.name), elements_[inner.element].start);
        }
        KvXmlElemRecord& record = elements_[open_.Pop().element];
        record.length = tag.start + tag.length - record.start;
        record.SetTagLengths(record.GetStartTagLength(), tag.length);
    }

    KvXmlOpenTagStack::Tag PopUnended() {
        const auto tag = open_.Pop();
        elements_[tag.element].flags |= KvXmlElemRecord::kUnended;
        return tag;
    }

    /// What stood inside an unended element becomes its following siblings. Linking in one pass at the end, parents
    /// first, saves handing those up level by level.
    void LinkElements() {
        for (int element = 1; element < elements_.GetCount(); ++element) {
            const int enclosing = elements_[element].parent;
            document_.LinkElem(element, elements_[enclosing].IsUnended() ? elements_[enclosing].parent : enclosing, 0);
        }
    }

    template <class... Args>
    void Fail(const wchar_t* format, const Args&... args) {
        elements_[0].flags |= KvXmlElemRecord::kIllFormed;
        if (error_.IsEmpty())
            error_ = KvFormat(format, args...);
    }

    KvXmlDoc& document_;
    KvXmlElemPages& elements_;
    KvXmlOpenTagStack open_;
    KvString error_;
};

bool KvXmlDoc::SetDoc() {
    constexpr int kTypicalElementLength = 64;
    constexpr int kSpareRecords = 8;

    parent_ = current_ = 0;
    elements_.Reset(text_.GetLength() / kTypicalElementLength + kSpareRecords);
    elements_[0].length = text_.GetLength();

    KvString error = Parser(*this).ParseElements();
    const int root = elements_[0].firstChild;
    if (!root)
        error = text_.IsEmpty() ? L"Empty document" : L"No root element";
    else if (elements_[root].nextSibling)
        error = L"Root element has sibling";

    if (!error_.IsEmpty() && !error.IsEmpty())
        error_ += L", ";
    error_ += error;
    return IsWellFormed();
}
