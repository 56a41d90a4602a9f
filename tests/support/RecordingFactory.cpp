#include "tests/support/RecordingFactory.h"

#include <algorithm>

#include "core/containers/KvOwnedPtr.h"
#include "standins/host/ReaderFactory.h"
#include "standins/reader/FileReader.h"
#include "standins/reader/MemoryReader.h"

namespace {

class RecordingReader final : public reader::BaseReader {
public:
    RecordingReader(RecordingFactory& factory, IKvReader* real) : factory_(factory), real_(real) {
        ++factory_.liveReaders;
    }
    ~RecordingReader() override { --factory_.liveReaders; }

    bool Create() override { return factory_.opens.Admit() && real_->Create(); }
    bool Open() override { return factory_.opens.Admit() && real_->Open(); }
    void Close() override { real_->Close(); }

    int Read(void* buffer, int count) override {
        const int got = factory_.reads.Admit() ? real_->Read(buffer, std::min(count, factory_.maxReadSize)) : -1;
        factory_.bytesRead += std::max(got, 0);
        return got;
    }

    int Write(const void* buffer, int count) override {
        if (factory_.writes.Admit())
            return real_->Write(buffer, count);
        return factory_.failedWritesStoreHalf ? real_->Write(buffer, count / 2) : 0;
    }

    int64_t Seek(int64_t position, KvSeekOrigin origin) override {
        return factory_.seeks.Admit() && IsSeekable() ? real_->Seek(position, origin) : -1;
    }

    int64_t GetLength() override { return factory_.length.value_or(IsSeekable() ? real_->GetLength() : -1); }
    int64_t GetPosition() override { return real_->GetPosition(); }
    bool IsStream() override { return factory_.isStream.value_or(real_->IsStream()); }
    bool IsRemote() override { return factory_.isRemote.value_or(real_->IsRemote()); }
    bool IsSeekable() override { return factory_.isSeekable.value_or(real_->IsSeekable()); }

    BSTR GetInfo(const wchar_t* key) override {
        const auto found = factory_.info.find(key);
        return found == factory_.info.end() ? real_->GetInfo(key) : SysAllocString(found->second.c_str());
    }

    void SetProperty(const wchar_t* name, const wchar_t* value) override {
        factory_.properties[name] = value;
        real_->SetProperty(name, value);
    }

    BSTR GetProperty(const wchar_t* name) override { return real_->GetProperty(name); }

private:
    RecordingFactory& factory_;
    KvOwnedPtr<IKvReader> real_;
};

}  // namespace

IKvReader* RecordingFactory::CreateReader(const wchar_t* path, KvReaderMode mode, int openFlags) {
    requests.push_back({path, mode, openFlags});
    if (!creations.Admit())
        return nullptr;
    if (const auto alias = aliases.find(path); alias != aliases.end())
        path = alias->second;
    IKvReader* real = contents ? new reader::MemoryReader(*contents)
                      : share  ? new reader::FileReader(path, mode, *share)
                               : host::ReaderFactory().CreateReader(path, mode, openFlags);
    return real ? new RecordingReader(*this, real) : nullptr;
}
