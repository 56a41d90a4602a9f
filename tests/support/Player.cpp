#include "tests/support/Player.h"

#include <algorithm>
#include <stdexcept>

void SetDecodeThroughErrors(bool on) {
    WriteSetting(L"Plugins\\Input\\FLAC", L"Decode Through Errors", on ? L"1" : L"0");
}

Bytes ReadPcm(IKvAudioInput& input, size_t limit) {
    constexpr size_t kReadSize = 10'007;  // A prime, so that reads end inside samples and frames.
    constexpr int kMaxEmptyReads = 1000;

    Bytes pcm;
    Bytes piece(kReadSize);
    for (int emptyReads = 0; pcm.size() < limit;) {
        const int got = input.Read(piece.data(), static_cast<int>(std::min(kReadSize, limit - pcm.size())));
        if (got == kKvAudioEnd)
            break;
        emptyReads = got > 0 ? 0 : emptyReads + 1;
        if (emptyReads > kMaxEmptyReads)
            throw std::runtime_error("the input neither delivers nor ends");
        pcm.insert(pcm.end(), piece.begin(), piece.begin() + std::max(got, 0));
    }
    return pcm;
}

bool Player::Open(const Bytes& contents) {
    factory.contents = contents;
    return Open(L"C:\\Music\\test.flac");
}
