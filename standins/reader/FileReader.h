// A local file, named by a path, a file URL or XMLFN text. Others may read and write the file while it is open, but
// not move or delete it.
#pragma once

#include "core/system/KvHandle.h"
#include "standins/reader/BaseReader.h"

namespace reader {

class FileReader : public BaseReader {
public:
    explicit FileReader(const wchar_t* name, KvReaderMode mode = KvReaderMode::Read) : name_(name), mode_(mode) {}

    /// Makes a new, empty file, in place of any that has the name.
    bool Create() override;
    /// A file that may not be written is still opened, and its writes fail.
    bool Open() override;
    void Close() override { file_.Reset(); }
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    int64_t GetLength() override;
    int64_t GetPosition() override { return Seek(0, KvSeekOrigin::Current); }
    int64_t Seek(int64_t position, KvSeekOrigin origin) override;

private:
    bool MayWrite() const { return mode_ == KvReaderMode::ReadWrite && !IsSet(KvReaderProperty::kReadOnly); }
    bool OpenFile(DWORD access, DWORD disposition);

    KvString name_;
    KvReaderMode mode_;
    KvHandle file_;
};

}  // namespace reader
