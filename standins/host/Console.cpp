/*
 * Chooses for each write between the console call and plain file output, and keeps a status line
 * current by writing over it from the first column.
 */
#include "standins/host/Console.h"

#include <string>

#include "core/platform/Win32.h"

namespace host {
namespace {

HANDLE GetHandle(Output output) {
    return GetStdHandle(output == Output::Standard ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

/// Not KvWideToUtf8, whose form of a surrogate pair other programs do not read.
std::string ToStandardUtf8(const KvString& text) {
    const auto convert = [&](char* bytes, size_t size) {
        return WideCharToMultiByte(CP_UTF8, 0, text, text.GetLength(), bytes, static_cast<int>(size), nullptr, nullptr);
    };
    // The first call has no buffer and only measures.
    std::string bytes(convert(nullptr, 0), '\0');
    convert(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace

bool IsTerminal(Output output) {
    DWORD mode = 0;
    // Windows gives a console mode for consoles only, so a pipe or a file fails here.
    return GetConsoleMode(GetHandle(output), &mode);
}

void Write(Output output, const KvString& text) {
    DWORD written = 0;
    if (IsTerminal(output)) {
        WriteConsoleW(GetHandle(output), text.GetString(), text.GetLength(), &written, nullptr);
    } else {
        const std::string bytes = ToStandardUtf8(text);
        WriteFile(GetHandle(output), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
}

void StatusLine::Show(const KvString& text) {
    if (!visible_ || text == shown_)
        return;
    KvString line = text;
    // Spaces cover the rest of a longer line shown before, and the carriage return lets the next
    // one start over it.
    while (line.GetLength() < shown_.GetLength())
        line += L' ';
    Write(Output::Errors, line + L"\r");
    shown_ = text;
}

}  // namespace host
