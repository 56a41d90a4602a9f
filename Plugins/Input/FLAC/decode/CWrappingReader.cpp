/*
 * Rewinds a borrowed reader, then wraps it so callers own something.
 */
#include "Plugins/Input/FLAC/decode/CWrappingReader.h"

KvOwnedPtr<IKvReader> KvCreateWrappingReader(IKvReader* inner) {
    inner->Seek(0, KvSeekOrigin::Start);
    return KvOwnedPtr<IKvReader>(new CWrappingReader(inner));
}
