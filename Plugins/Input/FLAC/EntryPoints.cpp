// What the library exports; see pavdec.def.
#include "Plugins/Input/FLAC/decode/CFlacDecoder.h"

IKvAudioInput* GetInputSource(IKvReaderFactory* factory) noexcept try {
    return new CFlacDecoder(factory);
} catch (...) {
    return nullptr;
}
