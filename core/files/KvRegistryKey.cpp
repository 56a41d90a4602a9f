/*
 * Reads a value in two steps: Describe asks for its type and size, then ReadValue fetches the
 * bytes. A missing key or value leaves Describe as REG_NONE with size 0, which both queries turn
 * into their empty answer. QueryString and QueryInt call each other, but only for a type that the
 * other reads itself.
 */
#include "core/files/KvRegistryKey.h"

#include <string>
#include <utility>

bool KvRegistryKey::Open(HKEY parent, const wchar_t* subkey) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(parent, subkey, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    // The old key is closed only after the new one is open, so parent may be the very key held
    // here.
    Close();
    key_ = opened;
    return true;
}

void KvRegistryKey::Close() {
    if (key_)
        RegCloseKey(std::exchange(key_, nullptr));
}

KvString KvRegistryKey::QueryString(const wchar_t* name) const {
    const auto [type, size] = Describe(name);
    if (type == REG_DWORD)
        return KvString(QueryInt(name));
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return {};
    // The stored bytes need not end in a terminator, nor even in a whole unit.
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    // For 7 stored bytes the text has 4 units, room for 8 bytes. Going through c_str drops any
    // stored terminators.
    return ReadValue(name, text.data(), size) ? text.c_str() : L"";
}

int KvRegistryKey::QueryInt(const wchar_t* name) const {
    const DWORD type = Describe(name).type;
    if (type == REG_SZ)
        return QueryString(name).ToInt();
    int value = 0;
    // The 32 bits are taken as signed, so a stored 0xFFFFFFFF reads as -1.
    return type == REG_DWORD && ReadValue(name, &value, sizeof value) ? value : 0;
}

KvStringArray KvRegistryKey::GetSubkeyNames() const {
    constexpr DWORD kMaxNameLength = 255;
    KvStringArray names;
    wchar_t name[kMaxNameLength + 1];
    // The number of names found so far is also the index of the next subkey.
    while (key_ && RegEnumKeyW(key_, names.GetCount(), name, kMaxNameLength + 1) == ERROR_SUCCESS)
        names.Add(name);
    return names;
}

KvRegistryKey::ValueInfo KvRegistryKey::Describe(const wchar_t* name) const {
    ValueInfo info;
    const bool found = key_ && RegQueryValueExW(key_, name, nullptr, &info.type, nullptr, &info.size) == ERROR_SUCCESS;
    return found ? info : ValueInfo();
}

bool KvRegistryKey::ReadValue(const wchar_t* name, void* buffer, DWORD size) const {
    return RegQueryValueExW(key_, name, nullptr, nullptr, static_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS;
}
