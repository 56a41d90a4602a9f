// Comparing, searching, replacing and tokenizing.
#include <algorithm>
#include <cwchar>

#include "core/containers/KvArray.h"
#include "core/module/KvSharedTools.h"
#include "core/text/KvString.h"
#include "core/text/KvStringGlobals.h"

namespace {

int ToIndex(size_t position) {
    return position == std::wstring_view::npos ? -1 : static_cast<int>(position);
}

/// Ignores case when there is a finder.
int FindFrom(const KvString& text, int start, const wchar_t* pattern, IKvTextFinder* finder) {
    if (!finder)
        return text.Find(pattern, start);
    // The finder counts from where it starts: in abcABC, b searched from 3 is found at offset 1,
    // which is index 4.
    const int offset = finder->Find(text.GetString() + start, pattern, KvFindMode::IgnoreCase);
    return offset < 0 ? -1 : start + offset;
}

// An empty pattern stands everywhere, and a text that ends early differs at its terminator.
bool StandsAt(const KvString& text, int position, const KvString& pattern) {
    return KvStringGlobals::CompareNoCaseN(text.GetString() + position, pattern, pattern.GetLength()) == 0;
}

/// The index of the text that closes a block whose content starts at `position`, or -1.
int FindClosing(const KvString& text, int position, const KvString& open, const KvString& close, bool allowNesting) {
    // The opening text is already behind, hence 1. With nested brackets, a(b)c) goes to 2 at index
    // 1, back to 1 at index 3, and closes at index 5.
    int depth = 1;
    while (position < text.GetLength()) {
        // An empty opening text would match without moving on and loop forever.
        if (allowNesting && !open.IsEmpty() && StandsAt(text, position, open)) {
            ++depth;
            position += open.GetLength();
        } else if (!StandsAt(text, position, close)) {
            ++position;
        } else if (--depth > 0) {
            position += close.GetLength();
        } else {
            return position;
        }
    }
    return -1;
}

}  // namespace

int KvString::CompareNoCase(const wchar_t* text) const {
    return text == text_ ? 0 : KvStringGlobals::CompareNoCase(text_, text ? text : L"");
}

int KvString::CompareLeft(const wchar_t* prefix, bool exactCase, int resultIfPrefixEmpty) const {
    const int length = KvStringLength(prefix);
    if (length == 0)
        return resultIfPrefixEmpty;
    return exactCase ? std::wcsncmp(text_, prefix, length) : KvStringGlobals::CompareNoCaseN(text_, prefix, length);
}

int KvString::Find(const wchar_t* text, int start) const {
    return text ? ToIndex(View().find(text, start)) : -1;
}

int KvString::ReverseFind(wchar_t unit) const {
    return ToIndex(View().rfind(unit));
}

int KvString::FindOneOf(const wchar_t* units, int start) const {
    return units ? ToIndex(View().find_first_of(units, start)) : -1;
}

int KvString::ReplaceAll(const wchar_t* find, const wchar_t* replacement, bool exactCase) {
    return ReplaceMultiple(&find, &replacement, 1, exactCase);
}

