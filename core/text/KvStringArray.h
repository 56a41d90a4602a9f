// A list of texts, and the splitter that makes one.
#pragma once

#include <string_view>

#include "core/containers/KvArray.h"
#include "core/text/KvString.h"

class KvStringArray : public KvArray<KvString> {
public:
    using KvArray::KvArray;

    KvString Join(const wchar_t* separator, bool reverse = false) const;
    /// The index of the first equal element, or -1.
    int Find(const KvString& item, bool exactCase) const;
    KvString GetAtOrEmpty(int index) const { return IsValidIndex(index) ? GetAt(index) : KvString(); }
    /// Keeps the first of the elements that are equal but for case.
    void RemoveDuplicates();
};

/// Cuts a text at a delimiter; both must outlive the splitter. A delimiter at the very end makes no empty piece.
/// `trim` drops the white space at the end of each piece and after each delimiter, so not that in front of the first.
class KvStringSplitter {
public:
    KvStringSplitter(const wchar_t* text, const wchar_t* delimiter, bool trim);

    /// Moves to the next piece; false when there is none.
    bool Next();
    std::wstring_view GetPiece() const { return piece_; }

    /// Replaces the contents of `out`, which may hold the text itself. An empty text has no pieces, and one without
    /// the delimiter is one piece, untrimmed.
    void Split(KvStringArray* out);

private:
    size_t FindDelimiter() const;

    std::wstring_view rest_;
    std::wstring_view delimiter_;
    bool trim_;
    std::wstring_view piece_;
    bool finished_ = false;
};
