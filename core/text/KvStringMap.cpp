/*
 * Hashes texts by their folded units, so that spellings which differ only in case meet in one map
 * entry, and reports whether a set gained a text.
 */
#include "core/text/KvStringMap.h"

#include "core/text/KvStringGlobals.h"

uint64_t KvStringHash(const wchar_t* text) {
    constexpr uint64_t kMultiplier = 65599;
    uint64_t hash = 0;
    for (; text && *text; ++text)
        hash = hash * kMultiplier + KvStringGlobals::Fold(*text);
    return hash;
}

bool KvStringUniqueList::Add(const wchar_t* text) {
    bool added = false;
    FindOrAdd(text, &added);
    return added;
}
