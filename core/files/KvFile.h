// One file, with the name and the mode that it is opened by. Nothing here logs; after a failure GetLastError says why.
#pragma once

#include <cstdint>

#include "core/files/KvFilename.h"
#include "core/platform/IKvReader.h"
#include "core/system/KvHandle.h"

namespace KvFileAccess {
constexpr uint32_t kRead = 1;
constexpr uint32_t kWrite = 2;
constexpr uint32_t kReadAttributes = 4;
}  // namespace KvFileAccess

/// What others may do with the file meanwhile.
namespace KvFileShare {
constexpr uint32_t kNone = 0;
constexpr uint32_t kRead = FILE_SHARE_READ;
constexpr uint32_t kWrite = FILE_SHARE_WRITE;
constexpr uint32_t kDelete = FILE_SHARE_DELETE;
constexpr uint32_t kAll = kRead | kWrite | kDelete;
}  // namespace KvFileShare

/// Any other value opens an existing file.
enum class KvFileDisposition : uint32_t { CreateAlways, CreateNew, OpenAlways, OpenExisting, TruncateExisting };

struct KvFileMode {
    uint32_t access = KvFileAccess::kRead;
    uint32_t share = KvFileShare::kNone;
    KvFileDisposition disposition = KvFileDisposition::OpenExisting;
    bool randomAccess = false;
    bool sequentialScan = false;
    bool deleteOnClose = false;
};

class KvFile {
public:
    KvFile() = default;
    /// Does not open it yet.
    explicit KvFile(const KvFilename& name, const KvFileMode& mode = {}) : name_(name), mode_(mode) {}

    /// Closes the handle held before.
    bool Open();
    /// Forgets the name too.
    void Close();
    bool IsOpen() const { return static_cast<bool>(handle_); }
    HANDLE GetHandle() const { return handle_.Get(); }

    /// These return the number of bytes, or -1 on failure. Reading gives 0 at the end.
    int Read(void* buffer, int count);
    int Write(const void* buffer, int count);
    /// Returns once the disk has the data.
    bool Flush();

    /// These return -1 on failure. The size of a file that is not open is found by its name.
    int64_t Seek(int64_t offset, KvSeekOrigin origin);
    int64_t GetPosition() const;
    int64_t GetSize() const;

    /// UTF-16 text up to a line feed or a zero unit, which is passed over. A carriage return stays in the line.
    KvString ReadLine();

private:
    KvFilename name_;
    KvFileMode mode_;
    KvHandle handle_;
};

/// Makes the folders on the way; the name must have one. Empty data leaves an empty file and counts as a failure.
bool KvWriteBufferToFile(const KvFilename& file, const void* data, int64_t size);
