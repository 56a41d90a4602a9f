#include "standins/reader/Readers.h"

#include "standins/reader/FileReader.h"
#include "standins/reader/HttpReader.h"

namespace reader {

IKvReader* CreateReader(const wchar_t* pathOrUrl, KvReaderMode mode) {
    const KvString path = KvFilename(pathOrUrl).GetText();
    if (path.IsEmpty())
        return nullptr;
    if (path.StartsWithNoCase(L"http://") || path.StartsWithNoCase(L"https://"))
        return new HttpReader(path);
    return new FileReader(pathOrUrl, mode);
}

}  // namespace reader
