/*
 * Builds a WAV file in a draft beside the target, since the sizes in the header are known only at
 * the end. The constructor leaves a gap for the header, Append fills in samples after it, and
 * Commit pads the data, goes back to write the header and renames the draft. The destructor
 * deletes whatever draft remains, so one that was never committed disappears. Commit closes the
 * file and therefore has to be the last call.
 */
#include "standins/host/WavWriter.h"

#include <climits>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/files/KvFilename.h"
#include "standins/host/Error.h"

namespace host {
namespace {

constexpr uint16_t kPlainPcm = 1;
constexpr uint16_t kExtensible = 0xFFFE;
constexpr GUID kPcmSubformat = {kPlainPcm, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

/// The speakers that FLAC assigns to one to eight channels, as WAV's masks.
constexpr uint32_t kSpeakers[] = {0x4, 0x3, 0x7, 0x33, 0x607, 0x60F, 0x70F, 0x63F};

/// Leaves room for the headers in the 32-bit size of the whole.
constexpr uint32_t kMaxDataSize = UINT32_MAX - 128;

// WAV stores samples of one byte unsigned, with silence in the middle of the range; wider ones are
// signed around 0.
constexpr uint32_t kUnsignedSilence = 128;

using Bytes = std::vector<uint8_t>;

/// Appends the fields as they lie in memory, which is little-endian.
template <class... Fields>
void Put(Bytes& bytes, const Fields&... fields) {
    // Each field takes as many bytes as its type has, so callers must cast to the exact width that
    // the format wants.
    for (const std::span<const std::byte> field : {std::as_bytes(std::span<const Fields>(&fields, 1))...}) {
        for (const std::byte part : field)
            bytes.push_back(static_cast<uint8_t>(part));
    }
}

void PutId(Bytes& bytes, std::string_view id) {
    for (const char letter : id)
        bytes.push_back(letter);
}

/// `start` is as much of the chunk's contents as is at hand.
void PutChunk(Bytes& bytes, std::string_view id, size_t size, const Bytes& start = {}) {
    PutId(bytes, id);
    Put(bytes, static_cast<uint32_t>(size));
    bytes.insert(bytes.end(), start.begin(), start.end());
}

Bytes DescribeFormat(const PcmFormat& format) {
    // Only mono and stereo at 8 or 16 bits use the short description. Others need the extension
    // for the true sample width and the speakers.
    const bool plain = format.channels <= 2 && (format.bitsPerSample == 8 || format.bitsPerSample == 16);
    Bytes bytes;
    // The last field is the width of the container, not of the sample. Stereo of 12 bits at 44100
    // Hz has 2-byte samples and 4-byte blocks, which gives 176400 bytes a second and a width of
    // 16.
    Put(bytes, plain ? kPlainPcm : kExtensible, static_cast<uint16_t>(format.channels), format.sampleRate,
        format.sampleRate * format.GetBlockBytes(), static_cast<uint16_t>(format.GetBlockBytes()),
        static_cast<uint16_t>(format.GetSampleBytes() * CHAR_BIT));
    if (!plain) {
        constexpr uint16_t kExtensionSize = sizeof(uint16_t) + sizeof(uint32_t) + sizeof(GUID);
        // The true width goes here. The speaker table is indexed by the channel count less one, so
        // the count must lie between 1 and 8.
        Put(bytes, kExtensionSize, static_cast<uint16_t>(format.bitsPerSample), kSpeakers[format.channels - 1],
            kPcmSubformat);
    }
    return bytes;
}

Bytes MakeHeader(const PcmFormat& format, uint32_t dataSize) {
    const Bytes description = DescribeFormat(format);
    Bytes wave;
    PutId(wave, "WAVE");
    PutChunk(wave, "fmt ", description.size(), description);
    PutChunk(wave, "data", dataSize);

    Bytes header;
    // The outer size includes the padding byte, though the data chunk's own size does not. With a
    // plain format and 5 bytes of data, it is 36 + 5 + 1 = 42.
    PutChunk(header, "RIFF", wave.size() + dataSize + dataSize % 2, wave);
    return header;
}

/// The plug-in leaves a 12-bit sample at the bottom of its two bytes, and WAV wants it at the top.
void AlignToTop(std::span<uint8_t> pcm, const PcmFormat& format) {
    const uint32_t width = format.GetSampleBytes();
    const uint32_t shift = width * CHAR_BIT - format.bitsPerSample;
    const uint32_t silence = width == 1 ? kUnsignedSilence : 0;
    for (size_t offset = 0; shift > 0 && offset + width <= pcm.size(); offset += width) {
        uint32_t sample = 0;
        std::memcpy(&sample, &pcm[offset], width);
        // Taking silence away first keeps it in place under the shift, and unsigned wrap-around
        // handles values below it. A 12-bit -1 is 0xFFFF in two bytes; shifted by 4, its low two
        // bytes are 0xFFF0, or -16.
        sample = ((sample - silence) << shift) + silence;
        std::memcpy(&pcm[offset], &sample, width);
    }
}

}  // namespace

WavWriter::WavWriter(const KvString& path, const PcmFormat& format)
    : path_(path),
      draftPath_(KvGetWin32Path(KvFormat(L"%s.%d.part", path, GetCurrentProcessId()))),
      format_(format),
      file_(CreateFileW(draftPath_, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr)) {
    Check(static_cast<bool>(file_));
    // The header's length depends on the format alone, so a data size of 0 serves to measure the
    // gap.
    SetFilePointer(file_.Get(), static_cast<LONG>(MakeHeader(format_, 0).size()), nullptr, FILE_BEGIN);
}

WavWriter::~WavWriter() {
    // The file was opened without sharing, so it must be closed before it can be deleted. After a
    // successful Commit the draft has been renamed, and the deletion finds nothing.
    file_.Reset();
    DeleteFileW(draftPath_);
}

void WavWriter::Append(std::span<uint8_t> pcm) {
    // Subtracting from the limit cannot wrap, as dataSize_ never exceeds it, whereas adding the
    // two sizes might.
    if (pcm.size() > kMaxDataSize - dataSize_)
        Fail(L"a WAV file cannot hold more than 4 GiB; use --seconds");
    AlignToTop(pcm, format_);
    Write(pcm);
    dataSize_ += static_cast<uint32_t>(pcm.size());
}

void WavWriter::Commit() {
    Write(Bytes(dataSize_ % 2));  // A chunk is padded to an even size.
    // SetFilePointer returns the new position, so 0 is success here.
    Check(SetFilePointer(file_.Get(), 0, nullptr, FILE_BEGIN) == 0);
    Write(MakeHeader(format_, dataSize_));
    // The handle shares nothing, so the rename would fail while it is open.
    file_.Reset();
    Check(MoveFileExW(draftPath_, KvGetWin32Path(path_), MOVEFILE_REPLACE_EXISTING));
}

void WavWriter::Write(std::span<const uint8_t> bytes) {
    DWORD written = 0;
    // An empty span counts as written, which Commit relies on when no padding is due. A short
    // write counts as a failure.
    Check(bytes.empty() || (WriteFile(file_.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                            written == bytes.size()));
}

void WavWriter::Check(bool succeeded) const {
    // GetLastError is read here, so a check has to follow its Windows call directly.
    if (!succeeded)
        Fail(L"cannot write %s (Windows error %d)", path_, GetLastError());
}

}  // namespace host
