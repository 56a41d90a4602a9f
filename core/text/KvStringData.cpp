#include "core/text/KvStringData.h"

#include <new>

int KvStringData::CheckLength(int64_t length) {
    if (length < 0 || length > kMaxLength)
        throw std::bad_alloc();
    return static_cast<int>(length);
}

int KvStringData::Release() {
    if (references == kStaticEmpty)
        return INT32_MAX;
    const int left = IsLocked() ? 0 : --references;
    if (left > 0)
        return left;
    owner->FreeData(this);
    return 0;
}
