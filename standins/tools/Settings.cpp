// Settings in Kavrel\Settings.ini: one INI section for each section, integers in decimal, bytes in hexadecimal.
#include <shlobj.h>

#include <cstdint>
#include <span>

#include "core/platform/IKvDllString.h"
#include "core/system/KvHandle.h"
#include "core/text/KvFormat.h"
#include "core/text/KvNumbers.h"
#include "standins/tools/Services.h"

namespace tools {
namespace {

KvString SettingsPath() {
    return VendorFolder() + L"Settings.ini";
}

/// Windows keeps an INI file in the encoding it finds, so a new one starts as UTF-16 and can hold any text.
void CreateSettingsFileIfMissing() {
    constexpr wchar_t kByteOrderMark = 0xFEFF;
    // CreateFileW does not create folders, so the folder has to come first.
    SHCreateDirectoryExW(nullptr, VendorFolder(), nullptr);
    // CREATE_NEW fails if the file exists, so saved settings are not overwritten, even when two
    // callers get here together.
    if (const KvHandle file{CreateFileW(SettingsPath(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr)}) {
        DWORD written = 0;
        WriteFile(file.Get(), &kByteOrderMark, sizeof kByteOrderMark, &written, nullptr);
    }
}

class IniSection final : public IKvSettingsStore {
public:
    explicit IniSection(const wchar_t* section) : section_(section) {}

    // Two digits make a byte: "0AFF" gives 0x0A and 0xFF, and an odd digit at the end is dropped.
    // A missing or empty value sets the size to 0 and returns false.
    bool ReadBinary(const wchar_t* name, IKvDllBuffer* out, int, int) override {
        const KvString digits = ReadSetting(section_, name, L"");
        out->SetSize(digits.GetLength() / 2);
        for (int i = 0; i < out->GetSize(); ++i)
            static_cast<uint8_t*>(out->GetData())[i] = static_cast<uint8_t>(KvHexToInt(digits.Mid(2 * i, 2)));
        return !digits.IsEmpty();
    }

    // The default stands in for a missing or empty value; a stored "0" is returned as 0.
    int ReadInt(const wchar_t* name, int defaultValue, int, int) override {
        const KvString text = ReadSetting(section_, name, L"");
        return text.IsEmpty() ? defaultValue : text.ToInt();
    }

    void ReadString(BSTR* out, const wchar_t* name, const wchar_t* defaultText, int, const wchar_t*, int) override {
        *out = SysAllocString(ReadSetting(section_, name, defaultText));
    }

    void WriteBinary(const wchar_t* name, const void* data, int size, int, int) override {
        KvString digits;
        // Two digits even for small bytes, 10 becoming "0A", because ReadBinary() cuts the text
        // into pairs. A size of 0 writes an empty value, which reads back as absent.
        for (const uint8_t byte : std::span(static_cast<const uint8_t*>(data), size))
            digits += KvFormat(L"%02X", byte);
        Write(name, digits);
    }

    void WriteInt(const wchar_t* name, int value, int, int) override { Write(name, KvString(value)); }

    // A null text makes Windows remove the key, whereas an empty text would leave it there without
    // a value.
    void DeleteValue(const wchar_t* name) override { Write(name, nullptr); }

private:
    void Write(const wchar_t* name, const wchar_t* text) const {
        // Has to run before the write, which would otherwise create the file itself without the
        // byte order mark.
        CreateSettingsFileIfMissing();
        WritePrivateProfileStringW(section_, name, text, SettingsPath());
    }

    KvString section_;
};

}  // namespace

KvString ReadSetting(const wchar_t* section, const wchar_t* name, const wchar_t* defaultText) {
    // The size of this buffer, with its terminator, limits the length of a value that comes back
    // whole. A missing file or key yields the default text.
    wchar_t text[kKvPathBufferSize] = {};
    GetPrivateProfileStringW(section, name, defaultText, text, kKvPathBufferSize, SettingsPath());
    return text;
}

IKvSettingsStore* OpenSettings(const wchar_t* section) {
    return new IniSection(section);
}

}  // namespace tools
