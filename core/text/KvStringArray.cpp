#include "core/text/KvStringArray.h"

#include "core/text/KvStringGlobals.h"
#include "core/text/KvStringMap.h"

namespace {

// Up to this many elements, comparing each with each beats building a set.
constexpr int kPairwiseLimit = 16;

}  // namespace

KvString KvStringArray::Join(const wchar_t* separator, bool reverse) const {
    const int count = GetCount();
    if (count <= 1)
        return GetAtOrEmpty(0);

    const int separatorLength = KvStringLength(separator);
    int64_t length = int64_t{count - 1} * separatorLength;
    for (const KvString& element : *this)
        length += element.GetLength();

    KvString joined;
    wchar_t* out = joined.GetBuffer(KvStringData::CheckLength(length), true);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out = std::copy_n(separator, separatorLength, out);
        out = std::ranges::copy((*this)[reverse ? count - 1 - i : i].View(), out).out;
    }
    joined.ReleaseBuffer(static_cast<int>(length));
    return joined;
}

int KvStringArray::Find(const KvString& item, bool exactCase) const {
    const KvString* found = std::find_if(begin(), end(), [&](const KvString& element) {
        return exactCase ? element == item : element.CompareNoCase(item) == 0;
    });
    return found == end() ? -1 : static_cast<int>(found - begin());
}

void KvStringArray::RemoveDuplicates() {
    KvStringArray kept;
    KvStringCRCUniqueList seen;
    seen.CreateNodePool();
    for (const KvString& element : *this) {
        bool isNew = false;
        if (GetCount() <= kPairwiseLimit)
            isNew = kept.Find(element, false) < 0;
        else
            seen.Add(KvStringHashBase(element), &isNew);
        if (isNew)
            kept.Add(element);
    }
    *this = std::move(kept);
}

KvStringSplitter::KvStringSplitter(const wchar_t* text, const wchar_t* delimiter, bool trim)
    : rest_(text ? text : L""), delimiter_(delimiter ? delimiter : L""), trim_(trim) {}

size_t KvStringSplitter::FindDelimiter() const {
    return delimiter_.empty() ? std::wstring_view::npos : rest_.find(delimiter_);
}

bool KvStringSplitter::Next() {
    if (finished_)
        return false;

    piece_ = rest_.substr(0, FindDelimiter());
    rest_.remove_prefix(std::min(piece_.size() + delimiter_.size(), rest_.size()));
    while (trim_ && !piece_.empty() && KvStringGlobals::IsSpace(piece_.back()))
        piece_.remove_suffix(1);
    while (trim_ && !rest_.empty() && KvStringGlobals::IsSpace(rest_.front()))
        rest_.remove_prefix(1);
    finished_ = rest_.empty();
    return true;
}

void KvStringSplitter::Split(KvStringArray* out) {
    KvStringArray pieces;
    if (FindDelimiter() != std::wstring_view::npos) {
        while (Next())
            pieces.Add(KvString(piece_));
    } else if (!rest_.empty()) {
        pieces.Add(KvString(rest_));
    }
    *out = std::move(pieces);
}
