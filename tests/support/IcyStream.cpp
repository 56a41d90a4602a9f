#include "tests/support/IcyStream.h"

Bytes InsertIcyBlocks(const Bytes& audio, size_t interval, const std::vector<std::string>& texts) {
    constexpr size_t kLengthUnit = 16;

    Bytes stream;
    for (size_t sent = 1; sent <= audio.size(); ++sent) {
        stream.push_back(audio[sent - 1]);
        if (sent % interval != 0)
            continue;
        std::string text = texts[(sent / interval - 1) % texts.size()];
        const size_t units = (text.size() + kLengthUnit - 1) / kLengthUnit;
        text.resize(units * kLengthUnit);
        stream.push_back(static_cast<uint8_t>(units));
        stream.insert(stream.end(), text.begin(), text.end());
    }
    return stream;
}
