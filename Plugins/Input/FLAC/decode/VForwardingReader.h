// The start of a reader that stands in front of another: it passes on what concerns the source and its connection.
#pragma once

#include <utility>

#include "Plugins/Input/FLAC/decode/VBaseReader.h"
#include "core/containers/KvOwnedPtr.h"

// Derived classes supply the reading and seeking, and reach the source through the protected
// inner_, which must not be null because the calls here go through it unchecked. Settings that are
// passed on, such as the timeout, do not reach the fields of VBaseReader, so timeoutMs_ stays 0
// here. GetLength answers for the inner reader, so SeekTarget of the base counts from that length.
class VForwardingReader : public VBaseReader {
public:
    bool Open() override { return inner_->Open(); }
    void Close() override { inner_->Close(); }
    int64_t GetLength() override { return inner_->GetLength(); }
    int64_t GetPosition() override { return inner_->GetPosition(); }
    void ActionA() override { inner_->ActionA(); }
    bool IsStream() override { return inner_->IsStream(); }
    bool IsRemote() override { return inner_->IsRemote(); }
    bool IsSeekable() override { return inner_->IsSeekable(); }
    void ActionB() override { inner_->ActionB(); }
    BSTR GetInfo(const wchar_t* key) override { return inner_->GetInfo(key); }
    void SetTimeout(int milliseconds) override { inner_->SetTimeout(milliseconds); }
    void SetTransferOptions(int64_t first, int second) override { inner_->SetTransferOptions(first, second); }
    void SetRequestInfo(const wchar_t* text) override { inner_->SetRequestInfo(text); }
    void SetProperty(const wchar_t* name, const wchar_t* value) override { inner_->SetProperty(name, value); }

protected:
    explicit VForwardingReader(KvOwnedPtr<IKvReader> inner) : inner_(std::move(inner)) {}

    KvOwnedPtr<IKvReader> inner_;
};
