// What the file system says about one path.
#pragma once

#include <cstdint>

#include "core/files/KvFilename.h"
#include "core/platform/Win32.h"

class KvFindData {
public:
    void Clear() { *this = KvFindData(); }
    /// Takes the record of a search that the caller has made, or else asks the file system. Returns Exists().
    bool Load(const KvFilename& path, const WIN32_FIND_DATAW* known = nullptr);

    bool Exists() const { return exists_; }
    bool IsFolder() const { return (record_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    int64_t GetSize() const {
        return static_cast<int64_t>(uint64_t{record_.nFileSizeHigh} << 32 | record_.nFileSizeLow);
    }
    /// That of a folder ends in a backslash. The extension keeps its case.
    const KvFilename& GetFilename() const { return path_; }
    const WIN32_FIND_DATAW& GetRecord() const { return record_; }

private:
    bool exists_ = false;
    KvFilename path_;
    WIN32_FIND_DATAW record_{};
};
