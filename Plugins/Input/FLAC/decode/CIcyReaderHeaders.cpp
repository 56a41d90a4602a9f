// How a stream announces its interval and its name.
#include <algorithm>
#include <string>
#include <string_view>

#include "Plugins/Input/FLAC/decode/CIcyReader.h"
#include "Plugins/Input/FLAC/decode/ReadFully.h"
#include "core/containers/KvBstr.h"

namespace {

// Bounds both the peek and the byte-by-byte search, so an empty line beyond it is not found.
constexpr int kMaxInlineHeaderBytes = 2048;

KvString Trimmed(KvString text) {
    text.Trim();
    return text;
}

KvString GetResponseHeader(IKvReader& reader, const wchar_t* name) {
    return Trimmed(KvBstr::Adopt(reader.GetInfo(KvString(KvReaderInfo::kResponseHeader) + name)).GetText());
}

/// Leaves the reader where it was.
std::string PeekAtStart(IKvReader& reader) {
    const int64_t position = reader.GetPosition();
    if (position != 0 && reader.Seek(0, KvSeekOrigin::Start) != 0)
        return {};
    // Sized for the longest header first, then cut to what arrived, since a short file fills only
    // part of it.
    std::string bytes(kMaxInlineHeaderBytes, '\0');
    bytes.resize(ReadFully(reader, bytes.data(), kMaxInlineHeaderBytes));
    reader.Seek(position, KvSeekOrigin::Start);
    return bytes;
}

// Zero bytes have to go before the conversion, because c_str() hands over text that ends at the
// first one.
KvString ToLines(std::string bytes) {
    std::ranges::replace(bytes, '\0', '\n');
    std::erase(bytes, '\r');
    return KvString(bytes.c_str());
}

// The result is the offset just behind the empty line: "a:1\n\nX" gives 3 + 2 = 5. A match is at
// least two bytes long, so 0 can only mean that there is none.
int FindEndOfHeader(std::string_view bytes) {
    for (const std::string_view emptyLine : {"\r\n\r\n", "\n\n"}) {
        if (const size_t found = bytes.find(emptyLine); found != std::string_view::npos)
            return static_cast<int>(found + emptyLine.size());
    }
    return 0;
}

/// Reads no further than a header would reach, and stops at the first byte that none has.
std::string TakeWhatMayBeHeader(IKvReader& reader) {
    std::string bytes;
    for (char next = 0; bytes.size() < kMaxInlineHeaderBytes && reader.Read(&next, 1) == 1;) {
        bytes += next;
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and
        // accented letters would end the search.
        const bool isText =
            static_cast<uint8_t>(next) >= ' ' || next == '\r' || next == '\n' || next == '\t' || next == '\0';
        // The byte that stops the search is in `bytes` already, so it is kept with the rest. Both
        // forms of empty line end in '\n', so other bytes need no search.
        if (!isText || (next == '\n' && FindEndOfHeader(bytes) > 0))
            break;
    }
    return bytes;
}

}  // namespace

void CIcyReader::ReadResponseHeaders() {
    // A negative number becomes 0, which HasMetadata takes as a stream without blocks.
    interval_ = std::max(GetResponseHeader(*inner_, L"icy-metaint").ToInt(), 0);
    title_ = GetResponseHeader(*inner_, L"icy-name");
}

/// Some servers put their header at the start of the data. Returns its length, or 0 when there is none.
int CIcyReader::ReadInlineHeader() {
    if (!inner_->IsSeekable()) {
        // Stored even if no header turns up, because these bytes may be audio and cannot be read
        // again.
        readAhead_ = TakeWhatMayBeHeader(*inner_);
        if (FindEndOfHeader(readAhead_) == 0)
            return 0;
    }
    const std::string bytes = inner_->IsSeekable() ? PeekAtStart(*inner_) : readAhead_;
    const KvString lines = ToLines(bytes);
    const auto valueOf = [&](const wchar_t* key) { return Trimmed(lines.GetValueAfter(key, true)); };

    const KvString song = valueOf(L"Song-Name:");
    const KvString artist = valueOf(L"Artist-Name:");
    const KvString interval = valueOf(L"icy-metaint:");
    // With none of the three keys, the values from the response headers stay as they are.
    if (song.IsEmpty() && artist.IsEmpty() && interval.IsEmpty())
        return 0;

    // Without a song name, the station's name remains as the title.
    if (!song.IsEmpty())
        title_ = song;
    artist_ = artist;
    interval_ = interval.ToInt();
    return FindEndOfHeader(bytes);
}
