#include "Plugins/Input/FLAC/decode/CPeekableSource.h"

#include <algorithm>
#include <climits>

#include "Plugins/Input/FLAC/decode/ReadFully.h"

CPeekableSource::CPeekableSource(IKvReader& reader)
    : reader_(&reader),
      signatureSize_(ReadFully(reader, signature_.data(), static_cast<int>(signature_.size()))),
      undelivered_(signatureSize_),
      exhausted_(false),
      readerPosition_(reader.GetPosition()) {}

size_t CPeekableSource::Read(uint8_t* buffer, size_t count) {
    if (!reader_)
        return 0;
    if (undelivered_ > 0) {
        count = std::min(count, undelivered_);
        std::copy_n(GetSignature().end() - undelivered_, count, buffer);
        undelivered_ -= count;
        return count;
    }
    const int got = reader_->Read(buffer, static_cast<int>(std::min<size_t>(count, INT_MAX)));
    exhausted_ = got < 1;
    const int delivered = std::max(got, 0);
    // The position of a stream also counts the metadata that was taken out of it.
    readerPosition_ = reader_->IsStream() ? reader_->GetPosition() : readerPosition_ + delivered;
    return delivered;
}

bool CPeekableSource::Seek(int64_t position) {
    if (!reader_)
        return false;
    if (GetNextPosition() == position)
        return true;
    const bool arrived = reader_->Seek(position, KvSeekOrigin::Start) == position;
    readerPosition_ = reader_->GetPosition();
    if (!arrived)
        return false;
    undelivered_ = 0;
    exhausted_ = false;
    return true;
}

std::optional<int64_t> CPeekableSource::GetPosition() const {
    const int64_t position = IsSeekable() ? GetNextPosition() : -1;
    return position >= 0 ? std::optional(position) : std::nullopt;
}

std::optional<int64_t> CPeekableSource::GetLength() {
    lastLength_ = IsSeekable() ? reader_->GetLength() : 0;
    return lastLength_ > 0 ? std::optional(lastLength_) : std::nullopt;
}

bool CPeekableSource::IsAtEnd() {
    if (GetNextPosition() < lastLength_)
        return false;
    // A file that is still being written may have grown.
    const std::optional<int64_t> length = GetLength();
    return length ? GetNextPosition() >= *length : exhausted_;
}
