#include "tests/support/RunHost.h"

#include <stdexcept>

#include "core/system/KvHandle.h"
#include "tests/support/Sandbox.h"

namespace {

constexpr DWORD kTimeLimitMs = 120'000;

/// A file that a child process inherits and writes to.
class Capture {
public:
    explicit Capture(const wchar_t* name) : path_(SandboxPath(name)) {
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        file_.Reset(CreateFileW(path_, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, &inherited, CREATE_ALWAYS,
                                FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    }

    HANDLE GetHandle() const { return file_.Get(); }

    std::string GetText() const {
        const Bytes bytes = ReadBytes(path_);
        return {bytes.begin(), bytes.end()};
    }

private:
    KvString path_;
    KvHandle file_;
};

/// On a command line, backslashes are doubled only in front of a quote.
std::wstring Quote(const KvString& argument) {
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t unit : argument.View()) {
        if (unit == L'"')
            quoted.append(backslashes + 1, L'\\');
        backslashes = unit == L'\\' ? backslashes + 1 : 0;
        quoted += unit;
    }
    return quoted.append(backslashes, L'\\') + L'"';
}

}  // namespace

ProgramResult RunProgram(const KvString& program, const std::vector<KvString>& arguments) {
    std::wstring commandLine = Quote(program);
    for (const KvString& argument : arguments)
        commandLine += L' ' + Quote(argument);

    const Capture output(L"child.out");
    const Capture errors(L"child.err");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output.GetHandle();
    startup.hStdError = errors.GetHandle();
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr, nullptr,
                        &startup, &child))
        throw std::runtime_error("could not start the program");
    const KvHandle process(child.hProcess);
    const KvHandle thread(child.hThread);

    if (WaitForSingleObject(process.Get(), kTimeLimitMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.Get(), EXIT_FAILURE);
        throw std::runtime_error("the program did not end");
    }
    DWORD status = 0;
    GetExitCodeProcess(process.Get(), &status);
    return {static_cast<int>(status), output.GetText(), errors.GetText()};
}

ProgramResult RunHost(const std::vector<KvString>& arguments) {
    return RunProgram(SandboxPath(L"pavhost.exe"), arguments);
}
