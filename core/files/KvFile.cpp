#include "core/files/KvFile.h"

#include <algorithm>

#include "core/files/KvFileSystem.h"

namespace {

DWORD GetDesiredAccess(const KvFileMode& mode) {
    return (mode.access & KvFileAccess::kRead ? GENERIC_READ : 0) |
           (mode.access & KvFileAccess::kWrite ? GENERIC_WRITE : 0) |
           (mode.access & KvFileAccess::kReadAttributes ? FILE_READ_ATTRIBUTES : 0);
}

DWORD GetCreationDisposition(const KvFileMode& mode) {
    constexpr DWORD kDispositions[] = {CREATE_ALWAYS, CREATE_NEW, OPEN_ALWAYS, OPEN_EXISTING, TRUNCATE_EXISTING};
    const auto code = static_cast<size_t>(mode.disposition);
    return code < std::size(kDispositions) ? kDispositions[code] : OPEN_EXISTING;
}

DWORD GetFlags(const KvFileMode& mode) {
    return FILE_ATTRIBUTE_NORMAL | (mode.randomAccess ? FILE_FLAG_RANDOM_ACCESS : 0) |
           (mode.sequentialScan ? FILE_FLAG_SEQUENTIAL_SCAN : 0) | (mode.deleteOnClose ? FILE_FLAG_DELETE_ON_CLOSE : 0);
}

int64_t MoveFilePointer(HANDLE file, int64_t offset, DWORD origin) {
    LARGE_INTEGER position{};
    return file && SetFilePointerEx(file, {.QuadPart = offset}, &position, origin) ? position.QuadPart : -1;
}

}  // namespace

bool KvFile::Open() {
    handle_.Reset();
    handle_.Reset(CreateFileW(KvGetWin32Path(name_.GetText()), GetDesiredAccess(mode_), mode_.share & KvFileShare::kAll,
                              nullptr, GetCreationDisposition(mode_), GetFlags(mode_), nullptr));
    return IsOpen();
}

void KvFile::Close() {
    handle_.Reset();
    name_ = {};
}

int KvFile::Read(void* buffer, int count) {
    DWORD read = 0;
    return count >= 0 && ReadFile(handle_.Get(), buffer, count, &read, nullptr) ? static_cast<int>(read) : -1;
}

int KvFile::Write(const void* buffer, int count) {
    DWORD written = 0;
    return count >= 0 && WriteFile(handle_.Get(), buffer, count, &written, nullptr) ? static_cast<int>(written) : -1;
}

bool KvFile::Flush() {
    return FlushFileBuffers(handle_.Get());
}

int64_t KvFile::Seek(int64_t offset, KvSeekOrigin origin) {
    static_assert(DWORD(KvSeekOrigin::Current) == FILE_CURRENT && DWORD(KvSeekOrigin::End) == FILE_END);
    return MoveFilePointer(handle_.Get(), offset, static_cast<DWORD>(origin));
}

int64_t KvFile::GetPosition() const {
    return MoveFilePointer(handle_.Get(), 0, FILE_CURRENT);
}

int64_t KvFile::GetSize() const {
    if (!IsOpen())
        return name_.GetFileSize(true);
    LARGE_INTEGER size{};
    return GetFileSizeEx(handle_.Get(), &size) ? size.QuadPart : -1;
}

KvString KvFile::ReadLine() {
    constexpr int kUnitSize = sizeof(wchar_t);
    wchar_t chunk[256];
    KvString line;
    for (int bytes = Read(chunk, sizeof chunk); bytes >= kUnitSize; bytes = Read(chunk, sizeof chunk)) {
        wchar_t* end = chunk + bytes / kUnitSize;
        const wchar_t* stop = std::find_if(chunk, end, [](wchar_t unit) { return unit == L'\n' || unit == L'\0'; });
        const auto length = static_cast<int>(stop - chunk);
        line.Append(chunk, length);
        if (stop != end) {
            Seek((length + 1) * kUnitSize - bytes, KvSeekOrigin::Current);
            break;
        }
    }
    return line;
}

bool KvWriteBufferToFile(const KvFilename& file, const void* data, int64_t size) {
    if (!KvFileSystem::MakeDirectoryTree(file.GetPath()))
        return false;
    KvFile out(file, {KvFileAccess::kWrite, KvFileShare::kRead | KvFileShare::kWrite, KvFileDisposition::CreateAlways});
    if (!out.Open() || !data || size < 1 || size > MAXDWORD)
        return false;
    DWORD written = 0;
    if (!WriteFile(out.GetHandle(), data, static_cast<DWORD>(size), &written, nullptr) || written != size)
        return false;
    out.Flush();
    return true;
}
