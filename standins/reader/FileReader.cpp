#include "standins/reader/FileReader.h"

namespace reader {

bool FileReader::Create() {
    return MayWrite() && OpenFile(GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
}

bool FileReader::Open() {
    return (MayWrite() && OpenFile(GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING)) ||
           OpenFile(GENERIC_READ, OPEN_EXISTING);
}

bool FileReader::OpenFile(DWORD access, DWORD disposition) {
    file_.Reset(CreateFileW(name_, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition, 0, nullptr));
    return static_cast<bool>(file_);
}

int FileReader::Read(void* buffer, int count) {
    DWORD read = 0;
    return count >= 0 && ReadFile(file_.Get(), buffer, count, &read, nullptr) ? static_cast<int>(read) : -1;
}

int FileReader::Write(const void* buffer, int count) {
    DWORD written = 0;
    return count > 0 && WriteFile(file_.Get(), buffer, count, &written, nullptr) ? static_cast<int>(written) : 0;
}

int64_t FileReader::GetLength() {
    LARGE_INTEGER size;
    return GetFileSizeEx(file_.Get(), &size) ? size.QuadPart : -1;
}

int64_t FileReader::Seek(int64_t position, KvSeekOrigin origin) {
    static_assert(FILE_BEGIN == 0 && FILE_CURRENT == 1 && FILE_END == 2, "the values of KvSeekOrigin");
    LARGE_INTEGER reached;
    const bool moved = SetFilePointerEx(file_.Get(), {.QuadPart = position}, &reached, static_cast<DWORD>(origin));
    return moved ? reached.QuadPart : -1;
}

}  // namespace reader
