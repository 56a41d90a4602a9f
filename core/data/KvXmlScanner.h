// Reads XML text piece by piece: nodes, and the names and attributes inside a tag. It accepts any text, and every
// node short of the end has at least one unit.
#pragma once

#include <algorithm>
#include <string_view>

#include "core/text/KvString.h"

enum class KvXmlNodeKind {
    EndOfDocument = -2,
    Error = -1,
    EndTag = 0,
    StartTag = 1,
    Text = 2,
    Whitespace = 4,
    CData = 8,
    ProcessingInstruction = 16,
    Comment = 32,
    DocumentType = 64,
};

struct KvXmlNodeToken {
    /// The message for an error; empty for a declaration that is merely out of place.
    KvString DescribeError() const;

    KvXmlNodeKind kind = KvXmlNodeKind::Error;
    int start = 0;
    int length = 0;
    bool isEmptyElement = false;
    std::wstring_view name;                 ///< Of a start or end tag.
    const wchar_t* incorrect = nullptr;     ///< What is wrong in a bad node.
    const wchar_t* unterminated = nullptr;  ///< What the text ended in.
};

struct KvXmlAttribute {
    enum class Form { Absent, NameOnly, Unquoted, Quoted };

    Form form = Form::Absent;
    /// The value without its quotes; the name when there is no value; when absent, the empty place for a new one.
    int start = 0;
    int end = 0;
};

/// Offsets count from the start of the text, which must outlive the scanner and what it returns.
class KvXmlScanner {
public:
    static constexpr std::wstring_view kBlanks = L" \t\n\r";

    explicit KvXmlScanner(std::wstring_view text, int position = 0) : text_(text), position_(position) {}

    KvXmlNodeToken ParseNode();
    /// A name, or one unit of punctuation; empty at the end.
    std::wstring_view NextToken();
    /// Starts just after the "<" of a start tag.
    KvXmlAttribute FindAttrib(std::wstring_view name);

    /// The name that a step of a path starts with.
    static std::wstring_view GetLeadingName(std::wstring_view path) {
        return path.substr(0, path.find_first_of(L" =/[]"));
    }
    /// These ignore case.
    static bool MatchName(std::wstring_view token, std::wstring_view path);
    static bool IsNameBefore(std::wstring_view a, std::wstring_view b);

private:
    bool AtEnd() const { return position_ >= text_.size(); }
    int GetPosition() const { return static_cast<int>(position_); }
    wchar_t Peek() const { return AtEnd() ? L'\0' : text_[position_]; }
    bool Accept(std::wstring_view expected);
    bool AcceptOneOf(std::wstring_view units);
    void SkipBlanks() { position_ = std::min(text_.find_first_not_of(kBlanks, position_), text_.size()); }
    std::wstring_view ReadUpTo(std::wstring_view stops);
    /// False when the text ended first.
    bool SkipPast(std::wstring_view terminator);

    KvXmlNodeToken ScanText();
    KvXmlNodeToken ScanMarkup();
    KvXmlNodeToken ScanStartTag();
    KvXmlNodeToken ScanEndTag();
    KvXmlNodeToken ScanDeclaration();
    KvXmlNodeToken ScanDocumentType();
    KvXmlNodeToken ScanThrough(std::wstring_view terminator, KvXmlNodeKind kind, const wchar_t* description);
    KvXmlNodeToken ScanBadNode(const wchar_t* incorrect, const wchar_t* description);
    KvXmlAttribute ScanAttributeValue();

    std::wstring_view text_;
    size_t position_;
};
