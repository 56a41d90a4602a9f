#include "standins/reader/MemoryReader.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <span>

namespace reader {
namespace {

bool ReadWhole(IKvReader& source, std::span<uint8_t> rest) {
    constexpr size_t kChunkSize = 1 << 24;
    if (source.Seek(0, KvSeekOrigin::Start) != 0)
        return false;
    while (!rest.empty()) {
        const int read = source.Read(rest.data(), static_cast<int>(std::min(rest.size(), kChunkSize)));
        if (read < 1)
            return false;
        rest = rest.subspan(read);
    }
    return true;
}

}  // namespace

std::unique_ptr<MemoryReader> MemoryReader::CopyOf(IKvReader& source) {
    const int64_t length = source.IsSeekable() ? source.GetLength() : -1;
    if (length < 0)
        return nullptr;

    std::unique_ptr<MemoryReader> copy;
    try {
        copy = std::make_unique<MemoryReader>(std::vector<uint8_t>(length));
    } catch (const std::exception&) {
        return nullptr;
    }
    copy->position_ = source.GetPosition();
    const bool whole = ReadWhole(source, copy->bytes_);
    source.Seek(copy->position_, KvSeekOrigin::Start);
    return whole ? std::move(copy) : nullptr;
}

bool MemoryReader::Open() {
    position_ = 0;
    return true;
}

int MemoryReader::Read(void* buffer, int count) {
    const int64_t available = std::min<int64_t>(count, GetLength() - position_);
    if (available < 1)
        return 0;
    std::memcpy(buffer, &bytes_[position_], available);
    position_ += available;
    return static_cast<int>(available);
}

int64_t MemoryReader::Seek(int64_t position, KvSeekOrigin origin) {
    const int64_t target = GetSeekTarget(position, origin);
    if (target < 0)
        return -1;
    position_ = target;
    return position_;
}

}  // namespace reader
