// Picks the pages of the first FLAC stream out of an Ogg source, and ends where that stream does. Left to itself
// libFLAC discards the pages of all later streams within one call, which on a radio station never returns.
#pragma once

#include <ogg/ogg.h>

#include <cstdint>
#include <optional>
#include <set>
#include <span>

class CPeekableSource;

class COggFlacFilter {
public:
    explicit COggFlacFilter(CPeekableSource& source) : source_(source) { ogg_sync_init(&sync_); }
    COggFlacFilter(const COggFlacFilter&) = delete;
    COggFlacFilter& operator=(const COggFlacFilter&) = delete;
    ~COggFlacFilter() { ogg_sync_clear(&sync_); }

    /// The bytes read; 0 at the end.
    size_t Read(uint8_t* buffer, size_t count);
    /// To be called when the source has been moved.
    void Flush();

private:
    bool TakeNextPage();
    bool ReadPage(ogg_page& page);
    bool IsOfFirstLink(const ogg_page& page);

    CPeekableSource& source_;
    ogg_sync_state sync_{};
    std::span<const uint8_t> header_;  ///< With `body_`, what is left of the present page.
    std::span<const uint8_t> body_;
    bool ended_ = false;

    // A chain is a series of links. The streams of one link run side by side, and their first pages all come first.
    std::set<int> firstLink_;  ///< The serial numbers of its streams.
    std::optional<int> flacStream_;
    bool firstLinkIsKnown_ = false;
    bool isPastFirstPages_ = false;  ///< Since the source was last moved.
};
