// A small printf that takes typed argument records in place of a variable argument list, so that a wrong argument
// prints 0 or nothing instead of crashing. The same records go to the tools module's logger.
//
//   %d %i %u %x %X   integers; the width, or else the precision, is the least number of digits
//   %h %p            "0x" and 8 hexadecimal digits; 16 hexadecimal digits
//   %f               the precision fixes the decimals; the width is the least number of integer digits
//   %s %S %c         text, cut to the width; one unit
//
// A blank after "%" pads with blanks instead of zeros. Anything else is copied as it stands.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>

#include "core/text/KvString.h"

/// Refers to its argument, which must outlive it. The layout is binary interface.
struct KvFormatArg {
    enum class Type : uint32_t { None = 0, Utf8Text = 1, WideText = 2, String = 3, Integer = 4, Double = 5 };

    KvFormatArg() : integer(0) {}
    explicit KvFormatArg(const char* value) : type(Type::Utf8Text), utf8Text(value) {}
    explicit KvFormatArg(const wchar_t* value) : type(Type::WideText), wideText(value) {}
    explicit KvFormatArg(const KvString& value) : type(Type::String), string(&value) {}
    explicit KvFormatArg(std::integral auto value) : type(Type::Integer), integer(static_cast<int64_t>(value)) {}
    explicit KvFormatArg(const void* value) : KvFormatArg(reinterpret_cast<intptr_t>(value)) {}
    explicit KvFormatArg(double value) : type(Type::Double), real(value) {}

    Type type = Type::None;
    uint32_t reserved = 0;
    union {
        const char* utf8Text;
        const wchar_t* wideText;
        const KvString* string;
        int64_t integer;
        double real;
    };
};

static_assert(sizeof(KvFormatArg) == 16);

/// `size` records, the given arguments first and empty ones after them, in the form that the formatter takes.
template <int size>
class KvFormatArgList {
public:
    template <class... Args>
    explicit KvFormatArgList(const Args&... args) : records_{KvFormatArg(args)...} {
        for (int i = 0; i < size; ++i)
            pointers_[i] = &records_[i];
    }
    KvFormatArgList(const KvFormatArgList&) = delete;
    KvFormatArgList& operator=(const KvFormatArgList&) = delete;

    KvFormatArg** Get() { return pointers_.data(); }
    static constexpr int GetCount() { return size; }

private:
    std::array<KvFormatArg, size> records_;
    std::array<KvFormatArg*, size> pointers_;
};

/// Appends to `out`. A missing or null entry counts as an empty record.
void KvFormatArgs(const wchar_t* format, KvFormatArg** args, int count, KvString* out);

template <class... Args>
KvString KvFormat(const wchar_t* format, const Args&... args) {
    KvFormatArgList<sizeof...(Args) + 1> list(args...);
    KvString text;
    KvFormatArgs(format, list.Get(), list.GetCount(), &text);
    return text;
}
