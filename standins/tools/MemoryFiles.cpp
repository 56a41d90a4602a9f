#include "standins/tools/MemoryFiles.h"

#include "core/system/KvCriticalSection.h"
#include "standins/reader/MemoryReader.h"
#include "standins/tools/Services.h"

namespace tools {
namespace {

KvCriticalSection filesLock;
KvStringMap<std::shared_ptr<reader::MemoryReader>> files;

}  // namespace

IKvReader* FindMemoryFile(const wchar_t* fileName) {
    const KvCriticalSectionLock lock(filesLock);
    const auto* file = files.Find(fileName);
    return file ? file->get() : nullptr;
}

}  // namespace tools

void HoldMemoryFileDLL(const wchar_t* fileName, const uint8_t* bytes, size_t size) {
    const KvCriticalSectionLock lock(tools::filesLock);
    if (bytes)
        tools::files.SetAt(fileName, std::make_shared<reader::MemoryReader>(std::vector(bytes, bytes + size)));
    else
        tools::files.RemoveKey(fileName);
}
