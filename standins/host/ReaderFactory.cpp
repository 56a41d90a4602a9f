/*
 * Chooses a reader by the start of the name: web addresses get the generic reader, detached so
 * that the caller owns it, and everything else a new FileReader.
 */
#include "standins/host/ReaderFactory.h"

#include "core/module/KvSharedTools.h"
#include "standins/reader/FileReader.h"

namespace host {

bool IsWebAddress(const KvString& name) {
    return name.StartsWithNoCase(L"http://") || name.StartsWithNoCase(L"https://");
}

IKvReader* ReaderFactory::CreateReader(const wchar_t* path, KvReaderMode mode, int /*openFlags*/) {
    if (IsWebAddress(path))
        return KvCreateGenericReader(path).Detach();
    return new reader::FileReader(path, mode);
}

}  // namespace host
