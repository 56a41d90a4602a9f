// The start of a reader of our own: it keeps the properties and options, and answers the operations that most readers
// have no use for. The bytes are left to the derived class.
#pragma once

#include <cstdint>

#include "core/platform/IKvReader.h"
#include "core/platform/KvDestroyFlags.h"
#include "core/text/KvStringMap.h"

class VBaseReader : public IKvReader {
public:
    void* Destroy(unsigned flags) noexcept override { return KvDestroy(this, flags); }
    int GetStateValue() override { return stateValue_; }
    bool Create() override { return false; }
    int64_t GetLengthOrZero() override;
    bool QueryFlagA() override { return false; }
    bool IsSeekable() override { return seekable_; }
    void SetTimeout(int milliseconds) override { timeoutMs_ = milliseconds; }
    void SetTransferOptions(int64_t first, int second) override;
    void SetRequestInfo(const wchar_t* text) override;
    /// Names are compared without regard to case.
    void SetProperty(const wchar_t* name, const wchar_t* value) override;
    BSTR GetProperty(const wchar_t* name) override;
    void SetByteOption(uint8_t option) override { byteOption_ = option; }
    bool QueryFlagB() override { return false; }
    bool QueryFlagC() override { return false; }
    void SetInt64Option(int64_t option) override { int64Option_ = option; }
    bool IsComplete() override { return false; }
    bool QueryFlagD() override { return false; }
    double GetDoubleValue() override { return -1.0; }
    int GetIntValue() override { return 0; }

    /// Where a seek leads, never before the start. An offset from the end counts backwards whatever its sign.
    virtual int64_t SeekTarget(int64_t current, int64_t offset, KvSeekOrigin origin);
    virtual ~VBaseReader() = default;

protected:
    int stateValue_ = -1;
    int64_t firstTransferOption_ = 0;
    int secondTransferOption_ = 0;
    int timeoutMs_ = 0;
    uint8_t byteOption_ = 0;
    bool seekable_ = false;
    int64_t int64Option_ = 0;

private:
    KvStringMap<KvString> properties_;
};
