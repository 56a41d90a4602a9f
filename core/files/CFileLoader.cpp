#include "core/files/CFileLoader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <utility>

#include "core/containers/KvBstr.h"
#include "core/data/KvDate.h"
#include "core/files/CGzipDecoder.h"
#include "core/files/KvFile.h"
#include "core/files/KvFindData.h"
#include "core/module/KvSharedTools.h"
#include "core/text/KvTextConversion.h"

namespace {

constexpr wchar_t kAcceptGzipHeader[] = L"Accept-Encoding: gzip";
constexpr wchar_t kNotModifiedStatus[] = L"304";
constexpr int64_t kNetworkChunkSize = 65'536;
constexpr int64_t kLocalChunkSize = 1'048'576;

/// The part of a source that is to be read.
struct Extent {
    int64_t offset = 0;
    int64_t size = INT64_MAX;
};

/// A negative length is unknown. Nothing when the source is refused as too long.
std::optional<Extent> GetExtent(int64_t length, const CFileLoader::Options& options) {
    const bool lengthKnown = length >= 0;
    Extent extent;
    extent.offset = static_cast<int64_t>(std::min<uint64_t>(options.startOffset, lengthKnown ? length : INT64_MAX));
    if (lengthKnown)
        extent.size = length - extent.offset;
    if (options.byteLimit > 0 && extent.size > options.byteLimit) {
        if (lengthKnown && options.failAboveLimit)
            return std::nullopt;
        extent.size = options.byteLimit;
    }
    return extent;
}

struct Chunk {
    int size = 0;
    bool failed = false;
};

/// Appends `wanted` bytes, and fewer only where the source ends or fails: a short read alone means neither.
Chunk AppendChunk(IKvReader& reader, KvByteBuffer& buffer, int wanted) {
    if (wanted < 1)
        return {};
    const int64_t oldSize = buffer.GetSize();
    uint8_t* const room = buffer.Reserve(wanted, false, oldSize / 2, true);
    if (!room)
        return {.failed = true};

    Chunk chunk;
    while (chunk.size < wanted) {
        const int read = reader.Read(room + chunk.size, wanted - chunk.size);
        if (read < 1) {
            chunk.failed = read < 0 && !reader.IsComplete();
            break;
        }
        chunk.size += read;
    }
    buffer.SetSize(oldSize + chunk.size, false);
    return chunk;
}

Chunk WriteChunk(IKvReader& reader, IKvReader* writer, int wanted) {
    if (!writer)
        return {};
    KvByteBuffer buffer;
    Chunk chunk = AppendChunk(reader, buffer, wanted);
    if (chunk.size > 0 && writer->Write(buffer.GetData(), chunk.size) != chunk.size)
        chunk.failed = true;
    return chunk;
}

bool ContainsMarker(const KvByteBuffer& content, const KvString& marker) {
    const auto contains = [&](const void* bytes, size_t size) {
        return content.Find(static_cast<const uint8_t*>(bytes), static_cast<int64_t>(size)) >= 0;
    };
    const auto ansi = KvWideToAnsi(marker);
    return (ansi && contains(ansi.get(), std::strlen(ansi.get()))) ||
           contains(marker.GetString(), marker.GetLength() * sizeof(wchar_t));
}

}  // namespace

