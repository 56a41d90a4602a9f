// Sharing, buffers, assignment and appending.
#include "core/text/KvString.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <utility>

#include "core/text/KvStringGlobals.h"
#include "core/text/KvTextConversion.h"

namespace {

// Buffers double up to this size, and grow by this much beyond it.
constexpr int kGrowthLimit = 0x100000;
constexpr wchar_t kByteOrderMark = 0xFEFF;
constexpr wchar_t kReversedByteOrderMark = 0xFFFE;

int GrownLength(int length) {
    if (length <= kGrowthLimit)
        return static_cast<int>(std::bit_ceil(static_cast<unsigned>(length) + 1));
    return KvStringData::CheckLength((int64_t{length} + kGrowthLimit - 1) / kGrowthLimit * kGrowthLimit);
}

/// A text for a string of the given manager: the source's own when it may be shared, else a copy.
wchar_t* ShareOrCopy(KvStringData* source, IKvStringManager* manager) {
    if (source->IsLocked() || source->owner != manager)
        return manager->CreateString(source->Text(), source->length, -1, false, false, true);
    ++source->references;
    return source->Text();
}

std::wstring_view Piece(const wchar_t* text, int length) {
    return text && length > 0 ? std::wstring_view(text, length) : std::wstring_view();
}

}  // namespace

int KvStringLength(const wchar_t* text) {
    return text ? static_cast<int>(std::wcslen(text)) : 0;
}

bool KvStringEqual(const wchar_t* a, const wchar_t* b) {
    return std::wcscmp(a ? a : L"", b ? b : L"") == 0;
}

bool KvStringEqualNoCase(const wchar_t* a, const wchar_t* b) {
    return KvStringGlobals::CompareNoCase(a ? a : L"", b ? b : L"") == 0;
}

KvString::KvString() : text_(KvStringGlobals::Get()->GetEmptyString()) {}

KvString::KvString(const wchar_t* text)
    : text_(KvStringGlobals::Get()->CreateString(text, -1, -1, false, false, true)) {}

KvString::KvString(const char* text) : text_(KvStringGlobals::Get()->CreateFromAscii(text)) {}

KvString::KvString(std::wstring_view text) : KvString() {
    AppendPieces({text});
}

KvString::KvString(const KvString& other) : KvString() {
    if (!other.IsEmpty())
        text_ = ShareOrCopy(other.Data(), KvStringGlobals::Get());
}

KvString& KvString::operator=(const KvString& other) {
    if (&other == this)
        return *this;
    if (other.IsEmpty()) {
        Empty();
    } else if (Data()->IsLocked()) {
        // Whoever locked this string is still going to call ReleaseBuffer.
        Adopt(Data()->owner->CreateString(other.text_, other.GetLength(), -1, true, false, true));
        Data()->references = KvStringData::kLocked;
    } else {
        Adopt(ShareOrCopy(other.Data(), Data()->owner));
    }
    return *this;
}

void KvString::Adopt(wchar_t* text) {
    KvStringData::FromText(std::exchange(text_, text))->Release();
}

bool KvString::Holds(const wchar_t* text) const {
    return std::greater_equal<>()(text, text_) && std::less<>()(text, text_ + GetLength());
}

wchar_t* KvString::GetBuffer(int length, bool exactLength, bool keepText) {
    KvStringData* data = Data();
    const wchar_t* kept = keepText ? text_ : nullptr;
    if (data->IsShared()) {
        Adopt(data->owner->CreateString(kept, data->length, length == -1 ? data->length : length, true, true, true));
    } else if (length >= data->capacity) {
        // The length of a locked block may be stale, so its text ends at a terminator at the latest.
        const int room = exactLength ? length : GrownLength(length);
        Adopt(data->owner->CreateString(kept, data->length, room, false, !data->IsLocked(), true));
    }
    Data()->references = KvStringData::kLocked;
    return text_;
}

void KvString::ReleaseBuffer(int length) {
    if (length == -1)
        length = KvStringLength(text_);
    text_[length] = L'\0';
    Data()->length = length;
    if (Data()->IsLocked())
        Data()->references = 1;
}

