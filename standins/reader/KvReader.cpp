// The stand-in for KvReader.dll.
#include "core/platform/KvSiblingExports.h"
#include "standins/reader/MemoryReader.h"
#include "standins/reader/Readers.h"

IKvReader* CreateGenericReaderDLL(const wchar_t* pathOrUrl) {
    return reader::CreateReader(pathOrUrl);
}

IKvReader* CreateFromMemoryReaderDLL(IKvReader* source) {
    auto copy = source ? reader::MemoryReader::CopyOf(*source) : nullptr;
    if (copy)
        source->Destroy(kKvDestroyFree);
    return copy.release();
}
