// One HTTP or HTTPS request and its answer, through WinINet. Send and Receive block, and cannot be interrupted.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "core/text/KvString.h"

namespace reader {

struct HttpRequest {
    KvString url;
    KvString method;
    KvString headers;  ///< Every line ends in CR LF.
    int timeoutMs = 0;
};

struct HttpResponse {
    /// Empty when there is no such header.
    KvString GetHeader(const wchar_t* name) const;

    int status = 0;  ///< 0 when no answer came.
    KvString url;    ///< After redirections.
    KvString headers;
};

class HttpTransfer {
public:
    void Send(const HttpRequest& request);
    const HttpResponse& GetResponse() const { return response_; }

    /// Waits for more of the body. Nothing is unread afterwards when the body has ended or the transfer has failed.
    void Receive();
    bool HasFailed() const { return failed_; }

    bool HasUnread() const { return !unread_.empty(); }
    /// Hands out up to `count` of the bytes received.
    std::span<const uint8_t> Take(int64_t count);

private:
    struct CloseInternetHandle {
        void operator()(void* handle) const;
    };
    using InternetHandle = std::unique_ptr<void, CloseInternetHandle>;

    static constexpr size_t kBufferSize = 65536;

    bool OpenRequest(const HttpRequest& request);

    InternetHandle session_;
    InternetHandle connection_;
    InternetHandle request_;
    HttpResponse response_;
    std::array<uint8_t, kBufferSize> buffer_{};
    std::span<const uint8_t> unread_;
    bool failed_ = false;
};

}  // namespace reader
