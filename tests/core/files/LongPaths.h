// Paths beyond MAX_PATH, for the tests of files.
#pragma once

#include <string>

#include "tests/support/Sandbox.h"

inline KvString Letters(int count) {
    return KvString(std::wstring(count, L'n'));
}

/// A name, relative to the sandbox, in a folder that is too deep for Windows without the prefix.
inline KvString DeepName(const wchar_t* name) {
    return Letters(140) + L"\\Müzik 音楽\\" + Letters(140) + L"\\" + name;
}

/// The path by which Windows itself knows a name in the sandbox.
inline KvString PrefixedPath(const wchar_t* name) {
    return KvString(L"\\\\?\\") + SandboxPath(name);
}
