/*
 * Implements what readers share: a store of named text properties, and the turning of a seek
 * request into an absolute position by way of the virtual GetPosition and GetLength.
 */
#include "standins/reader/BaseReader.h"

#include <algorithm>

#include "core/text/KvStringArray.h"

namespace reader {

int64_t BaseReader::GetLengthOrZero() {
    return std::max<int64_t>(GetLength(), 0);
}

void BaseReader::SetRequestInfo(const wchar_t* text) {
    KvStringArray pieces;
    KvStringSplitter(text, L"|", false).Split(&pieces);
    // Names and values alternate: "a|1|b" sets a to 1 and b to empty text.
    for (int i = 0; i < pieces.GetCount(); i += 2)
        SetProperty(pieces[i], pieces.GetAtOrEmpty(i + 1));
}

KvString BaseReader::GetText(const wchar_t* property) const {
    const KvString* value = properties_.Find(property);
    return value ? *value : KvString();
}

int64_t BaseReader::GetSeekTarget(int64_t offset, KvSeekOrigin origin) {
    if (origin == KvSeekOrigin::Start)
        return offset;
    const int64_t base = origin == KvSeekOrigin::Current ? GetPosition() : GetLength();
    // An unknown length is negative and fails the seek. The limit is compared before adding, so
    // the sum cannot overflow.
    return base < 0 || offset > INT64_MAX - base ? -1 : base + offset;
}

}  // namespace reader
