// One file-information object of pavdec.dll at a time, on a recording factory and a file in the sandbox.
#pragma once

#include "standins/host/Plugin.h"
#include "tests/end-to-end/tagging/FlacLayout.h"
#include "tests/support/RecordingFactory.h"
#include "tests/support/Testing.h"

constexpr wchar_t kAbsent[] = L"(none)";

/// Why Close leaves a file alone, as it logs it.
namespace Refused {
constexpr char kReplaced[] = "it has been renamed or replaced since it was opened";
constexpr char kUnknownName[] = "Windows does not know it by that name";
constexpr char kChanged[] = "its metadata has changed since it was read, or cannot be read again";
constexpr char kDamagedComments[] = "its comment block is damaged; remove all tags to write it";
constexpr char kRewritten[] = "it has been rewritten; open it again to write it";
constexpr char kReadOnly[] = "it is read-only";
}  // namespace Refused

/// The lengths of a title that fits ordinary padding, and of one that does not.
constexpr size_t kShort = 20;
constexpr size_t kLong = 9000;

KvString Repeat(wchar_t unit, size_t count);

/// The names of the files in a folder.
std::vector<std::wstring> ListFiles(const KvString& folder);

class TaggingTest : public testing::Test {
protected:
    /// Writes the file and opens it with a new object, as `path` and the suffix. Throws when it does not open.
    void Open(const Bytes& file, const wchar_t* suffix = L"");
    void Open(const FlacLayout& layout, const wchar_t* suffix = L"") { Open(layout.Join(), suffix); }
    void OpenWith(const Comments& comments, const wchar_t* suffix = L"");
    /// Opens the file as it is now.
    void Reopen(const wchar_t* suffix = L"");

    /// kAbsent when there is no answer.
    KvString Get(const wchar_t* name);
    bool Set(const wchar_t* name, const wchar_t* value) { return info->SetAttribute(name, value); }
    KvString Describe();

    FlacLayout Stored() const { return FlacLayout::Parse(ReadBytes(path)); }
    /// The last block of the type as libFLAC reads it from the file, or null.
    LibFlacBlock ReadWithLibFlac(FLAC__MetadataType type) const;
    /// Closes, and answers with the comments that libFLAC then finds.
    Comments CommentsAfterClose();
    /// Close must answer false, and log the reason once.
    void ExpectCloseRefused(const char* reason);

    KvString path = SandboxPath(L"music\\song.flac");
    host::Plugin plugin;
    RecordingFactory factory;
    KvOwnedPtr<IKvAudioFileInfo> info = plugin.CreateFileInfo(factory);
};
