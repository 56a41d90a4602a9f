// Bytes in memory, to be read. It is open from the start, and closing it changes nothing.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "standins/reader/BaseReader.h"

namespace reader {

class MemoryReader : public BaseReader {
public:
    explicit MemoryReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    /// A copy of an open source, at the same position. Null when the source cannot seek or cannot be read whole, or
    /// memory runs out. The source's position is kept.
    static std::unique_ptr<MemoryReader> CopyOf(IKvReader& source);

    bool Open() override;
    void Close() override {}
    int Read(void* buffer, int count) override;
    int64_t GetLength() override { return std::ssize(bytes_); }
    int64_t GetPosition() override { return position_; }
    int64_t Seek(int64_t position, KvSeekOrigin origin) override;

private:
    std::vector<uint8_t> bytes_;
    int64_t position_ = 0;
};

}  // namespace reader
