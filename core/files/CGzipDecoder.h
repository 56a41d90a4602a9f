// Decodes gzip through the tools module. Data that is damaged, cut short or decodes to nothing fails, and none of it
// is delivered. Without the module's service every decode fails.
#pragma once

#include <cstdint>

#include "core/containers/KvByteBuffer.h"
#include "core/containers/KvOwnedPtr.h"
#include "core/platform/IKvTools.h"
#include "core/text/KvString.h"

class CGzipDecoder {
public:
    CGzipDecoder();

    /// The data must not lie in `out`, which is empty after a failure.
    bool DecodeBuffer(KvByteBuffer* out, const void* data, uint32_t size);
    /// An empty destination means the source itself. After a failure the destination is as it was.
    bool DecodeFile(const KvString& source, const KvString& destination, int unused = 0);

private:
    bool DecodeToNewFile(const KvString& source, const KvString& path);

    // In the reverse of the order in which they are released.
    KvOwnedPtr<IKvCompressionObject> secondObject_;
    KvOwnedPtr<IKvCompressionService> service_;
    KvOwnedPtr<IKvCompressionObject> firstObject_;
};
