/*
 * Hands out and takes back the blocks that hold string text, and answers case and class questions
 * about single units. The Create functions fill blocks from AllocateData; FreeData keeps small
 * ones in slots, where TakeFromCache finds them again. The lock guards the slots and their count,
 * nothing else. Fold and IsOfClass read the tables through Get, so the constructor fills them
 * without calling either.
 */
#include "core/text/KvStringGlobals.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <new>
#include <utility>

#include "core/module/KvInitOrder.h"

namespace {

// Capacities count the terminator, so 1031 units is the largest block that is cached.
constexpr int kCachedCapacityLimit = 1032;
constexpr int kGoodEnoughExcess = 16;
constexpr wchar_t kNoBreakSpace = 0xA0;

// RefreshLocaleTables sets bits for these classes only; one left out would be false below 256 and
// still work above.
constexpr KvCharClass kCharClasses[] = {KvCharClass::Digit, KvCharClass::Alpha, KvCharClass::Space, KvCharClass::Upper,
                                        KvCharClass::Lower, KvCharClass::Punct, KvCharClass::Print};

bool AskRuntime(wchar_t unit, KvCharClass charClass) {
    switch (charClass) {
    case KvCharClass::Digit:
        return iswdigit(unit);
    case KvCharClass::Alpha:
        return iswalpha(unit);
    case KvCharClass::Space:
        return iswspace(unit);
    case KvCharClass::Upper:
        return iswupper(unit);
    case KvCharClass::Lower:
        return iswlower(unit);
    case KvCharClass::Punct:
        return iswpunct(unit);
    case KvCharClass::Print:
        return iswprint(unit) || unit == kNoBreakSpace;
    }
    // Reached by a combination of classes, so ask for one at a time.
    return false;
}

// Null before any constructor runs, so Get also works from a static object that is made earlier
// than managerMaker.
KvStringGlobals* moduleManager = nullptr;

// Made while the module loads, before a second thread can run our code, so Get needs no lock.
struct ManagerMaker {
    ManagerMaker() { KvStringGlobals::Get(); }
};
ManagerMaker managerMaker KV_INIT_ORDER(kStringManager);

}  // namespace

KvStringGlobals::KvStringGlobals() {
    emptyText_ = CreateEmptyBuffer();
    // AllocateData wrote a count of 1; this block is handed to many callers, so it carries
    // kStaticEmpty instead.
    KvStringData::FromText(emptyText_)->references = KvStringData::kStaticEmpty;
    RefreshLocaleTables(false);
}

KvStringGlobals* KvStringGlobals::Get() {
    if (!moduleManager)
        moduleManager = new KvStringGlobals;
    return moduleManager;
}

KvStringData* KvStringGlobals::TakeFromCache(int capacity) {
    const KvCriticalSectionLock lock(cacheLock_);
    if (cachedCount_ == 0)
        return nullptr;

    // Looks for the smallest block that fits. With 20 units wanted and 100, 40 and 30 cached in
    // that order, each replaces the one before, and 30 ends the search because its excess of 10 is
    // below 16.
    KvStringData** best = nullptr;
    for (KvStringData*& slot : cache_) {
        if (!slot || slot->capacity < capacity || (best && slot->capacity >= (*best)->capacity))
            continue;
        best = &slot;
        if (slot->capacity - capacity < kGoodEnoughExcess)
            break;
    }
    if (!best)
        return nullptr;
    --cachedCount_;
    return std::exchange(*best, nullptr);
}

KvStringData* KvStringGlobals::AllocateData(int length, bool useCache) {
    int capacity = KvStringData::CheckLength(length) + 1;
    void* memory = nullptr;
    if (KvStringData* cached = useCache && capacity < kCachedCapacityLimit ? TakeFromCache(capacity) : nullptr) {
        // The block keeps its true size, which FreeData and later searches go by.
        capacity = cached->capacity;
        memory = cached;
    } else {
        memory = ::operator new(sizeof(KvStringData) + sizeof(wchar_t) * capacity);
    }
    // Only the header is set; the caller must fill and terminate the text.
    return new (memory) KvStringData{this, length, capacity, 1};
}

