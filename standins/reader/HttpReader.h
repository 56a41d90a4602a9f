// An HTTP or HTTPS resource. With a length it behaves like a file: reads are whole, and it seeks by asking for a
// range. Without one it is a stream, whose reads hand over what has arrived. A read answers 0 at the end, and -1 when
// the transfer ended before its length, timed out or was cut by Close. A stream that the server closes has ended, even
// in the middle of a chunk: the WinINet of Wine does not tell the two apart.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "core/system/KvCriticalSection.h"
#include "core/system/KvHandle.h"
#include "standins/reader/BaseReader.h"
#include "standins/reader/HttpTransfer.h"

namespace reader {

class HttpReader : public BaseReader {
public:
    explicit HttpReader(const wchar_t* url) : url_(url) {}

    /// True for a status of success; GetInfo tells of any answer.
    bool Open() override;
    void Close() override;
    int Read(void* buffer, int count) override;
    int64_t GetLength() override { return length_; }
    int64_t GetPosition() override { return position_; }
    int64_t Seek(int64_t position, KvSeekOrigin origin) override;
    bool IsStream() override { return length_ < 0; }
    bool IsRemote() override { return true; }
    bool IsSeekable() override { return !IsStream(); }
    bool IsComplete() override { return complete_; }
    BSTR GetInfo(const wchar_t* key) override { return SysAllocString(GetInfoText(key)); }
    void SetTimeout(int milliseconds) override { timeoutMs_ = milliseconds > 0 ? milliseconds : kDefaultTimeoutMs; }

private:
    using TransferPtr = std::shared_ptr<HttpTransfer>;

    static constexpr int kDefaultTimeoutMs = 30'000;

    KvString GetInfoText(const KvString& key) const;
    HttpRequest MakeRequest() const;
    /// Null when no answer came.
    TransferPtr StartTransfer();
    /// The transfer, restarted if a seek has left it behind; null once closed or failed.
    TransferPtr GetTransferAtPosition();
    void SetTransfer(TransferPtr transfer);
    int ReadSome(uint8_t* buffer, int count);
    /// False, and the transfer is given up, when the step timed out or was cut.
    bool Await(std::function<void()> step);

    KvString url_;
    int timeoutMs_ = kDefaultTimeoutMs;
    HttpResponse response_;
    int64_t length_ = -1;
    int64_t position_ = 0;
    int64_t transferPosition_ = 0;
    bool sought_ = false;
    std::atomic<bool> complete_ = false;
    KvHandle closed_{CreateEventW(nullptr, TRUE, TRUE, nullptr)};
    KvCriticalSection transferLock_;
    TransferPtr transfer_;
};

}  // namespace reader
