#include "tests/support/OggPages.h"

#include <ogg/ogg.h>

#include <cstring>
#include <numeric>

namespace {

constexpr size_t kFlagsOffset = 5;
constexpr size_t kGranuleOffset = 6;
constexpr size_t kSegmentCountOffset = 26;
constexpr uint8_t kEndOfStreamFlag = 4;

long GetHeaderLength(const uint8_t* page) {
    return kSegmentCountOffset + 1 + page[kSegmentCountOffset];
}

}  // namespace

std::vector<Bytes> SplitOggPages(const Bytes& file) {
    std::vector<Bytes> pages;
    for (const uint8_t* page = file.data(); page < file.data() + file.size(); page += pages.back().size()) {
        const uint8_t* body = page + GetHeaderLength(page);
        pages.emplace_back(page, body + std::accumulate(page + kSegmentCountOffset + 1, body, 0));
    }
    return pages;
}

int64_t GetGranulePosition(const Bytes& page) {
    int64_t position = 0;
    std::memcpy(&position, &page.at(kGranuleOffset), sizeof position);
    return position;
}

Bytes WithoutEndOfStream(const Bytes& file) {
    std::vector<Bytes> pages = SplitOggPages(file);
    Bytes& last = pages.back();
    last[kFlagsOffset] &= ~kEndOfStreamFlag;
    const long headerLength = GetHeaderLength(last.data());
    ogg_page page = {last.data(), headerLength, last.data() + headerLength,
                     static_cast<long>(last.size()) - headerLength};
    ogg_page_checksum_set(&page);
    return Join(pages);
}

std::vector<Bytes> MakeOggStream(int serialNumber, const std::vector<Bytes>& packets) {
    ogg_stream_state stream;
    ogg_stream_init(&stream, serialNumber);
    std::vector<Bytes> pages;
    for (const Bytes& bytes : packets) {
        ogg_packet packet{};
        packet.packet = const_cast<uint8_t*>(bytes.data());
        packet.bytes = static_cast<long>(bytes.size());
        packet.e_o_s = &bytes == &packets.back();
        ogg_stream_packetin(&stream, &packet);
        for (ogg_page page; ogg_stream_flush(&stream, &page);)
            pages.push_back(
                Join({{page.header, page.header + page.header_len}, {page.body, page.body + page.body_len}}));
    }
    ogg_stream_clear(&stream);
    return pages;
}
