// Gzip decoding through zlib.
#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "standins/reader/FileReader.h"
#include "standins/reader/MemoryReader.h"
#include "standins/tools/Services.h"

namespace tools {
namespace {

/// Decodes every member of the source, one after the other.
class GzipStream final : public IKvDecompressStream {
public:
    explicit GzipStream(std::unique_ptr<reader::BaseReader> source) : source_(std::move(source)) {
        constexpr int kGzipFraming = 16;
        status_ = inflateInit2(&zlib_, MAX_WBITS + kGzipFraming);
    }

    ~GzipStream() override { inflateEnd(&zlib_); }

    int Read(void* buffer, int size) override {
        if (size < 1)
            return -1;
        zlib_.next_out = static_cast<Bytef*>(buffer);
        zlib_.avail_out = size;
        while (zlib_.avail_out > 0 && !IsFinished())
            Decode();
        const int decoded = size - static_cast<int>(zlib_.avail_out);
        return decoded > 0 || status_ == Z_STREAM_END ? decoded : -1;
    }

private:
    static constexpr int kInputSize = 16384;

    bool IsFinished() { return status_ == Z_STREAM_END ? !Refill() : status_ != Z_OK; }

    /// Without input zlib makes no progress and says so, which is how data that is cut short fails.
    void Decode() {
        if (status_ == Z_STREAM_END)
            inflateReset(&zlib_);
        Refill();
        status_ = inflate(&zlib_, Z_NO_FLUSH);
    }

    /// Whether there is input.
    bool Refill() {
        if (zlib_.avail_in == 0) {
            zlib_.next_in = input_.data();
            zlib_.avail_in = std::max(source_->Read(input_.data(), kInputSize), 0);
        }
        return zlib_.avail_in > 0;
    }

    std::unique_ptr<reader::BaseReader> source_;
    std::array<Bytef, kInputSize> input_{};
    z_stream zlib_{};
    int status_ = Z_OK;
};

class GzipService final : public IKvCompressionService {
public:
    IKvCompressionObject* CreateFirstObject(int, bool) override { return new IKvCompressionObject; }
    IKvCompressionObject* CreateSecondObject() override { return new IKvCompressionObject; }

    IKvDecompressStream* OpenFile(const wchar_t* path) override {
        auto file = std::make_unique<reader::FileReader>(path);
        return file->Open() ? new GzipStream(std::move(file)) : nullptr;
    }

    IKvDecompressStream* OpenMemory(const void* data, uint32_t size) override {
        const auto* bytes = static_cast<const uint8_t*>(data);
        return new GzipStream(std::make_unique<reader::MemoryReader>(std::vector(bytes, bytes + size)));
    }
};

}  // namespace

IKvCompressionService* CreateCompressionService() {
    return new GzipService;
}

}  // namespace tools
