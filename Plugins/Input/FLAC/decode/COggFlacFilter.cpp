/*
 * Turns a source of Ogg pages into a byte stream that holds only the chosen FLAC stream's pages.
 * Read hands out a page's header, then its body, and has TakeNextPage fetch another once both are
 * used up. The two spans point into libogg's sync buffer, so a page has to be drained before
 * ReadPage asks for the next.
 */
#include "Plugins/Input/FLAC/decode/COggFlacFilter.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "Plugins/Input/FLAC/decode/CPeekableSource.h"

namespace {

constexpr long kReadSize = 8192;

/// The second form is that of encoders before FLAC 1.1.1.
bool StartsFlacStream(const ogg_page& page) {
    const std::string_view body(reinterpret_cast<const char*>(page.body), page.body_len);
    return body.starts_with("\177FLAC") || body.starts_with("fLaC");
}

}  // namespace

size_t COggFlacFilter::Read(uint8_t* buffer, size_t count) {
    if (header_.empty() && body_.empty() && !TakeNextPage())
        return 0;
    std::span<const uint8_t>& rest = header_.empty() ? body_ : header_;
    // One call never crosses from header to body: with 28 header bytes left, a request for 8192
    // gets 28.
    count = std::min(count, rest.size());
    std::copy_n(rest.begin(), count, buffer);
    rest = rest.subspan(count);
    return count;
}

void COggFlacFilter::Flush() {
    ogg_sync_reset(&sync_);
    header_ = body_ = {};
    ended_ = false;
    // The serial numbers of the first link are kept, so its first pages are recognised again after
    // a move back to the start.
    isPastFirstPages_ = false;
}

bool COggFlacFilter::TakeNextPage() {
    for (ogg_page page; !ended_ && ReadPage(page);) {
        // IsOfFirstLink has to run first, as it updates the two members tested after it. A first
        // link without FLAC ends the search.
        if (!IsOfFirstLink(page) || (firstLinkIsKnown_ && !flacStream_)) {
            ended_ = true;
        } else if (ogg_page_serialno(&page) == flacStream_) {
            header_ = {page.header, static_cast<size_t>(page.header_len)};
            body_ = {page.body, static_cast<size_t>(page.body_len)};
            // The last page is still delivered; `ended_` only stops the search for another.
            ended_ = ogg_page_eos(&page) != 0;
            return true;
        }
    }
    return false;
}

/// Passes over whatever is no page or fails its checksum, so damage never ends the stream.
bool COggFlacFilter::ReadPage(ogg_page& page) {
    for (int result = 0; (result = ogg_sync_pageout(&sync_, &page)) <= 0;) {
        // A negative result means that libogg skipped bytes, and its buffer may still hold a page;
        // 0 asks for more data.
        if (result < 0)
            continue;
        char* room = ogg_sync_buffer(&sync_, kReadSize);
        if (!room)
            throw std::bad_alloc();
        const size_t got = source_.Read(reinterpret_cast<uint8_t*>(room), kReadSize);
        if (got == 0)
            return false;
        ogg_sync_wrote(&sync_, static_cast<long>(got));
    }
    return true;
}

bool COggFlacFilter::IsOfFirstLink(const ogg_page& page) {
    const int serialNumber = ogg_page_serialno(&page);
    if (!ogg_page_bos(&page)) {
        // The first page that does not begin a stream closes the set of serial numbers.
        firstLinkIsKnown_ = isPastFirstPages_ = true;
    } else if (isPastFirstPages_) {
        return false;  // Some stations give every song the same serial number.
    } else if (!firstLinkIsKnown_) {
        firstLink_.insert(serialNumber);
        if (!flacStream_ && StartsFlacStream(page))
            flacStream_ = serialNumber;
    }
    return firstLink_.contains(serialNumber);
}
