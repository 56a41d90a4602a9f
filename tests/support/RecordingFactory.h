// The host's reader factory, with readers that are counted and can be made to misbehave.
#pragma once

#include <atomic>
#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/IKvReader.h"
#include "tests/support/Sandbox.h"

/// Counts the calls of one operation, over all readers of a factory, and picks those that fail.
struct CallCounter {
    /// Lets the `n`th call from now fail, counting from 1, and `count - 1` more after it.
    void FailAt(int n, int count = 1) {
        firstFailure = calls + n;
        failures = count;
    }
    void FailFrom(int n) { FailAt(n, INT_MAX); }
    void StopFailing() { failures = 0; }
    bool HasFailed() const { return failures > 0 && calls >= firstFailure; }

    /// Counts a call; false when it is to fail.
    bool Admit() {
        ++calls;
        if (beforeEach)
            beforeEach();
        return calls < firstFailure || calls - firstFailure >= failures;
    }

    int calls = 0;
    int firstFailure = 0;
    int failures = 0;
    std::function<void()> beforeEach;
};

/// Its members may be changed at any time, and apply to the readers that exist already too.
class RecordingFactory final : public IKvReaderFactory {
public:
    struct Request {
        KvString path;
        KvReaderMode mode;
        int openFlags;
    };

    void Reserved() override {}
    IKvReader* CreateReader(const wchar_t* path, KvReaderMode mode, int openFlags) override;

    std::vector<Request> requests;
    std::map<std::wstring, std::wstring> properties;  ///< As last set on any reader.
    std::atomic<int> liveReaders = 0;
    size_t bytesRead = 0;

    /// `creations` are calls of CreateReader; `opens` are those of Open and Create.
    CallCounter creations, opens, reads, writes, seeks;
    int maxReadSize = INT_MAX;
    bool failedWritesStoreHalf = false;

    /// When set, every new reader reads these bytes, whatever its path.
    std::optional<Bytes> contents;
    /// When set, every new reader is one for a file, and lets others do this with it; see KvFileShare.
    std::optional<uint32_t> share;
    /// Names that this host takes for another file.
    std::map<std::wstring, KvString> aliases;
    /// These replace the real reader's answers. A reader that is not seekable refuses to seek and has no length.
    std::optional<bool> isStream, isRemote, isSeekable;
    std::optional<int64_t> length;
    std::map<std::wstring, std::wstring> info;  ///< For IKvReader::GetInfo.
};
