// Appends "source: text" lines, in UTF-8, to the file that the environment variable KVTOOLS_LOG names.
#include <cstring>

#include "core/system/KvHandle.h"
#include "core/text/KvFormat.h"
#include "core/text/KvTextConversion.h"
#include "standins/tools/Services.h"

namespace tools {
namespace {

class FileLogger final : public IKvLogger {
public:
    void Log(int, const wchar_t* source, const wchar_t* format, KvFormatArg** args, int count) override {
        wchar_t path[kKvPathBufferSize] = {};
        if (!GetEnvironmentVariableW(L"KVTOOLS_LOG", path, kKvPathBufferSize))
            return;

        KvString text;
        text.Format(format, args, count);
        const auto line = KvWideToUtf8(KvFormat(L"%s: %s\n", source, text));
        const KvHandle file(
            CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr));
        DWORD written = 0;
        WriteFile(file.Get(), line.get(), static_cast<DWORD>(std::strlen(line.get())), &written, nullptr);
    }

    void Trace(int level, const wchar_t* method, const char* format, KvFormatArg** args, int count) override {
        Log(level, method, KvString(format), args, count);
    }
};

}  // namespace

IKvLogger& Logger() {
    static FileLogger logger;
    return logger;
}

}  // namespace tools