void KvStringGlobals::FreeData(KvStringData* data) {
    if (!data)
        return;
    const KvCriticalSectionLock lock(cacheLock_);
    const auto freeSlot = std::ranges::find(cache_, nullptr);
    if (data->capacity < kCachedCapacityLimit && freeSlot != cache_.end()) {
        *freeSlot = data;
        ++cachedCount_;
    } else {
        ::operator delete(data);
    }
}

wchar_t* KvStringGlobals::CreateEmptyBuffer() {
    return CreateString(L"", 0, 0, true, true, true);
}

wchar_t* KvStringGlobals::CreateZeroed(int length) {
    // The shared block has no room beyond its terminator, so it must not be written to.
    if (length == 0)
        return emptyText_;
    wchar_t* text = AllocateData(length, true)->Text();
    std::fill_n(text, length + 1, L'\0');
    return text;
}

wchar_t* KvStringGlobals::CreateFromAscii(const char* text) {
    const int length = text ? KvStringData::CheckLength(static_cast<int64_t>(std::strlen(text))) : 0;
    wchar_t* wide = CreateZeroed(length);
    // Through unsigned char, byte 0xE9 becomes unit 0xE9 instead of a sign-extended 0xFFE9.
    std::copy_n(reinterpret_cast<const unsigned char*>(text), length, wide);
    return wide;
}

wchar_t* KvStringGlobals::CreateString(const wchar_t* text, int textLength, int allocLength, bool allocateIfEmpty,
                                       bool exactLength, bool useCache) {
    int length = text ? textLength : 0;
    // Without exactLength, textLength is an upper bound: six units that hold abc, a zero and de
    // give 3, with exactLength all 6.
    if (text && (textLength == -1 || !exactLength))
        length = static_cast<int>(wcsnlen(text, textLength == -1 ? INT_MAX : textLength));
    if (allocLength == -1)
        allocLength = length;
    if (allocLength == 0 && !allocateIfEmpty)
        return emptyText_;

    KvStringData* data = AllocateData(allocLength, useCache);
    // A smaller allocLength cuts the text, a larger one leaves room after it.
    data->length = std::min(length, allocLength);
    *std::copy_n(text, data->length, data->Text()) = L'\0';
    return data->Text();
}

void KvStringGlobals::RefreshLocaleTables(bool setUserLocale) {
    // Must come before the loop, since the runtime answers by the locale in force.
    if (setUserLocale)
        std::setlocale(LC_ALL, "");
    for (size_t i = 0; i < kTableSize; ++i) {
        const auto unit = static_cast<wchar_t>(i);
        lowerCase_[i] = towlower(unit);
        classes_[i] = 0;
        for (const KvCharClass charClass : kCharClasses) {
            if (AskRuntime(unit, charClass))
                classes_[i] |= static_cast<uint32_t>(charClass);
        }
    }
}

wchar_t KvStringGlobals::Fold(wchar_t unit) {
    return unit < kTableSize ? Get()->lowerCase_[unit] : towlower(unit);
}

bool KvStringGlobals::IsOfClass(wchar_t unit, KvCharClass charClass) {
    if (unit < kTableSize)
        return (Get()->classes_[unit] & static_cast<uint32_t>(charClass)) != 0;
    return AskRuntime(unit, charClass);
}

int KvStringGlobals::CompareNoCase(const wchar_t* a, const wchar_t* b) {
    return CompareNoCaseN(a, b, INT_MAX);
}

int KvStringGlobals::CompareNoCaseN(const wchar_t* a, const wchar_t* b, int count) {
    for (int i = 0; i < count; ++i) {
        const int difference = Fold(a[i]) - Fold(b[i]);
        // Equal units that are zero end both texts, so neither is read past its terminator.
        if (difference != 0 || a[i] == L'\0')
            return difference;
    }
    return 0;
}
