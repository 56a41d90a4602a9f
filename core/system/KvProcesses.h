// Other programs, and this one's console.
#pragma once

#include "core/platform/Win32.h"
#include "core/text/KvString.h"

/// Opens a program, document or URL with the shell's default action.
bool RunProgram(const KvString& file);

/// The file name, without its folder, of the program that owns the window; empty when it is not found.
KvString KvGetWindowProcessName(HWND window);

/// printf to standard output.
[[gnu::format(gnu_printf, 1, 2)]] void KvPrintConsole(const char* format, ...);
