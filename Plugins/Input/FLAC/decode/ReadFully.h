#pragma once

#include <cstdint>

#include "core/platform/IKvReader.h"

/// A network reader delivers what has arrived so far. This goes on until it has `count` bytes or the source ends, and
/// returns how many it got.
inline int ReadFully(IKvReader& reader, void* buffer, int count) {
    int total = 0;
    while (total < count) {
        const int got = reader.Read(static_cast<uint8_t*>(buffer) + total, count - total);
        if (got < 1)
            break;
        total += got;
    }
    return total;
}
