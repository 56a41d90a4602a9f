// Stands in front of a reader that belongs to somebody else, so that it can be held and deleted like one of our own.
#pragma once

#include "Plugins/Input/FLAC/decode/VBaseReader.h"
#include "core/containers/KvOwnedPtr.h"

class CWrappingReader final : public VBaseReader {
public:
    explicit CWrappingReader(IKvReader* inner) : inner_(inner) {}

    int GetStateValue() override { return inner_->GetStateValue(); }
    bool Create() override { return inner_->Create(); }
    bool Open() override { return inner_->Open(); }
    void Close() override { inner_->Close(); }
    int Read(void* buffer, int count) override { return inner_->Read(buffer, count); }
    int Write(const void* buffer, int count) override { return inner_->Write(buffer, count); }
    int64_t GetLength() override { return inner_->GetLength(); }
    int64_t GetLengthOrZero() override { return inner_->GetLengthOrZero(); }
    int64_t GetPosition() override { return inner_->GetPosition(); }
    int64_t Seek(int64_t position, KvSeekOrigin origin) override { return inner_->Seek(position, origin); }
    void ActionA() override { inner_->ActionA(); }
    bool QueryFlagA() override { return inner_->QueryFlagA(); }
    bool IsStream() override { return inner_->IsStream(); }
    bool IsRemote() override { return inner_->IsRemote(); }
    bool IsSeekable() override { return inner_->IsSeekable(); }
    void ActionB() override { inner_->ActionB(); }
    BSTR GetInfo(const wchar_t* key) override { return inner_->GetInfo(key); }
    void SetTimeout(int milliseconds) override { inner_->SetTimeout(milliseconds); }
    void SetTransferOptions(int64_t first, int second) override { inner_->SetTransferOptions(first, second); }
    void SetRequestInfo(const wchar_t* text) override { inner_->SetRequestInfo(text); }
    void SetProperty(const wchar_t* name, const wchar_t* value) override { inner_->SetProperty(name, value); }
    BSTR GetProperty(const wchar_t* name) override { return inner_->GetProperty(name); }
    void SetByteOption(uint8_t) override {}
    bool IsComplete() override { return inner_->IsComplete(); }
    bool QueryFlagD() override { return inner_->QueryFlagD(); }

private:
    IKvReader* inner_;
};

/// Rewinds the inner reader, which stays with its owner.
KvOwnedPtr<IKvReader> KvCreateWrappingReader(IKvReader* inner);