/// Makes the loader listen for a cancel, and leaves it ready for the next load however this one ends.
class CFileLoader::Session {
public:
    explicit Session(CFileLoader& loader) : loader_(loader) {
        loader_.cancelState_->SetCallback(&loader_);
        loader_.ownCancelState_.SetCancelled(false);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ~Session() {
        loader_.SetReader({});
        loader_.cancelState_->SetCallback(nullptr);
        loader_.busy_ = false;
    }

private:
    CFileLoader& loader_;
};

bool CFileLoader::SetRequestHeaders(const KvStringArray& lines) {
    KvStringArray headers;
    for (const KvString& line : lines) {
        if (!line.IsEmpty())
            headers.Add(line);
    }
    headers.Add(kAcceptGzipHeader);
    headers.RemoveDuplicates();
    requestInfo_ = {KvReaderProperty::kRequestHeaders, headers.Join(L"\n")};
    return true;
}

void CFileLoader::Reset() {
    SetRequestHeaders({});
    transferOptions_ = {};
}

KvString CFileLoader::GetHeaderValue(const wchar_t* name) const {
    KvString value = allHeaders_.GetValueAfter(KvString(name) + L":", true);
    value.Trim();
    return value;
}

bool CFileLoader::SetCancel(bool cancel) {
    const KvCriticalSectionLock lock(readerLock_);
    cancelState_->Store(cancel);
    if (cancel && reader_ && !reader_->IsComplete())
        reader_->Close();
    return true;
}

bool CFileLoader::Load(const KvFilename& source, KvByteBuffer* out, IKvReader* writer, const KvFilename& destination,
                       bool* createWriter, const double* ifModifiedSince) {
    if (busy_.exchange(true))
        return false;
    const Session session(*this);
    location_ = allHeaders_ = statusCode_ = {};
    if (cancelState_ != &ownCancelState_ && cancelState_->IsCancelled())
        return false;
    if (out)
        out->Free();

    KvLoadProgress progress(options_.progress, KvIsURL(source.GetText()), this);
    const Job job{source, out, writer, destination, createWriter, ifModifiedSince ? *ifModifiedSince : 0};
    const bool loaded =
        options_.localThroughReader || writer ? ReadWithReader(job, progress) : ReadLocalFile(source, out);
    if (!loaded && out)
        out->Free();
    Reset();
    return loaded;
}

bool CFileLoader::ReadLocalFile(const KvFilename& source, KvByteBuffer* out) const {
    KvFile file(source, {.share = KvFileShare::kRead | KvFileShare::kWrite, .sequentialScan = true});
    const int64_t length = out && file.Open() ? file.GetSize() : -1;
    const std::optional<Extent> extent = length >= 0 ? GetExtent(length, options_) : std::nullopt;
    if (!extent || file.Seek(extent->offset, KvSeekOrigin::Start) != extent->offset)
        return false;

    out->SetSize(extent->size, false);
    if (out->GetSize() != extent->size)
        return false;
    for (int64_t done = 0; done < extent->size;) {
        const int read =
            file.Read(out->GetData() + done, static_cast<int>(std::min<int64_t>(extent->size - done, INT_MAX)));
        if (read < 1)
            return false;
        done += read;
    }
    return true;
}

bool CFileLoader::ReadWithReader(const Job& job, KvLoadProgress& progress) {
    const bool mustCreateWriter = job.createWriter && std::exchange(*job.createWriter, false);
    if (!OpenSource(job.source))
        return false;
    if (IsLocalCopyCurrent(job)) {
        statusCode_ = kNotModifiedStatus;
        return false;
    }
    if (mustCreateWriter) {
        if (!job.writer || !job.writer->Create())
            return false;
        *job.createWriter = true;
    }

    const int64_t length = reader_->GetLength();
    const std::optional<Extent> extent = GetExtent(length, options_);
    if (!extent || (extent->offset > 0 && reader_->Seek(extent->offset, KvSeekOrigin::Start) != extent->offset))
        return false;
    if (job.out && length > 0 && extent->size > 0 && !job.out->Reserve(extent->size, false, 0, false))
        return false;

    const bool transferred = Transfer(job, extent->size, length >= 0, progress);
    if (job.writer)
        job.writer->Close();
    return transferred && DecodeContent(job);
}

void CFileLoader::SetReader(KvOwnedPtr<IKvReader> reader) {
    const KvCriticalSectionLock lock(readerLock_);
    reader_ = std::move(reader);
}

bool CFileLoader::OpenSource(const KvFilename& source) {
    const bool isUrl = KvIsURL(source.GetText());
    if (isUrl && !options_.allowInternet)
        return false;
    SetReader(KvCreateGenericReader(source.GetText()));
    if (!reader_)
        return false;
    if (isUrl) {
        reader_->SetTimeout(options_.timeoutMs);
        reader_->SetTransferOptions(transferOptions_.first, transferOptions_.second);
        reader_->SetRequestInfo(requestInfo_.Join(L"|"));
    }

    // A cancel that came before there was a reader had nothing to close.
    const bool opened = !cancelState_->IsCancelled() && reader_->Open();
    location_ = GetReaderInfo(KvReaderInfo::kLocation);
    allHeaders_ = GetReaderInfo(KvReaderInfo::kAllHeaders);
    statusCode_ = GetReaderInfo(KvReaderInfo::kStatusCode);
    return opened;
}

KvString CFileLoader::GetReaderInfo(const wchar_t* key) const {
    return KvBstr::Adopt(reader_->GetInfo(key)).GetText();
}

bool CFileLoader::IsLocalCopyCurrent(const Job& job) const {
    double modified = 0;
    if (job.ifModifiedSince == 0 || !KvParseDate(modified, GetHeaderValue(L"Last-Modified")))
        return false;
    if (modified > job.ifModifiedSince || KvIsURL(job.destination.GetText()))
        return false;
    KvFindData localCopy;
    return localCopy.Load(job.destination) && reader_->GetLength() == localCopy.GetSize();
}

bool CFileLoader::Transfer(const Job& job, int64_t total, bool lengthKnown, KvLoadProgress& progress) {
    const int64_t chunkSize = KvIsURL(job.source.GetText()) || !lengthKnown ? kNetworkChunkSize : kLocalChunkSize;
    const ContentCheck& check = options_.check;
    bool checkPending = job.out != nullptr;
    for (int64_t done = 0;;) {
        const int64_t goal = checkPending && check.threshold > 0 ? std::min<int64_t>(total, check.threshold) : total;
        const auto wanted = static_cast<int>(std::min(chunkSize, goal - done));
        const Chunk chunk =
            job.out ? AppendChunk(*reader_, *job.out, wanted) : WriteChunk(*reader_, job.writer, wanted);
        done += chunk.size;
        if (!progress.Report(done, total, lengthKnown))
            cancelState_->SetCancelled(true);

        const bool sourceEnded = chunk.size < wanted;
        if (cancelState_->IsCancelled() || chunk.failed || (sourceEnded && (lengthKnown || done == 0)))
            return false;
        const bool finished = sourceEnded || done >= total;
        if (checkPending && (done >= check.threshold || (finished && check.atEnd))) {
            checkPending = false;
            if (!IsContentAcceptable(*job.out))
                return false;
        }
        if (finished)
            return true;
    }
}

bool CFileLoader::IsContentAcceptable(const KvByteBuffer& content) const {
    const ContentCheck& check = options_.check;
    return (!check.checker || check.checker->Check(content, check.argument)) &&
           (check.requiredMarker.IsEmpty() || ContainsMarker(content, check.requiredMarker));
}

bool CFileLoader::DecodeContent(const Job& job) const {
    const bool isGzip = KvContainsNoCase(GetReaderInfo(KvReaderInfo::kContentEncoding), L"gzip");
    if (cancelState_->IsCancelled())
        return false;  // The reader may have been closed, and then no longer knows the encoding.
    if (!isGzip)
        return true;
    if (!job.out)
        return !job.writer || CGzipDecoder().DecodeFile(job.destination.GetText(), {});

    const KvByteBuffer encoded = std::move(*job.out);
    return std::in_range<uint32_t>(encoded.GetSize()) &&
           CGzipDecoder().DecodeBuffer(job.out, encoded.GetData(), static_cast<uint32_t>(encoded.GetSize()));
}

bool KvLoadToBuffer(KvByteBuffer& out, const KvFilename& source, int, int) {
    return CFileLoader().Load(source, &out);
}
