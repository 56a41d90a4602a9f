/*
 * Turns one of a target's seeds into a new test input. A Mutant copies a random seed, applies a
 * handful of random edits and hands the bytes over; then the checksums of any leading Ogg pages
 * are set right again, so that the edits get past the page layer. The choices come from the
 * caller's generator, so a change in the number or order of the draws changes what a given --seed
 * produces.
 */
#include "tests/fuzz/Mutation.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <span>

namespace {

constexpr size_t kMaxEdits = 6;
constexpr size_t kMaxRun = 64;
constexpr size_t kMaxRepeats = 200;
/// Most of what gets parsed stands at the start; beyond it, checksums turn every edit into the same error.
constexpr size_t kHeadSize = 700;

constexpr uint8_t kEdgeBytes[] = {0, 1, 0x7F, 0x80, 0xFE, 0xFF};
constexpr std::string_view kSyntax = "<>/&#;:()[]\"'=.,-+%!? \n09eEx\\";

// Count must stay last: MakeMutant draws a number below it and casts that to an Edit.
enum class Edit { FlipBit, EdgeBytes, SyntaxUnit, Erase, Repeat, Splice, Truncate, Count };

class Mutant {
public:
    // PickSeed uses target_ and random_, so bytes_ has to be declared after them: members are
    // initialized in the order of their declaration.
    Mutant(const Target& target, Random& random) : target_(target), random_(random), bytes_(PickSeed()) {}

    Bytes Take() { return std::move(bytes_); }

    void Apply(Edit edit) {
        const std::span<uint8_t> run = PickRun(bytes_, Below(random_, 2) ? kHeadSize : SIZE_MAX);
        if (run.empty())
            return;
        const auto at = bytes_.begin() + (run.data() - bytes_.data());
        switch (edit) {
        case Edit::FlipBit:
            run[Below(random_, run.size())] ^= static_cast<uint8_t>(1 << Below(random_, CHAR_BIT));
            break;
        case Edit::EdgeBytes:
            std::fill_n(at, std::min(run.size(), 1 + Below(random_, sizeof(uint32_t))),
                        kEdgeBytes[Below(random_, std::size(kEdgeBytes))]);
            break;
        // Changes the first byte of the unit alone, so in UTF-16 text a character below U+0100
        // turns into the syntax character.
        case Edit::SyntaxUnit:
            *at = kSyntax[Below(random_, kSyntax.size())];
            break;
        case Edit::Erase:
            bytes_.erase(at, at + std::ssize(run));
            break;
        case Edit::Repeat:
            Insert(at, run, 1 + Below(random_, kMaxRepeats));
            break;
        case Edit::Splice: {
            Bytes donor = PickSeed();
            Insert(at, PickRun(donor, SIZE_MAX), 1);
            break;
        }
        default:
            bytes_.erase(at, bytes_.end());
        }
    }

private:
    const Bytes& PickSeed() { return target_.seeds[Below(random_, target_.seeds.size())]; }

    std::span<uint8_t> PickRun(Bytes& bytes, size_t within) {
        const size_t unit = target_.unitSize;
        const size_t start = Below(random_, std::min(bytes.size(), within) / unit) * unit;
        // One to 64 units, the shorter runs being likelier because the upper limit is itself
        // drawn. With 2-byte units, a run that starts at byte 6 of 10 is cut to 4 bytes at most.
        const size_t length = (1 + Below(random_, 1 + Below(random_, kMaxRun))) * unit;
        return std::span(bytes).subspan(start, std::min(length, bytes.size() - start));
    }

    // Gathers the copies in a buffer of their own first, because `run` may be a view into bytes_,
    // which the insertion shifts or reallocates.
    void Insert(Bytes::iterator at, std::span<const uint8_t> run, size_t times) {
        Bytes inserted;
        while (times-- > 0)
            inserted.insert(inserted.end(), run.begin(), run.end());
        bytes_.insert(at, inserted.begin(), inserted.end());
    }

    const Target& target_;
    Random& random_;
    Bytes bytes_;
};

/// libogg drops a page whose checksum is wrong, and the edit would never reach libFLAC.
void ResealOggPages(std::span<uint8_t> rest) {
    constexpr size_t kFixedHeaderSize = 27;
    constexpr std::string_view kCapturePattern = "OggS";
    while (rest.size() >= kFixedHeaderSize && std::ranges::equal(rest.first(kCapturePattern.size()), kCapturePattern)) {
        // The last byte of the fixed header counts the entries of the table behind it, and those
        // entries add up to the size of the body. Entries of 255 and 10 give a header of 29 bytes
        // and a page of 294.
        const size_t headerSize = kFixedHeaderSize + rest[kFixedHeaderSize - 1];
        if (headerSize > rest.size())
            return;
        const size_t pageSize = std::accumulate(rest.data() + kFixedHeaderSize, rest.data() + headerSize, headerSize);
        if (pageSize > rest.size())
            return;
        ogg_page page{rest.data(), static_cast<long>(headerSize), rest.data() + headerSize,
                      static_cast<long>(pageSize - headerSize)};
        ogg_page_checksum_set(&page);
        rest = rest.subspan(pageSize);
    }
}

}  // namespace

Bytes MakeMutant(const Target& target, Random& random) {
    Mutant mutant(target, random);
    // One to six edits; a single one comes up about 41% of the time.
    for (size_t edits = 1 + Below(random, 1 + Below(random, kMaxEdits)); edits > 0; --edits)
        mutant.Apply(static_cast<Edit>(Below(random, static_cast<size_t>(Edit::Count))));
    Bytes bytes = mutant.Take();
    ResealOggPages(bytes);
    return bytes;
}
