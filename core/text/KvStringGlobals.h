// The string manager of this module: a small cache of freed blocks, the shared empty text, and tables that make
// case folding and classification of the first 256 units cheap. It is never destroyed, so strings may outlive any
// static object. Any thread may use it.
#pragma once

#include <array>
#include <cstdint>

#include "core/system/KvCriticalSection.h"
#include "core/text/KvStringData.h"

enum class KvCharClass : uint32_t { Digit = 1, Alpha = 2, Space = 4, Upper = 8, Lower = 16, Punct = 32, Print = 64 };

class KvStringGlobals final : public IKvStringManager {
public:
    KvStringGlobals();

    static KvStringGlobals* Get();

    KvStringData* AllocateData(int length, bool useCache) override;
    void FreeData(KvStringData* data) override;
    wchar_t* CreateEmptyBuffer() override;
    wchar_t* CreateZeroed(int length) override;
    wchar_t* CreateFromAscii(const char* text) override;
    wchar_t* CreateString(const wchar_t* text, int textLength, int allocLength, bool allocateIfEmpty, bool exactLength,
                          bool useCache) override;
    wchar_t* GetEmptyString() override { return emptyText_; }

    /// Rebuilds the tables, after switching the runtime to the user's locale when asked. Takes no lock.
    void RefreshLocaleTables(bool setUserLocale);

    static wchar_t Fold(wchar_t unit);
    static bool IsOfClass(wchar_t unit, KvCharClass charClass);
    static bool IsDigit(wchar_t unit) { return IsOfClass(unit, KvCharClass::Digit); }
    static bool IsSpace(wchar_t unit) { return IsOfClass(unit, KvCharClass::Space); }

    /// The difference of the first folded units that differ.
    static int CompareNoCase(const wchar_t* a, const wchar_t* b);
    static int CompareNoCaseN(const wchar_t* a, const wchar_t* b, int count);

private:
    static constexpr size_t kCacheSlots = 16;
    static constexpr size_t kTableSize = 256;

    KvStringData* TakeFromCache(int capacity);

    KvCriticalSection cacheLock_;
    wchar_t* emptyText_ = nullptr;
    std::array<KvStringData*, kCacheSlots> cache_{};
    int cachedCount_ = 0;
    std::array<wchar_t, kTableSize> lowerCase_{};
    std::array<uint32_t, kTableSize> classes_{};
};
