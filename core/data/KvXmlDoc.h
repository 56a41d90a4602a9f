// A small XML document: one text, and a record for each element that points into it. Values are decoded only when
// they are asked for. Names are compared without regard to case. A document that is not well-formed still answers
// for the elements that could be recognised. Parsing neither recurses nor slows down with depth.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/data/KvXmlElemRecord.h"
#include "core/data/KvXmlScanner.h"
#include "core/text/KvString.h"

class KvXmlDoc {
public:
    /// For EscapeText: quotes and apostrophes are escaped too.
    static constexpr uint32_t kAttributeValue = 0x100;

    explicit KvXmlDoc(const wchar_t* text = nullptr) : text_(text) { SetDoc(); }

    /// Parses the text afresh; true when it is well-formed. A new message is added to the error text.
    bool SetDoc();
    bool IsWellFormed() const;
    const KvString& GetText() const { return text_; }
    /// The first fault that parsing found.
    const KvString& GetError() const { return error_; }

    // Moving and reading; an element is known by its index, and 0 is none

    /// Moves to the next match among the following siblings, and stays put when there is none. A path is steps
    /// joined by "/", each a name or "*" with an optional [2], [@attribute] or [child]. A leading "/" starts at the
    /// root, and "//" looks for one step in the rest of the document. No path matches any element.
    bool FindElem(const wchar_t* path);
    /// Moves to before the first child of the current element.
    void IntoElem();
    int GetCurrentElem() const { return current_; }

    /// Empty while there is no current element. An attribute without a value reads as its own name.
    KvString GetAttrib(int element, const wchar_t* name) const;
    KvString GetElemAttrib(const wchar_t* name) const { return GetAttrib(current_, name); }
    /// Empty for an element that has child elements.
    KvString GetData(int element) const;
    KvString GetElemData() const { return GetData(current_); }

    // Editing; both fail when a tag would become too long for its record

    /// Adds a line after the current element, or else after the last child, and moves to it.
    bool AddElem(const wchar_t* name, const wchar_t* text);
    /// Needs a current element.
    bool SetAttrib(int element, const wchar_t* name, const wchar_t* value);

    static KvString EscapeText(const wchar_t* text, uint32_t flags = 0);
    /// A length of -1 means up to the terminator. What is not a valid reference stays as it is.
    static KvString UnescapeText(const wchar_t* text, int length = -1);

private:
    class Parser;
    struct PathStep;

    bool IsElement(int index) const { return index > 0 && index < elements_.GetCount(); }
    bool HasName(int element, std::wstring_view name) const;
    KvXmlAttribute FindAttrib(int element, std::wstring_view name) const;
    int GetNextInDocument(int element) const;
    /// After the given sibling, or as the last child when that is 0.
    void LinkElem(int element, int parent, int after);

    int FindPath(std::wstring_view path) const;
    int FindStep(int candidate, const PathStep& step, bool inWholeDocument) const;
    int FindNamedSibling(int first, std::wstring_view name) const;
    bool MeetsCondition(int element, const PathStep& step) const;

    /// Puts the text of a new element at the current position and returns its offset, or -1.
    int InsertNode(const KvString& node);
    /// The same for a parent that has no end tag yet.
    int InsertIntoLoneTag(const KvString& node);
    void ReplaceText(int offset, int count, const KvString& replacement);
    /// Moves the elements that start after this one, and stretches those around it.
    void AdjustPositions(int edited, int difference);

    KvString text_;
    KvString error_;
    KvXmlElemPages elements_;
    int parent_ = 0;
    int current_ = 0;
};
