/*
 * Puts a buffer of peeked bytes in front of a reader and keeps count of the position itself. Peek
 * fills the buffer, Read empties it before turning to the reader, and a Seek that moves the reader
 * drops it. `readerPosition_` is therefore ahead of the next byte to deliver by the size of
 * `peeked_`.
 */
#include "Plugins/Input/FLAC/decode/CPeekableSource.h"

#include <algorithm>
#include <climits>

#include "Plugins/Input/FLAC/decode/CIcyReader.h"

CPeekableSource::CPeekableSource(IKvReader& reader)
    : reader_(&reader), exhausted_(false), readerPosition_(reader.GetPosition()) {}

CPeekableSource::CPeekableSource(CIcyReader& stream)
    : reader_(&stream), stream_(&stream), exhausted_(false), readerPosition_(stream.GetAudioPosition()) {}

std::string_view CPeekableSource::Peek(size_t count) {
    while (peeked_.size() < count && !exhausted_) {
        const size_t known = peeked_.size();
        peeked_.resize(count);
        // A reader may deliver less than asked, so the string is cut back to what came and the
        // loop tries again until a read brings nothing.
        peeked_.resize(known + ReadFromReader(&peeked_[known], count - known));
    }
    return peeked_;
}

size_t CPeekableSource::Read(uint8_t* buffer, size_t count) {
    // Peeked bytes are not topped up from the reader: with 4 of them, a request for 100 gets 4.
    if (peeked_.empty())
        return reader_ ? ReadFromReader(buffer, count) : 0;
    count = peeked_.copy(reinterpret_cast<char*>(buffer), count);
    Skip(count);
    return count;
}

size_t CPeekableSource::ReadFromReader(void* buffer, size_t count) {
    // The reader counts in int, hence the cap. A negative result is treated like 0, as the end.
    const int got = std::max(reader_->Read(buffer, static_cast<int>(std::min<size_t>(count, INT_MAX))), 0);
    exhausted_ = got == 0;
    readerPosition_ += got;
    return got;
}

bool CPeekableSource::Seek(int64_t position) {
    if (!reader_)
        return false;
    // Nothing has to move here, so this succeeds even on a source that cannot seek, and the peeked
    // bytes stay valid.
    if (GetNextPosition() == position)
        return true;
    const bool arrived =
        stream_ ? stream_->SeekToAudio(position) : reader_->Seek(position, KvSeekOrigin::Start) == position;
    if (!arrived) {
        // A failed seek may still have moved the reader, so its position is asked for again.
        if (IsSeekable())
            readerPosition_ = stream_ ? stream_->GetAudioPosition() : reader_->GetPosition();
        return false;
    }
    readerPosition_ = position;
    peeked_.clear();
    exhausted_ = false;
    return true;
}

std::optional<int64_t> CPeekableSource::GetPosition() const {
    const int64_t position = IsSeekable() ? GetNextPosition() : -1;
    return position >= 0 ? std::optional(position) : std::nullopt;
}

std::optional<int64_t> CPeekableSource::GetLength() {
    lastLength_ = !IsSeekable() ? 0 : stream_ ? stream_->GetAudioLength() : reader_->GetLength();
    return lastLength_ > 0 ? std::optional(lastLength_) : std::nullopt;
}

bool CPeekableSource::IsAtEnd() {
    // The remembered length spares a call to the reader. It starts at 0, so the first check asks.
    if (GetNextPosition() < lastLength_)
        return false;
    // A file that is still being written may have grown.
    const std::optional<int64_t> length = GetLength();
    // A source without a length has ended only once what was peeked at has been delivered too.
    return length ? GetNextPosition() >= *length : exhausted_ && peeked_.empty();
}
