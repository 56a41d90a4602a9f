/*
 * Lets libFLAC work on an IKvReader through functions that behave like fread, fwrite, fseek, ftell
 * and feof. Reads and writes go to the reader as byte counts, capped at INT_MAX, and come back as
 * whole items.
 */
#include "Plugins/Input/FLAC/tags/ReaderCallbacks.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "Plugins/Input/FLAC/decode/ReadFully.h"
#include "core/platform/IKvReader.h"

namespace {

// IOSeek casts C's origin straight to KvSeekOrigin, so the values have to agree.
static_assert(SEEK_SET == static_cast<int>(KvSeekOrigin::Start) &&
              SEEK_CUR == static_cast<int>(KvSeekOrigin::Current) && SEEK_END == static_cast<int>(KvSeekOrigin::End));

IKvReader& ReaderOf(FLAC__IOHandle handle) {
    return *static_cast<IKvReader*>(handle);
}

int LimitToOneCall(size_t bytes) {
    return static_cast<int>(std::min<size_t>(bytes, INT_MAX));
}

}  // namespace

size_t IORead(void* buffer, size_t size, size_t count, FLAC__IOHandle handle) noexcept {
    // The test for zero also guards the division by `size` below.
    if (size * count == 0 || IOEof(handle))
        return 0;
    // libFLAC takes a short read for a truncated file, but a reader may well deliver in pieces.
    return static_cast<size_t>(ReadFully(ReaderOf(handle), buffer, LimitToOneCall(size * count))) / size;
}

size_t IOWrite(const void* buffer, size_t size, size_t count, FLAC__IOHandle handle) noexcept {
    if (size * count == 0)
        return 0;
    const int written = ReaderOf(handle).Write(buffer, LimitToOneCall(size * count));
    // Bytes become whole items: 10 bytes written in items of 4 count as 2. Zero or a negative
    // answer counts as nothing written.
    return written < 1 ? 0 : static_cast<size_t>(written) / size;
}

int IOSeek(FLAC__IOHandle handle, FLAC__int64 offset, int origin) noexcept {
    IKvReader& reader = ReaderOf(handle);
    // Worked out before the seek, which moves the position. From 100, an offset of 20 with
    // SEEK_CUR must arrive at 120; a reader that stops at 110 is reported as a failure.
    const int64_t base = origin == SEEK_CUR ? reader.GetPosition() : origin == SEEK_END ? reader.GetLength() : 0;
    const int64_t position = reader.Seek(offset, static_cast<KvSeekOrigin>(origin));
    return position >= 0 && position == base + offset ? 0 : -1;
}

FLAC__int64 IOTell(FLAC__IOHandle handle) noexcept {
    return ReaderOf(handle).IsSeekable() ? ReaderOf(handle).GetPosition() : -1;
}

int IOEof(FLAC__IOHandle handle) noexcept {
    return ReaderOf(handle).GetLength() == ReaderOf(handle).GetPosition();
}
