// A named block of memory. Whoever opens a name first creates it, zeroed; it lasts while anybody holds it.
#pragma once

#include <cstdint>

#include "core/system/KvHandle.h"
#include "core/text/KvString.h"

class KvSharedMemory {
public:
    static constexpr uint32_t kSize = 3184;

    KvSharedMemory() = default;
    KvSharedMemory(const KvSharedMemory&) = delete;
    KvSharedMemory& operator=(const KvSharedMemory&) = delete;
    virtual ~KvSharedMemory() { Close(); }

    /// Closes the block held before. An empty name fails.
    bool Open(const KvString& name);
    void Close();
    /// Null while nothing is open.
    void* GetView() const { return view_; }

private:
    KvHandle mapping_;
    void* view_ = nullptr;
};
