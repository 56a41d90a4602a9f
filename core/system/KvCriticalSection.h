// A lock that one thread may enter more than once, and the scope that holds it.
#pragma once

#include "core/platform/Win32.h"

class KvCriticalSection {
public:
    KvCriticalSection() { InitializeCriticalSection(&section_); }
    KvCriticalSection(const KvCriticalSection&) = delete;
    KvCriticalSection& operator=(const KvCriticalSection&) = delete;
    ~KvCriticalSection() { DeleteCriticalSection(&section_); }

    void Enter() { EnterCriticalSection(&section_); }
    void Leave() { LeaveCriticalSection(&section_); }

private:
    CRITICAL_SECTION section_;
};

class KvCriticalSectionLock {
public:
    explicit KvCriticalSectionLock(KvCriticalSection& section) : section_(section) { section_.Enter(); }
    KvCriticalSectionLock(const KvCriticalSectionLock&) = delete;
    KvCriticalSectionLock& operator=(const KvCriticalSectionLock&) = delete;
    ~KvCriticalSectionLock() { section_.Leave(); }

private:
    KvCriticalSection& section_;
};
