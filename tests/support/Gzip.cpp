/*
 * Compresses a block of bytes in memory with a single call of zlib's deflate.
 */
#include "tests/support/Gzip.h"

#define ZLIB_CONST
#include <zlib.h>

Bytes Gzip(const Bytes& plain) {
    constexpr int kGzipFraming = 16;
    z_stream zlib{};
    deflateInit2(&zlib, Z_BEST_SPEED, Z_DEFLATED, MAX_WBITS + kGzipFraming, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY);
    zlib.next_in = plain.data();
    zlib.avail_in = static_cast<uInt>(plain.size());
    // Room for the worst case, so that one Z_FINISH call can write everything; the resize below
    // drops the rest.
    Bytes packed(deflateBound(&zlib, zlib.avail_in));
    zlib.next_out = packed.data();
    zlib.avail_out = static_cast<uInt>(packed.size());
    deflate(&zlib, Z_FINISH);
    packed.resize(zlib.total_out);
    deflateEnd(&zlib);
    return packed;
}
