// The library's text: reference-counted, copy-on-write UTF-16, always terminated, and the size of one pointer.
// Strings on different threads may share a block, but one KvString object belongs to one writer at a time.
// Nothing here reports failure; running out of memory, or a length near 2^30, throws std::bad_alloc.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "core/text/KvStringData.h"

struct KvFormatArg;

/// Flags for KvString::EscapeXml. "&", "<" and ">" are always escaped.
namespace KvXmlEscape {
constexpr uint32_t kMarkup = 2;
constexpr uint32_t kApostrophe = 4;
constexpr uint32_t kQuote = 8;
constexpr uint32_t kControls = 16;                ///< All but tab, line feed and carriage return.
constexpr uint32_t kControlsAsQuestionMark = 32;  ///< With kControls; U+0001 still becomes a reference.
}  // namespace KvXmlEscape

/// These treat a null text as an empty one.
int KvStringLength(const wchar_t* text);
bool KvStringEqual(const wchar_t* a, const wchar_t* b);
bool KvStringEqualNoCase(const wchar_t* a, const wchar_t* b);

class KvString {
public:
    /// For maxDecimals: as many as the value needs, up to 16.
    static constexpr uint32_t kAllDecimals = 0xFFFFFFFF;

    KvString();
    KvString(const wchar_t* text);
    /// Widens each byte unchanged; SetAnsi and SetUtf8 convert.
    explicit KvString(const char* text);
    explicit KvString(std::wstring_view text);
    explicit KvString(int value);
    explicit KvString(int64_t value);
    KvString(uint32_t value, int base);
    KvString(double value, int maxDecimals, bool fixedDecimals, int minIntDigits);
    KvString(const KvString& other);
    ~KvString() { Data()->Release(); }

    /// A copy, up to the first terminator, that shares nothing.
    static KvString DeepCopy(const KvString& other) { return {other.text_}; }

    KvString& operator=(const KvString& other);

    const wchar_t* GetString() const { return text_; }
    operator const wchar_t*() const { return text_; }
    std::wstring_view View() const { return {text_, static_cast<size_t>(GetLength())}; }
    int GetLength() const { return Data()->length; }
    bool IsEmpty() const { return GetLength() == 0; }

    // Writing in place

    /// Locks the text and returns room for `length` units (-1: the present length) until ReleaseBuffer. Unless
    /// `exactLength` is set the room grows ahead of need.
    wchar_t* GetBuffer(int length, bool exactLength = false, bool keepText = true);
    /// A length of -1 means up to the first terminator.
    void ReleaseBuffer(int length = -1);
    /// An unshared block keeps its capacity.
    void Empty();

    // Assigning

    /// Takes exactly `length` units, terminators included.
    void SetString(const wchar_t* text, int length);
    /// With `handleBom` a byte-order mark is dropped, and a reversed one swaps the bytes of the rest.
    void SetText(const wchar_t* text, bool handleBom);
    void SetAnsi(const char* text);
    void SetUtf8(const char* text);
    /// Decodes as UTF-8 a text whose units are really bytes.
    void DecodeUtf8Units(const KvString& source);

    // Appending; a null piece counts as empty, and a piece may lie in this string

    void Append(const wchar_t* text, int length);
    void AppendBuffers(const wchar_t* text1, int length1, const wchar_t* text2, int length2);
    void AppendMany(const wchar_t* text1, int length1, const wchar_t* text2, int length2, const wchar_t* text3,
                    int length3, const wchar_t* text4, int length4);
    KvString& operator+=(const KvString& other);
    KvString& operator+=(const wchar_t* text);
    KvString& operator+=(wchar_t unit);
    KvString operator+(const KvString& other) const;
    KvString operator+(const wchar_t* text) const;
    /// Through the conversion to a pointer, these would compile as pointer arithmetic.
    void operator+(std::integral auto) const = delete;
    friend void operator+(std::integral auto, const KvString&) = delete;

    // Comparing

