#include "core/files/CGzipDecoder.h"

#include <algorithm>
#include <cstring>

#include "core/files/KvFile.h"
#include "core/files/KvFileSystem.h"
#include "core/module/KvSharedTools.h"

namespace {

constexpr int64_t kExpectedRatio = 3;
constexpr int64_t kLargestReadSize = 16 << 20;
constexpr int64_t kFileReadSize = 16'384;
constexpr int64_t kSmallestGrowStep = 16'384;

/// Hands all that the stream yields to `store`. True when it yielded something and came to a proper end.
template <class Store>
bool Drain(IKvDecompressStream& stream, int64_t readSize, Store store) {
    KvByteBuffer buffer;
    uint8_t* const bytes = buffer.Reserve(readSize, true, 0, true);
    if (!bytes)
        return false;
    for (bool yielded = false;; yielded = true) {
        const int decoded = stream.Read(bytes, static_cast<int>(readSize));
        if (decoded < 1)
            return yielded && decoded == 0;
        if (!store(bytes, decoded))
            return false;
    }
}

bool Append(KvByteBuffer& out, const uint8_t* bytes, int count) {
    uint8_t* const room = out.Reserve(count, false, std::max(kSmallestGrowStep, out.GetSize() / 2), true);
    if (room)
        std::memcpy(room, bytes, count);
    return room != nullptr;
}

}  // namespace

CGzipDecoder::CGzipDecoder() : service_(KvGetCompressionService()) {
    if (!service_)
        return;
    firstObject_.AssignOwned(service_->CreateFirstObject());
    secondObject_.AssignOwned(service_->CreateSecondObject());
}

bool CGzipDecoder::DecodeBuffer(KvByteBuffer* out, const void* data, uint32_t size) {
    out->Free();
    const KvOwnedPtr<IKvDecompressStream> stream(service_ ? service_->OpenMemory(data, size) : nullptr);
    const auto append = [out](const uint8_t* bytes, int count) { return Append(*out, bytes, count); };
    if (stream && Drain(*stream, std::min(kExpectedRatio * size, kLargestReadSize), append))
        return true;
    out->Free();
    return false;
}

bool CGzipDecoder::DecodeFile(const KvString& source, const KvString& destination, int) {
    const KvString& target = destination.IsEmpty() ? source : destination;
    const KvString temporary = target + L".tmp";
    return DecodeToNewFile(source, temporary) && KvFileSystem::SafeReplaceFile(target, temporary, 0, false);
}

bool CGzipDecoder::DecodeToNewFile(const KvString& source, const KvString& path) {
    const KvOwnedPtr<IKvDecompressStream> stream(service_ ? service_->OpenFile(source) : nullptr);
    KvFile file(KvFilename::Verbatim(path),
                {.access = KvFileAccess::kRead | KvFileAccess::kWrite, .disposition = KvFileDisposition::CreateAlways});
    if (!stream || !file.Open())
        return false;

    const auto write = [&file](const uint8_t* bytes, int count) { return file.Write(bytes, count) == count; };
    if (Drain(*stream, kFileReadSize, write))
        return true;
    file.Close();
    KvFileSystem::DeleteFile(path);
    return false;
}
