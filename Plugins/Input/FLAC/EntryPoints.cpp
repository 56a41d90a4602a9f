// What the library exports; see pavdec.def.
#include "Plugins/Input/FLAC/decode/CFlacDecoder.h"
#include "Plugins/Input/FLAC/tags/CFileInfo.h"

// An exception in the constructor becomes a null result, because one that left a noexcept function
// would end the process.
IKvAudioInput* GetInputSource(IKvReaderFactory* factory) noexcept try {
    return new CFlacDecoder(factory);
} catch (...) {
    return nullptr;
}

// `out` must not be null, as both paths write through it.
int GetFileInfo(IKvReaderFactory* factory, IKvAudioFileInfo** out) noexcept try {
    *out = new CFileInfo(factory);
    return 1;
} catch (...) {
    *out = nullptr;
    return 0;
}
