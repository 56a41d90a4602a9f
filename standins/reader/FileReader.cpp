/*
 * Opens a local file with as much access as the mode, the read-only property and the file's
 * attributes permit. Create and Open consult MayWrite first, then go through OpenFile, which
 * replaces the KvFile that the other methods use.
 */
#include "standins/reader/FileReader.h"

#include <algorithm>

namespace reader {
namespace {

constexpr uint32_t kReadAndWrite = KvFileAccess::kRead | KvFileAccess::kWrite;

}  // namespace

bool FileReader::Create() {
    return MayWrite() && OpenFile(kReadAndWrite, KvFileDisposition::CreateAlways);
}

bool FileReader::Open() {
    // If opening for writing is ruled out or fails, the file is tried again for reading only.
    return (MayWrite() && OpenFile(kReadAndWrite, KvFileDisposition::OpenExisting)) ||
           OpenFile(KvFileAccess::kRead, KvFileDisposition::OpenExisting);
}

int FileReader::Write(const void* buffer, int count) {
    // A negative result is reported as 0 bytes written.
    return std::max(file_.Write(buffer, count), 0);
}

bool FileReader::MayWrite() const {
    if (mode_ != KvReaderMode::ReadWrite || IsSet(KvReaderProperty::kReadOnly))
        return false;
    // Wine, when it runs as root, would open a read-only file for writing.
    const DWORD attributes = GetFileAttributesW(KvGetWin32Path(name_.GetText()));
    // Attributes that cannot be read do not forbid writing, as Create must be able to make a file
    // that does not exist yet.
    return attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY);
}

bool FileReader::OpenFile(uint32_t access, KvFileDisposition disposition) {
    file_ = KvFile(name_, {access, share_, disposition});
    return file_.Open();
}

}  // namespace reader
