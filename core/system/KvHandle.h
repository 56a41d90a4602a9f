// The owner of a kernel handle. Both of Windows' failure values, null and INVALID_HANDLE_VALUE, leave it empty.
#pragma once

#include <utility>

#include "core/platform/Win32.h"

class KvHandle {
public:
    KvHandle() = default;
    explicit KvHandle(HANDLE handle) { Reset(handle); }
    KvHandle(KvHandle&& other) noexcept : handle_(other.Detach()) {}
    ~KvHandle() { Reset(); }

    KvHandle& operator=(KvHandle&& other) noexcept {
        Reset(other.Detach());
        return *this;
    }

    HANDLE Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    HANDLE Detach() { return std::exchange(handle_, nullptr); }

    void Reset(HANDLE handle = nullptr) {
        if (handle_)
            CloseHandle(handle_);
        handle_ = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
    }

private:
    HANDLE handle_ = nullptr;
};
