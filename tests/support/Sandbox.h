// The portable installation in which a test runs. It is the test's alone, is also the current folder, and is
// removed afterwards, so nothing here needs cleaning up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/KvString.h"

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(std::string_view text);
Bytes Join(const std::vector<Bytes>& pieces);
/// The same bytes on every call, with no period that could hide a wrong offset.
Bytes PatternBytes(size_t size);

/// The full path of a name in the installation.
KvString SandboxPath(const wchar_t* name);

/// These go straight to Windows, so a long path needs its prefix. Writing makes the folders and throws on failure; a
/// file that cannot be read is empty.
void WriteBytes(const wchar_t* path, const Bytes& bytes);
Bytes ReadBytes(const wchar_t* path);
bool PathExists(const wchar_t* path);

/// The link's name is relative to the current folder and the target to the link, both with slashes. Throws on failure.
void MakeSymbolicLink(const wchar_t* link, const wchar_t* target);

/// Writes to the stand-in tools module's settings file; a null value deletes.
void WriteSetting(const wchar_t* section, const wchar_t* name, const wchar_t* value);

/// Collects what is sent to the tools module's logger while it lives, as "source: text" lines.
class CapturedLog {
public:
    CapturedLog();
    ~CapturedLog();

    std::string Text() const;
    bool Contains(std::string_view text) const { return Text().find(text) != std::string::npos; }

private:
    KvString path_;
};
