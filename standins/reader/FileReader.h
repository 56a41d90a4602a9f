// A local file, named by a path, a file URL or XMLFN text. By default others may read and write the file while it is
// open, but not move or delete it.
#pragma once

#include "core/files/KvFile.h"
#include "standins/reader/BaseReader.h"

namespace reader {

class FileReader : public BaseReader {
public:
    explicit FileReader(const wchar_t* name, KvReaderMode mode = KvReaderMode::Read,
                        uint32_t share = KvFileShare::kRead | KvFileShare::kWrite)
        : name_(name), mode_(mode), share_(share) {}

    /// Makes a new, empty file, in place of any that has the name.
    bool Create() override;
    /// A file that may not be written is still opened, and its writes fail.
    bool Open() override;
    void Close() override { file_.Close(); }
    int Read(void* buffer, int count) override { return file_.Read(buffer, count); }
    int Write(const void* buffer, int count) override;
    int64_t GetLength() override { return file_.IsOpen() ? file_.GetSize() : -1; }
    int64_t GetPosition() override { return file_.GetPosition(); }
    int64_t Seek(int64_t position, KvSeekOrigin origin) override { return file_.Seek(position, origin); }

private:
    bool MayWrite() const;
    bool OpenFile(uint32_t access, KvFileDisposition disposition);

    KvFilename name_;
    KvReaderMode mode_;
    uint32_t share_;
    KvFile file_;
};

}  // namespace reader
