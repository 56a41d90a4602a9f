/*
 * Splits the bytes of a FLAC file into prefix, metadata blocks and audio, and joins such parts
 * into a file again. Parse walks the bytes with a Scanner, which throws where a length leads too
 * far; Join works out the lengths and the last-block flag afresh, so a test may add, drop or
 * reorder blocks in between. The free functions build the contents of single blocks, and
 * ParseComments reads one kind back.
 */
#include "tests/end-to-end/tagging/FlacLayout.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace {

// The top bit of a block's first byte marks the last block; the other seven are its type.
constexpr uint8_t kLastBlock = 0x80;
constexpr std::string_view kMarker = "fLaC";

template <class Range>
void Put(Bytes& out, const Range& bytes) {
    std::ranges::copy(bytes, std::back_inserter(out));
}

// Writes the lowest `size` bytes, most significant first, and drops what lies above them: 5000 in
// three bytes is 00 13 88.
void PutBigEndian(Bytes& out, size_t value, int size = 4) {
    while (size-- > 0)
        out.push_back(static_cast<uint8_t>(value >> 8 * size));
}

// Comment blocks count in this order, unlike the rest of the format.
void PutLittleEndian(Bytes& out, size_t value) {
    PutBigEndian(out, value);
    std::reverse(out.end() - 4, out.end());
}

// Keeps a reference, so the bytes must outlive it. The position must start within them, or GetRest
// wraps around.
class Scanner {
public:
    Scanner(const Bytes& bytes, size_t position) : bytes_(bytes), position_(position) {}

    size_t GetRest() const { return bytes_.size() - position_; }

    Bytes Take(size_t count) {
        if (count > GetRest())
            throw std::runtime_error("a length leads past the end");
        position_ += count;
        return {bytes_.data() + position_ - count, bytes_.data() + position_};
    }

    size_t TakeLittleEndian() {
        const Bytes b = Take(4);
        // Widened before the shift, because a top byte of 0x80 or more would make an int negative.
        return size_t{b[3]} << 24 | b[2] << 16 | b[1] << 8 | b[0];
    }

private:
    const Bytes& bytes_;
    size_t position_;
};

}  // namespace

FlacLayout FlacLayout::With(const std::vector<Block>& blocks, const FlacOptions& options) {
    FlacLayout layout = Parse(MakeFlac(options).file);
    // Keeps STREAMINFO and drops what else the encoder wrote, so that the caller's blocks are the
    // only others.
    layout.blocks.resize(1);
    layout.blocks.insert(layout.blocks.end(), blocks.begin(), blocks.end());
    return layout;
}

FlacLayout FlacLayout::Parse(const Bytes& file) {
    FlacLayout layout;
    Scanner scanner(file, 0);
    // Without a marker the search ends at the end of the file: the prefix takes everything and the
    // next Take throws.
    layout.prefix = scanner.Take(std::ranges::search(file, kMarker).begin() - file.begin());
    scanner.Take(kMarker.size());
    for (bool isLast = false; !isLast;) {
        const Bytes header = scanner.Take(4);
        isLast = header[0] & kLastBlock;
        const auto type = static_cast<FLAC__MetadataType>(header[0] & ~kLastBlock);
        layout.blocks.push_back({type, scanner.Take(header[1] << 16 | header[2] << 8 | header[3])});
    }
    layout.audio = scanner.Take(scanner.GetRest());
    // These two bytes start a frame of a stream with a fixed block size.
    if (layout.audio.size() < 2 || layout.audio[0] != 0xFF || layout.audio[1] != 0xF8)
        throw std::runtime_error("no frame follows the last block");
    return layout;
}

Bytes FlacLayout::Join() const {
    Bytes file = prefix;
    Put(file, kMarker);
    for (const Block& block : blocks) {
        // Compared by address, since two blocks may have equal contents.
        file.push_back(static_cast<uint8_t>(block.type | (&block == &blocks.back() ? kLastBlock : 0)));
        PutBigEndian(file, block.data.size(), 3);
        Put(file, block.data);
    }
    Put(file, audio);
    return file;
}

std::vector<Block> FlacLayout::Find(FLAC__MetadataType type) const {
    std::vector<Block> found;
    std::ranges::copy_if(blocks, std::back_inserter(found), [type](const Block& block) { return block.type == type; });
    return found;
}

Block Padding(size_t length) {
    return {FLAC__METADATA_TYPE_PADDING, Bytes(length)};
}

Block CommentBlock(const Comments& comments, const std::string& vendor) {
    Bytes data;
    PutLittleEndian(data, vendor.size());
    Put(data, vendor);
    PutLittleEndian(data, comments.size());
    for (const std::string& comment : comments) {
        PutLittleEndian(data, comment.size());
        Put(data, comment);
    }
    return {FLAC__METADATA_TYPE_VORBIS_COMMENT, data};
}

Block Application(const std::string& contents) {
    return {FLAC__METADATA_TYPE_APPLICATION, ToBytes(contents)};
}

Block Picture(uint32_t type, const std::string& mimeType, const Bytes& data, const std::string& description) {
    Bytes bytes;
    PutBigEndian(bytes, type);
    for (const std::string& text : {mimeType, description}) {
        PutBigEndian(bytes, text.size());
        Put(bytes, text);
    }
    Put(bytes, Bytes(16));  // Width, height, depth and number of colours.
    PutBigEndian(bytes, data.size());
    Put(bytes, data);
    return {FLAC__METADATA_TYPE_PICTURE, bytes};
}

Bytes Id3Tag(size_t length) {
    Bytes tag = {'I', 'D', '3', 4, 0, 0};
    // Four groups of seven bits, not counting the ten header bytes: 300 becomes 0, 0, 2, 44.
    for (const int shift : {21, 14, 7, 0})
        tag.push_back(length >> shift & 0x7F);
    Put(tag, PatternBytes(length));
    return tag;
}

Comments ParseComments(const Block& block) {
    Scanner scanner(block.data, 0);
    scanner.Take(scanner.TakeLittleEndian());
    Comments comments;
    for (size_t count = scanner.TakeLittleEndian(); count > 0; --count) {
        const Bytes comment = scanner.Take(scanner.TakeLittleEndian());
        comments.emplace_back(comment.begin(), comment.end());
    }
    // Even a single framing byte after the last comment counts as an error here.
    if (scanner.GetRest() != 0)
        throw std::runtime_error("the comment block is longer than its comments");
    return comments;
}