    bool operator==(const KvString& other) const { return KvStringEqual(text_, other.text_); }
    bool operator==(const wchar_t* text) const { return KvStringEqual(text_, text); }
    /// Strings have no order of their own, and `<` would compare their addresses.
    void operator<=>(const KvString&) const = delete;
    void operator<=>(const wchar_t*) const = delete;
    int CompareNoCase(const wchar_t* text) const;
    /// 0 when the string starts with the prefix.
    int CompareLeft(const wchar_t* prefix, bool exactCase, int resultIfPrefixEmpty) const;
    bool StartsWithNoCase(const wchar_t* prefix) const { return CompareLeft(prefix, false, 0) == 0; }
    bool EndsWithBackslash() const { return View().ends_with(L'\\'); }

    // Editing

    void MakeUpper();
    void MakeLower();
    /// Cuts the given numbers of units off the two ends.
    void CropEnds(int left, int right);
    /// Cuts white space, or the units of a set, off both ends.
    void Trim();
    void Trim(const wchar_t* set);
    /// These return how many places they changed.
    int Replace(wchar_t from, wchar_t to);
    int Remove(wchar_t unit);
    int ReplaceAll(const wchar_t* find, const wchar_t* replacement, bool exactCase);
    /// The earliest match wins, then the one first in the list; inserted text is not searched again. `keepFound`
    /// keeps each match and only puts `before` and `after` around it. Ignoring case needs the tools module.
    int ReplaceMultiple(const wchar_t* const* finds, const wchar_t* const* replacements, int count, bool exactCase,
                        bool keepFound = false, const wchar_t* before = nullptr, const wchar_t* after = nullptr);
    void EscapeXml(uint32_t flags);
    /// Decodes %XX, and the result as UTF-8 when any such byte was beyond ASCII.
    void UrlDecode();
    /// "Report" becomes "Report (1)", and that "Report (2)".
    void IncrementCopyNumber();

    // Extracting; positions and counts are limited to the text

    /// Ends early at an embedded terminator, which Left and Right keep.
    KvString Mid(int start, int count) const;
    KvString Mid(int start) const;
    KvString Left(int count) const;
    KvString Right(int count) const;

    // Searching; an index of -1 means not found

    int Find(const wchar_t* text, int start = 0) const;
    int ReverseFind(wchar_t unit) const;
    int FindOneOf(const wchar_t* units, int start = 0) const;
    /// Finds the text between `open` and `close`, ignoring case. Needs the tools module.
    bool FindBlock(int* start, int* end, const wchar_t* open, const wchar_t* close, int from, bool includeDelimiters,
                   bool allowNesting, bool toEndIfUnclosed) const;
    /// The rest of the line after the key, untrimmed.
    KvString GetValueAfter(const wchar_t* key, bool toEndIfNoNewline) const;
    /// The next token, skipping runs of delimiters. The position becomes -1 with the last one.
    KvString Tokenize(const wchar_t* delimiters, int* position) const;

    // Numbers

    void FromInt64(int64_t value, int minDigits, int base);
    /// Rounds the shortest text that reads back as the value, half up, and uses the locale's decimal separator.
    /// Values that are not finite give "inf", "-inf" and "nan".
    void FromDouble(double value, uint32_t maxDecimals, bool fixedDecimals, int minIntDigits);
    int ToInt() const;
    int64_t ToInt64() const;

    // Counted tokens, "(4:text)", which can hold any text

    void AppendCountedItem(const wchar_t* text);
    /// On failure `out` is empty and the position is where reading stopped.
    bool ReadCountedItem(int* position, KvString* out) const;
    int ReadCountedInt(int* position, int defaultValue) const;

    // Formatting with argument records; KvFormat in KvFormat.h builds the records. Null `args` copy the format.

    void Format(const wchar_t* format, KvFormatArg** args, int count);
    void AppendFormat(const wchar_t* format, KvFormatArg** args, int count);

private:
    struct KvStringReplaceHit {
        int index = -1;
        int position = -1;
    };

    KvStringData* Data() const { return KvStringData::FromText(text_); }
    /// Takes over a new block and lets go of the old one.
    void Adopt(wchar_t* text);
    bool Holds(const wchar_t* text) const;
    void AppendPieces(std::initializer_list<std::wstring_view> pieces, bool exactLength = false);
    /// Leaves a shared block shared unless a unit changes; returns how many did.
    template <class Mapping>
    int MapUnits(Mapping map);
    template <class Predicate>
    void TrimWhile(Predicate isTrimmed);

    wchar_t* text_;
};