// Two passes: the first collects the hits and sums the new length, the second joins the unchanged
// stretches and the inserted texts in a new string. Returns the number of hits; with none, the
// string stays as it is.
int KvString::ReplaceMultiple(const wchar_t* const* finds, const wchar_t* const* replacements, int count,
                              bool exactCase, bool keepFound, const wchar_t* before, const wchar_t* after) {
    // An empty text to find would hit at the same place forever.
    if (count < 1 || std::any_of(finds, finds + count, [](const wchar_t* find) { return !find || !*find; }))
        return 0;

    IKvTextFinder* finder = exactCase ? nullptr : KvGetService(&IKvTools::GetTextFinder, true);
    // The leftmost hit wins, and at one position the lower index: with ab and abc to find, abcd
    // yields ab.
    const auto nextHit = [&](int start) {
        KvStringReplaceHit earliest;
        for (int i = 0; i < count; ++i) {
            const int position = FindFrom(*this, start, finds[i], finder);
            if (position >= 0 && (earliest.index < 0 || position < earliest.position))
                earliest = {i, position};
        }
        return earliest;
    };
    // Taken from this string, so keepFound preserves its case: finding cat with square brackets as
    // before and after turns Cat into [Cat].
    const auto found = [&](KvStringReplaceHit hit) {
        return View().substr(hit.position, KvStringLength(finds[hit.index]));
    };
    const auto orEmpty = [](const wchar_t* text) { return std::wstring_view(text ? text : L""); };
    const auto inserted = [&](KvStringReplaceHit hit) {
        return keepFound ? found(hit) : orEmpty(replacements ? replacements[hit.index] : nullptr);
    };

    KvArray<KvStringReplaceHit> hits;
    // In 64 bits, so that the sum reaches CheckLength without having wrapped.
    int64_t newLength = GetLength();
    // Going on behind the found text keeps hits apart: aa is found once in aaa.
    for (auto hit = nextHit(0); hit.index >= 0; hit = nextHit(hit.position + static_cast<int>(found(hit).size()))) {
        hits.Add(hit);
        newLength +=
            std::ssize(inserted(hit)) - std::ssize(found(hit)) + KvStringLength(before) + KvStringLength(after);
    }
    if (hits.IsEmpty())
        return 0;

    KvString result;
    // Asks for the whole length at once, then goes back to length 0 for the appends.
    result.GetBuffer(KvStringData::CheckLength(newLength), true);
    result.ReleaseBuffer(0);
    size_t copied = 0;
    for (const KvStringReplaceHit hit : hits) {
        const std::wstring_view unchanged = View().substr(copied, hit.position - copied);
        result.AppendPieces({unchanged, orEmpty(before), inserted(hit), orEmpty(after)});
        copied = hit.position + found(hit).size();
    }
    // The hits and views refer to the text of this string, so it changes only after the last piece
    // is copied.
    result.AppendPieces({View().substr(copied)});
    *this = result;
    return hits.GetCount();
}

// For x[ab]y and square brackets the result is 2 to 4, or 1 to 5 with the delimiters; the end is
// exclusive. Both stay -1 on failure.
bool KvString::FindBlock(int* start, int* end, const wchar_t* open, const wchar_t* close, int from,
                         bool includeDelimiters, bool allowNesting, bool toEndIfUnclosed) const {
    *start = *end = -1;
    // Required, since FindFrom would respect case without it while FindClosing ignores case.
    IKvTextFinder* finder = KvGetService(&IKvTools::GetTextFinder, true);
    if (from < 0 || from >= GetLength() || !finder)
        return false;

    const KvString opening(open);
    const KvString closing(close);
    const int opened = FindFrom(*this, from, opening, finder);
    if (opened < 0)
        return false;
    const int content = opened + opening.GetLength();
    const int closed = FindClosing(*this, content, opening, closing, allowNesting);
    if (closed < 0 && !toEndIfUnclosed)
        return false;

    *start = includeDelimiters ? opened : content;
    *end = closed < 0 ? GetLength() : closed + (includeDelimiters ? closing.GetLength() : 0);
    return true;
}

KvString KvString::GetValueAfter(const wchar_t* key, bool toEndIfNoNewline) const {
    int start = 0;
    int end = 0;
    return FindBlock(&start, &end, key, L"\n", 0, false, false, toEndIfNoNewline) ? Mid(start, end - start)
                                                                                  : KvString();
}

KvString KvString::Tokenize(const wchar_t* delimiters, int* position) const {
    if (*position < 0)
        return {};
    int start = *position;
    int end = FindOneOf(delimiters, start);
    // Skips delimiters in front, so a,,b gives a and leaves 2, then gives b and leaves -1, which
    // ends the next call at once.
    while (end == start)
        end = FindOneOf(delimiters, ++start);

    *position = end >= 0 && end + 1 < GetLength() ? end + 1 : -1;
    return end < 0 ? Mid(start) : Mid(start, end - start);
}
