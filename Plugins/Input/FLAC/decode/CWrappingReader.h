// Stands in front of a reader that belongs to somebody else, so that it can be held and deleted like one of our own.
#pragma once

#include "Plugins/Input/FLAC/decode/VForwardingReader.h"
#include "core/containers/KvOwnedPtr.h"

class CWrappingReader final : public VForwardingReader {
public:
    explicit CWrappingReader(IKvReader* inner) : VForwardingReader(KvOwnedPtr(inner, KvOwnership::kBorrowed)) {}

    int GetStateValue() override { return inner_->GetStateValue(); }
    bool Create() override { return inner_->Create(); }
    int Read(void* buffer, int count) override { return inner_->Read(buffer, count); }
    int Write(const void* buffer, int count) override { return inner_->Write(buffer, count); }
    int64_t GetLengthOrZero() override { return inner_->GetLengthOrZero(); }
    int64_t Seek(int64_t position, KvSeekOrigin origin) override { return inner_->Seek(position, origin); }
    bool QueryFlagA() override { return inner_->QueryFlagA(); }
    BSTR GetProperty(const wchar_t* name) override { return inner_->GetProperty(name); }
    void SetByteOption(uint8_t) override {}
    bool IsComplete() override { return inner_->IsComplete(); }
    bool QueryFlagD() override { return inner_->QueryFlagD(); }
};

/// Rewinds the inner reader, which stays with its owner.
KvOwnedPtr<IKvReader> KvCreateWrappingReader(IKvReader* inner);
