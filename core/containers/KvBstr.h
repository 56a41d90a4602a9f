// The owner of one BSTR, the form in which other modules hand us text.
#pragma once

#include "core/platform/Win32.h"

class KvBstr {
public:
    KvBstr() = default;
    /// Allocates a copy of the text.
    explicit KvBstr(const wchar_t* text) : text_(SysAllocString(text)) {}
    KvBstr(const KvBstr&) = delete;
    KvBstr& operator=(const KvBstr&) = delete;
    ~KvBstr() { Reset(); }

    /// Takes over a string that another module allocated for us.
    static KvBstr Adopt(BSTR text) { return KvBstr(text, Adopted{}); }

    /// Never null.
    const wchar_t* GetText() const { return text_ ? text_ : L""; }

    void SetText(const wchar_t* text) { Reset(SysAllocString(text)); }

    void Reset(BSTR adopted = nullptr) {
        SysFreeString(text_);
        text_ = adopted;
    }

    /// For use as an out argument.
    BSTR* Receive() {
        Reset();
        return &text_;
    }

private:
    struct Adopted {};
    KvBstr(BSTR text, Adopted) : text_(text) {}

    BSTR text_ = nullptr;
};
