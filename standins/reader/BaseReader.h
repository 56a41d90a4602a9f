// What the stand-in readers share: the properties, and a neutral answer to everything that a reader need not do.
#pragma once

#include "core/platform/IKvReader.h"
#include "core/platform/KvDestroyFlags.h"
#include "core/text/KvStringMap.h"

namespace reader {

class BaseReader : public IKvReader {
public:
    virtual ~BaseReader() = default;

    void* Destroy(unsigned flags) noexcept override { return KvDestroy(this, flags); }
    bool Create() override { return false; }
    int Write(const void*, int) override { return 0; }
    int64_t GetLengthOrZero() override;
    bool IsStream() override { return false; }
    bool IsRemote() override { return false; }
    bool IsSeekable() override { return true; }
    /// A local source has no transfer to wait for.
    bool IsComplete() override { return true; }
    BSTR GetInfo(const wchar_t*) override { return SysAllocString(L""); }
    void SetTimeout(int) override {}
    void SetTransferOptions(int64_t, int) override {}
    void SetRequestInfo(const wchar_t* text) override;
    void SetProperty(const wchar_t* name, const wchar_t* value) override { properties_.SetAt(name, value); }
    BSTR GetProperty(const wchar_t* name) override { return SysAllocString(GetText(name)); }

    int GetStateValue() override { return -1; }
    void ActionA() override {}
    void ActionB() override {}
    bool QueryFlagA() override { return false; }
    bool QueryFlagB() override { return false; }
    bool QueryFlagC() override { return false; }
    bool QueryFlagD() override { return false; }
    void SetByteOption(uint8_t) override {}
    void SetInt64Option(int64_t) override {}
    double GetDoubleValue() override { return -1.0; }
    int GetIntValue() override { return 0; }

protected:
    KvString GetText(const wchar_t* property) const;
    bool IsSet(const wchar_t* property) const { return GetText(property).ToInt() != 0; }

    /// The position that a seek asks for; negative when it lies before the start.
    int64_t GetSeekTarget(int64_t offset, KvSeekOrigin origin);

private:
    KvStringMap<KvString> properties_;
};

}  // namespace reader
