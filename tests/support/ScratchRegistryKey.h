// A registry key that is one test's alone, although tests that run side by side share the registry.
#pragma once

#include "core/platform/Win32.h"
#include "core/text/KvFormat.h"

class ScratchRegistryKey {
public:
    ScratchRegistryKey() { RegCreateKeyW(HKEY_CURRENT_USER, path_, &key_); }

    ~ScratchRegistryKey() {
        RegCloseKey(key_);
        RegDeleteTreeW(HKEY_CURRENT_USER, path_);
    }

    HKEY Get() const { return key_; }

    /// These make the subkey.
    void Set(const wchar_t* subkey, const wchar_t* name, DWORD type, const void* data, DWORD size) const {
        RegSetKeyValueW(key_, subkey, name, type, data, size);
    }

    void SetText(const wchar_t* subkey, const wchar_t* name, const wchar_t* text, DWORD type = REG_SZ) const {
        Set(subkey, name, type, text, (KvStringLength(text) + 1) * DWORD{sizeof(wchar_t)});
    }

private:
    KvString path_ = KvFormat(L"Software\\pavdec test %d", GetCurrentProcessId());
    HKEY key_ = nullptr;
};
