#include "core/text/KvFormat.h"

#include <algorithm>
#include <climits>

#include "core/text/KvNumbers.h"
#include "core/text/KvTextConversion.h"

namespace {

using Type = KvFormatArg::Type;

constexpr int kNotGiven = -1;
constexpr int kHexDigits32 = 8;
constexpr int kHexDigits64 = 16;
constexpr std::wstring_view kConversionsWithArgument = L"diuxXhpcfsS";

/// Everything from a "%" to its conversion letter.
struct Conversion {
    uint32_t flags = 0;
    int width = 0;
    int precision = kNotGiven;
    wchar_t letter = L'\0';

    int MinDigits() const { return width > 0 ? width : std::max(precision, 0); }
};

bool Skip(std::wstring_view& format, wchar_t unit) {
    const bool found = format.starts_with(unit);
    format.remove_prefix(found ? 1 : 0);
    return found;
}

int TakeNumber(std::wstring_view& format) {
    int64_t number = 0;
    for (; !format.empty() && format[0] >= L'0' && format[0] <= L'9'; format.remove_prefix(1))
        number = std::min<int64_t>(number * 10 + (format[0] - L'0'), INT_MAX);
    return static_cast<int>(number);
}

/// The letter stays null when the format ends first.
Conversion TakeConversion(std::wstring_view& format) {
    Conversion conversion;
    if (Skip(format, L' '))
        conversion.flags = KvNumberFlag::kBlankFill;
    conversion.width = TakeNumber(format);
    if (Skip(format, L'.'))
        conversion.precision = TakeNumber(format);

    // Every integer is 64 bits wide here, so a length prefix says nothing.
    for (const std::wstring_view prefixed : {L"I64d", L"I64u", L"ld", L"ls", L"lx", L"lu"}) {
        if (format.starts_with(prefixed))
            format.remove_prefix(prefixed.size() - 1);
    }
    if (!format.empty()) {
        conversion.letter = format[0];
        format.remove_prefix(1);
    }
    return conversion;
}

void AppendSigned(KvString& out, int64_t value, const Conversion& conversion) {
    wchar_t digits[kKvNumberBufferSize];
    uint32_t length = 0;
    KvFormatSigned(digits, kKvNumberBufferSize, &length, value, conversion.MinDigits(), 10, conversion.flags);
    out.Append(digits, static_cast<int>(length));
}

void AppendUnsigned(KvString& out, uint64_t value, int minDigits, int base, uint32_t flags) {
    wchar_t digits[kKvNumberBufferSize];
    uint32_t length = 0;
    KvFormatUnsigned(digits, &length, value, minDigits, base, flags);
    out.Append(digits, static_cast<int>(length));
}

void AppendHex(KvString& out, uint64_t value, int minDigits, uint32_t flags) {
    // A negative 32-bit number arrives sign-extended, and is wanted in its own 8 digits.
    if (value >> 32 == UINT32_MAX && minDigits <= kHexDigits32)
        value &= UINT32_MAX;
    AppendUnsigned(out, value, minDigits, 16, flags);
}

void AppendText(KvString& out, const KvFormatArg& arg, int limit) {
    if ((arg.type == Type::Utf8Text && !arg.utf8Text) || (arg.type == Type::WideText && !arg.wideText)) {
        out += L"(null)";
    } else if (arg.type == Type::Utf8Text) {
        KvString text;
        const int length = KvGetUtf8Length(arg.utf8Text, limit);
        KvDecodeUtf8(arg.utf8Text, limit, text.GetBuffer(length));
        text.ReleaseBuffer(length);
        out += text;
    } else if (arg.type == Type::WideText) {
        out.Append(arg.wideText, std::min(KvStringLength(arg.wideText), limit));
    } else if (arg.type == Type::String) {
        out.Append(*arg.string, std::min(arg.string->GetLength(), limit));
    }
}

void AppendArgument(KvString& out, const Conversion& conversion, const KvFormatArg& arg) {
    const int64_t integer = arg.type == Type::Integer ? arg.integer : 0;
    const int minDigits = conversion.MinDigits();
    switch (conversion.letter) {
    case L'd':
    case L'i':
        return AppendSigned(out, integer, conversion);
    case L'u':
        return AppendUnsigned(out, integer, minDigits, 10, conversion.flags);
    case L'X':
        return AppendHex(out, integer, minDigits, conversion.flags);
    case L'x':
        return AppendHex(out, integer, minDigits, conversion.flags | KvNumberFlag::kLowerCase);
    case L'h':
        return AppendHex(out, integer, std::max(minDigits, kHexDigits32), conversion.flags | KvNumberFlag::kHexPrefix);
    case L'p':
        return AppendHex(out, integer, std::max(minDigits, kHexDigits64), conversion.flags);
    case L'c':
        if (integer >= 1 && integer <= WCHAR_MAX)
            out += static_cast<wchar_t>(integer);
        return;
    case L'f':
        out += KvString(arg.type == Type::Double ? arg.real : 0.0, conversion.precision,
                        conversion.precision != kNotGiven, conversion.width);
        return;
    default:
        return AppendText(out, arg, conversion.width > 0 ? conversion.width : INT_MAX);
    }
}

}  // namespace

void KvFormatArgs(const wchar_t* format, KvFormatArg** args, int count, KvString* out) {
    const KvFormatArg missing;
    int next = 0;
    std::wstring_view rest = format ? format : L"";
    while (!rest.empty()) {
        const size_t plain = std::min(rest.find(L'%'), rest.size());
        out->Append(rest.data(), static_cast<int>(plain));
        rest.remove_prefix(plain);
        if (!Skip(rest, L'%'))
            return;

        const Conversion conversion = TakeConversion(rest);
        if (kConversionsWithArgument.find(conversion.letter) != std::wstring_view::npos) {
            const KvFormatArg* arg = args && next < count ? args[next++] : nullptr;
            AppendArgument(*out, conversion, arg ? *arg : missing);
        } else if (conversion.letter != L'\0') {
            *out += conversion.letter;
        }
    }
}

void KvString::Format(const wchar_t* format, KvFormatArg** args, int count) {
    KvString text;
    text.AppendFormat(format, args, count);
    *this = text;
}

void KvString::AppendFormat(const wchar_t* format, KvFormatArg** args, int count) {
    KvString text;  // An argument may be this very string.
    if (args)
        KvFormatArgs(format, args, count, &text);
    else
        text = format;
    *this += text;
}
