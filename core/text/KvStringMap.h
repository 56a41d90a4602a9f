// Maps and sets whose keys are texts compared without regard to case. A key keeps the spelling it was added with.
#pragma once

#include <cstdint>

#include "core/containers/KvMap.h"
#include "core/text/KvString.h"

/// Ignores case; 0 for a null or empty text.
uint64_t KvStringHash(const wchar_t* text);

template <class VALUE, class ARG_VALUE = const VALUE&>
class KvStringMap : public KvMap<KvString, const wchar_t*, VALUE, ARG_VALUE> {
protected:
    uint32_t HashKey(const wchar_t* key) const override { return static_cast<uint32_t>(KvStringHash(key)); }

    bool CompareKeys(const wchar_t* key, const wchar_t* nodeKey) const override {
        return KvStringEqualNoCase(key, nodeKey);
    }
};

class KvStringUniqueList : public KvStringMap<KvNoValue> {
public:
    /// False when the text was there already.
    bool Add(const wchar_t* text);
};

/// Stands for a text where a rare false match does no harm.
struct KvStringHashBase {
    explicit KvStringHashBase(const wchar_t* text) : hash(KvStringHash(text)) {}
    bool operator==(const KvStringHashBase&) const = default;

    uint64_t hash;
};

class KvStringCRCUniqueList : public KvMap<KvStringHashBase, const KvStringHashBase&, KvNoValue, KvNoValue> {
public:
    void Add(const KvStringHashBase& key, bool* added) { FindOrAdd(key, added); }

protected:
    uint32_t HashKey(const KvStringHashBase& key) const override { return static_cast<uint32_t>(key.hash); }
};
