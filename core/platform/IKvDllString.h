// Text and bytes that cross a module boundary. The owner hands out one of these and the other module fills it, so
// memory is always allocated and freed by the same module.
// The order of the operations is binary interface: append only.
#pragma once

class IKvDllString {
public:
    virtual const wchar_t* GetText() = 0;
    /// A negative length means up to the terminator; a null text empties.
    virtual void SetText(const wchar_t* text, int length) = 0;
    virtual void Empty() = 0;
    /// Room for at least `length` units, to be followed by ReleaseBuffer.
    virtual wchar_t* GetBuffer(int length, bool keepText) = 0;
    /// A length of -1 means up to the first zero unit.
    virtual void ReleaseBuffer(int length) = 0;

protected:
    ~IKvDllString() = default;
};

class IKvDllBuffer {
public:
    /// New bytes are not cleared.
    virtual void SetSize(int size) = 0;
    virtual void* GetData() = 0;
    virtual int GetSize() = 0;

protected:
    ~IKvDllBuffer() = default;
};
