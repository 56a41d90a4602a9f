// The owner of one registry key that is open for reading. What is not there reads as empty or 0.
#pragma once

#include "core/platform/Win32.h"
#include "core/text/KvString.h"
#include "core/text/KvStringArray.h"

class KvRegistryKey {
public:
    KvRegistryKey() = default;
    KvRegistryKey(const KvRegistryKey&) = delete;
    KvRegistryKey& operator=(const KvRegistryKey&) = delete;
    ~KvRegistryKey() { Close(); }

    /// A failure leaves the key held before.
    bool Open(HKEY parent, const wchar_t* subkey);
    void Close();
    HKEY Get() const { return key_; }

    /// A text, with its variables unexpanded, or a number in decimal. An empty name is the default value.
    KvString QueryString(const wchar_t* name) const;
    /// A number, or a plain text read as one.
    int QueryInt(const wchar_t* name) const;
    KvStringArray GetSubkeyNames() const;

private:
    struct ValueInfo {
        DWORD type = REG_NONE;
        DWORD size = 0;
    };

    ValueInfo Describe(const wchar_t* name) const;
    bool ReadValue(const wchar_t* name, void* buffer, DWORD size) const;

    HKEY key_ = nullptr;
};
