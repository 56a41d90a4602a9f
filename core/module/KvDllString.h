// Lend one of our strings or buffers to another module for the length of a call.
#pragma once

#include "core/containers/KvByteBuffer.h"
#include "core/platform/IKvDllString.h"
#include "core/text/KvString.h"

// Holds a reference, so the string has to outlive this object. The other module reaches it through
// virtual calls, which run our code for every change.
class KvDllString final : public IKvDllString {
public:
    explicit KvDllString(KvString& string) : string_(string) {}

    const wchar_t* GetText() override { return string_; }
    void SetText(const wchar_t* text, int length) override {
        // A negative length stands for a text that ends in a terminator.
        string_.SetString(text, length < 0 ? KvStringLength(text) : length);
    }
    void Empty() override { string_.Empty(); }
    wchar_t* GetBuffer(int length, bool keepText) override { return string_.GetBuffer(length, false, keepText); }
    void ReleaseBuffer(int length) override { string_.ReleaseBuffer(length); }

private:
    KvString& string_;
};

class KvDllBuffer final : public IKvDllBuffer {
public:
    explicit KvDllBuffer(KvByteBuffer& buffer) : buffer_(buffer) {}

    void SetSize(int size) override { buffer_.SetSize(size, false); }
    void* GetData() override { return buffer_.GetData(); }
    // The interface counts in int, so a lent buffer has to stay below 2 GB.
    int GetSize() override { return static_cast<int>(buffer_.GetSize()); }

private:
    KvByteBuffer& buffer_;
};
