// Reads a local file or an internet resource whole, into a buffer or through a writer, with limits, progress and a
// check of the content. An answer in gzip is delivered decoded. A load that fails leaves the buffer empty.
// It may be cancelled from any thread; everything else is for one thread at a time.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/containers/KvByteBuffer.h"
#include "core/containers/KvOwnedPtr.h"
#include "core/files/KvCancelState.h"
#include "core/files/KvFilename.h"
#include "core/files/KvLoadProgress.h"
#include "core/platform/IKvReader.h"
#include "core/text/KvStringArray.h"

class IKvContentChecker {
public:
    /// False refuses the content, of which the buffer holds what has come so far.
    virtual bool Check(const KvByteBuffer& content, int argument) = 0;

protected:
    ~IKvContentChecker() = default;
};

class CFileLoader final : public IKvWaitMessageCallback, public ICancelHelperCallback {
public:
    /// Made once for a load into a buffer, on the bytes as they are transferred.
    struct ContentCheck {
        IKvContentChecker* checker = nullptr;
        int argument = 0;
        KvString requiredMarker;  ///< Looked for in the ANSI code page and in UTF-16.
        int threshold = 0;        ///< The bytes to wait for; with 0 the first chunk is checked.
        bool atEnd = true;        ///< Content that is shorter than the threshold is checked too.
    };

    struct Options {
        uint64_t startOffset = 0;
        int64_t byteLimit = -1;       ///< Applies when positive.
        bool failAboveLimit = false;  ///< A source that is known to be longer fails instead of being cut.
        bool allowInternet = true;
        /// False reads a local file directly, and then without progress, cancelling or a content check.
        bool localThroughReader = true;
        int timeoutMs = 20'000;
        ContentCheck check;
        KvLoadProgress::Options progress;
    };

    CFileLoader() { Reset(); }

    Options& GetOptions() { return options_; }

    /// Shares a cancel state with other work; null goes back to the loader's own. Not during a load.
    void LinkCancelState(KvCancelState* shared) { cancelState_ = shared ? shared : &ownCancelState_; }

    /// These two hold for the next load only. "Accept-Encoding: gzip" is always sent.
    bool SetRequestHeaders(const KvStringArray& lines);
    void SetTransferOptions(int64_t first, int second) { transferOptions_ = {first, second}; }
    void Reset();

    /// The content goes to `out` or, without one, to `writer`, which is closed afterwards. `destination` is the
    /// writer's file, and the local copy to which `ifModifiedSince` refers; when that copy is current the load fails
    /// with the status code "304". `createWriter` asks for the writer to be created once the source has opened, and
    /// tells whether it was.
    bool Load(const KvFilename& source, KvByteBuffer* out, IKvReader* writer = nullptr,
              const KvFilename& destination = {}, bool* createWriter = nullptr,
              const double* ifModifiedSince = nullptr);

    /// What the source of the last load answered; empty when that load did not get as far as asking.
    const KvString& GetLocation() const { return location_; }
    const KvString& GetAllHeaders() const { return allHeaders_; }
    const KvString& GetStatusCode() const { return statusCode_; }
    KvString GetHeaderValue(const wchar_t* name) const;

    bool SetCancel(bool cancel) override;
    void OnCancel() override { SetCancel(true); }

private:
    class Session;

    /// The arguments of one load.
    struct Job {
        const KvFilename& source;
        KvByteBuffer* out;
        IKvReader* writer;
        const KvFilename& destination;
        bool* createWriter;
        double ifModifiedSince;
    };

    struct TransferOptions {
        int64_t first = 0;
        int second = 0;
    };

    bool ReadLocalFile(const KvFilename& source, KvByteBuffer* out) const;
    bool ReadWithReader(const Job& job, KvLoadProgress& progress);

    void SetReader(KvOwnedPtr<IKvReader> reader);
    bool OpenSource(const KvFilename& source);
    KvString GetReaderInfo(const wchar_t* key) const;
    bool IsLocalCopyCurrent(const Job& job) const;
    bool Transfer(const Job& job, int64_t total, bool lengthKnown, KvLoadProgress& progress);
    bool IsContentAcceptable(const KvByteBuffer& content) const;
    bool DecodeContent(const Job& job) const;

    Options options_;
    KvStringArray requestInfo_;
    TransferOptions transferOptions_;
    KvString location_;
    KvString allHeaders_;
    KvString statusCode_;

    KvCancelState ownCancelState_;
    KvCancelState* cancelState_ = &ownCancelState_;
    /// Keeps the reader alive while another thread closes it.
    KvCriticalSection readerLock_;
    KvOwnedPtr<IKvReader> reader_;
    std::atomic<bool> busy_ = false;
};

/// Loads a file or URL with the loader's defaults.
bool KvLoadToBuffer(KvByteBuffer& out, const KvFilename& source, int unused1 = 0, int unused2 = 0);
