/*
 * Stores options and named properties for derived readers and works out where their seeks land.
 */
#include "Plugins/Input/FLAC/decode/VBaseReader.h"

#include <algorithm>
#include <cstdlib>

#include "core/text/KvStringArray.h"

int64_t VBaseReader::GetLengthOrZero() {
    return std::max<int64_t>(GetLength(), 0);
}

void VBaseReader::SetTransferOptions(int64_t first, int second) {
    firstTransferOption_ = first;
    secondTransferOption_ = second;
}

void VBaseReader::SetRequestInfo(const wchar_t* text) {
    KvStringArray pieces;
    // Names and values alternate: "a|1|b" sets a to "1", and b, which has no partner, to an empty
    // value.
    KvStringSplitter(text, L"|", false).Split(&pieces);
    for (int i = 0; i < pieces.GetCount(); i += 2)
        SetProperty(pieces[i], pieces.GetAtOrEmpty(i + 1));
}

void VBaseReader::SetProperty(const wchar_t* name, const wchar_t* value) {
    properties_.SetAt(name, value);
}

BSTR VBaseReader::GetProperty(const wchar_t* name) {
    const KvString* value = properties_.Find(name);
    // The caller must free this with SysFreeString, even when the name is unknown.
    return SysAllocString(value ? value->GetString() : L"");
}

int64_t VBaseReader::SeekTarget(int64_t current, int64_t offset, KvSeekOrigin origin) {
    int64_t target = offset;
    if (origin == KvSeekOrigin::Current)
        target = current + offset;
    else if (origin == KvSeekOrigin::End)
        target = GetLength() - std::abs(offset);
    // With length 100, offsets of 30 and -30 from the end both give 70; no upper limit applies.
    return std::max<int64_t>(target, 0);
}
