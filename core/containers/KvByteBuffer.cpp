#include "core/containers/KvByteBuffer.h"

#include <algorithm>
#include <new>
#include <utility>

KvByteBuffer::KvByteBuffer(KvByteBuffer&& other) noexcept {
    *this = std::move(other);
}

KvByteBuffer& KvByteBuffer::operator=(KvByteBuffer&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
}

void KvByteBuffer::Free() {
    *this = KvByteBuffer();
}

uint8_t* KvByteBuffer::Reserve(int64_t count, bool zeroFill, int64_t growStep, bool commit) {
    count = std::max<int64_t>(count, 0);
    if (std::max(count, growStep) > INT64_MAX - capacity_)
        return nullptr;

    const int64_t needed = size_ + count;
    if (needed > capacity_) {
        const int64_t capacity = std::max(capacity_ + growStep, needed);
        std::unique_ptr<uint8_t[]> grown(new (std::nothrow) uint8_t[static_cast<size_t>(capacity)]);
        if (!grown)
            return nullptr;
        std::copy_n(data_.get(), size_, grown.get());
        data_ = std::move(grown);
        capacity_ = capacity;
    }

    uint8_t* added = data_.get() + size_;
    if (zeroFill)
        std::fill_n(added, count, uint8_t{0});
    if (commit)
        size_ = needed;
    return added;
}

bool KvByteBuffer::SetSize(int64_t size, bool zeroFill) {
    if (size > size_)
        Reserve(size - size_, zeroFill, 0, true);
    else
        size_ = std::max<int64_t>(size, 0);
    return true;
}

int KvByteBuffer::Find(const uint8_t* pattern, int64_t patternLength) const {
    if (!pattern || patternLength < 1)
        return -1;
    const uint8_t* end = GetData() + size_;
    const uint8_t* found = std::search(GetData(), end, pattern, pattern + patternLength);
    return found == end ? -1 : static_cast<int>(found - GetData());
}