void KvString::Empty() {
    if (IsEmpty())
        return;
    if (Data()->IsShared()) {
        Adopt(Data()->owner->GetEmptyString());
    } else {
        text_[0] = L'\0';
        Data()->length = 0;
    }
}

void KvString::SetString(const wchar_t* text, int length) {
    if (!text || length < 1) {
        Empty();
    } else if (Holds(text)) {
        Adopt(Data()->owner->CreateString(text, length, -1, false, true, true));
    } else {
        std::copy_n(text, length, GetBuffer(length, true, false));
        ReleaseBuffer(length);
    }
}

void KvString::SetText(const wchar_t* text, bool handleBom) {
    const wchar_t first = text && handleBom ? *text : L'\0';
    if (first == kByteOrderMark || first == kReversedByteOrderMark)
        ++text;
    SetString(text, KvStringLength(text));
    if (first == kReversedByteOrderMark) {
        const int length = GetLength();
        wchar_t* units = GetBuffer(-1);
        std::transform(units, units + length, units, [](uint16_t unit) { return std::rotl(unit, CHAR_BIT); });
        ReleaseBuffer(length);
    }
}

void KvString::SetAnsi(const char* text) {
    if (!text || !*text) {
        Empty();
        return;
    }
    const int size = KvStringData::CheckLength(static_cast<int64_t>(std::strlen(text)));
    ReleaseBuffer(MultiByteToWideChar(CP_ACP, 0, text, size, GetBuffer(size, true, false), size));
}

void KvString::SetUtf8(const char* text) {
    if (!text || !*text) {
        Empty();
        return;
    }
    const int length = KvGetUtf8Length(text, -1);
    KvDecodeUtf8(text, INT_MAX, GetBuffer(length, true, false));
    ReleaseBuffer(length);
}

void KvString::DecodeUtf8Units(const KvString& source) {
    std::string bytes;
    for (const wchar_t unit : source.View())
        bytes += static_cast<char>(unit);
    SetUtf8(bytes.c_str());
}

void KvString::AppendPieces(std::initializer_list<std::wstring_view> pieces, bool exactLength) {
    const int oldLength = GetLength();
    int64_t newLength = oldLength;
    for (const std::wstring_view piece : pieces)
        newLength += std::ssize(piece);
    if (newLength == oldLength)
        return;

    // A piece that lies in this string moves with it when the buffer grows.
    const auto oldAddress = reinterpret_cast<uintptr_t>(text_);
    wchar_t* end = GetBuffer(KvStringData::CheckLength(newLength), exactLength) + oldLength;
    for (const std::wstring_view piece : pieces) {
        const size_t offset = (reinterpret_cast<uintptr_t>(piece.data()) - oldAddress) / sizeof(wchar_t);
        end = std::copy_n(offset < static_cast<size_t>(oldLength) ? text_ + offset : piece.data(), piece.size(), end);
    }
    ReleaseBuffer(static_cast<int>(newLength));
}

void KvString::Append(const wchar_t* text, int length) {
    AppendPieces({Piece(text, length)});
}

void KvString::AppendBuffers(const wchar_t* text1, int length1, const wchar_t* text2, int length2) {
    AppendPieces({Piece(text1, length1), Piece(text2, length2)});
}

void KvString::AppendMany(const wchar_t* text1, int length1, const wchar_t* text2, int length2, const wchar_t* text3,
                          int length3, const wchar_t* text4, int length4) {
    AppendPieces({Piece(text1, length1), Piece(text2, length2), Piece(text3, length3), Piece(text4, length4)});
}

KvString& KvString::operator+=(const KvString& other) {
    if (IsEmpty())
        *this = other;
    else
        AppendPieces({other.View()});
    return *this;
}

KvString& KvString::operator+=(const wchar_t* text) {
    Append(text, KvStringLength(text));
    return *this;
}

KvString& KvString::operator+=(wchar_t unit) {
    Append(&unit, 1);
    return *this;
}

KvString KvString::operator+(const KvString& other) const {
    KvString sum;
    sum.AppendPieces({View(), other.View()}, true);
    return sum;
}

KvString KvString::operator+(const wchar_t* text) const {
    if (!text || !*text)
        return *this;
    KvString sum;
    sum.AppendPieces({View(), text}, true);
    return sum;
}
