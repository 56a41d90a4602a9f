#include "tests/support/Sandbox.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "core/module/KvApp.h"
#include "core/system/KvHandle.h"
#include "tests/support/Waiting.h"

namespace {

constexpr wchar_t kLogVariable[] = L"KVTOOLS_LOG";

void MakeFoldersFor(const KvString& path) {
    for (int end = path.Find(L"\\"); end >= 0; end = path.Find(L"\\", end + 1))
        CreateDirectoryW(path.Left(end), nullptr);
}

}  // namespace

Bytes ToBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

Bytes Join(const std::vector<Bytes>& pieces) {
    Bytes bytes;
    for (const Bytes& piece : pieces)
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    return bytes;
}

Bytes PatternBytes(size_t size) {
    Bytes bytes(size);
    std::ranges::generate(bytes, [random = std::minstd_rand()]() mutable { return static_cast<uint8_t>(random()); });
    return bytes;
}

KvString SandboxPath(const wchar_t* name) {
    const KvString program = KvGetModuleFilename(nullptr);
    return program.Left(program.ReverseFind(L'\\') + 1) + name;
}

void WriteBytes(const wchar_t* path, const Bytes& bytes) {
    const auto create = [=] {
        return KvHandle(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    };
    KvHandle file = create();
    if (!file) {
        MakeFoldersFor(path);
        file = create();
    }
    DWORD written = 0;
    if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        throw std::runtime_error("could not write a test file");
}

Bytes ReadBytes(const wchar_t* path) {
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const KvHandle file(CreateFileW(path, GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    Bytes bytes(file ? GetFileSize(file.Get(), nullptr) : 0);
    DWORD read = 0;
    ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    bytes.resize(read);
    return bytes;
}

bool PathExists(const wchar_t* path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

void MakeSymbolicLink(const wchar_t* link, const wchar_t* target) {
    // Wine follows links but cannot make them. It starts a Linux program, but cannot wait for it.
    std::wstring command = std::wstring(L"ln -s ") + target + L" " + link;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(L"Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process) ||
        !WaitUntil([link] { return PathExists(link); }))
        throw std::runtime_error("could not make a link");
}

void WriteSetting(const wchar_t* section, const wchar_t* name, const wchar_t* value) {
    const KvString path = SandboxPath(L"Application Data\\Kavrel\\Settings.ini");
    if (!PathExists(path))
        WriteBytes(path, {0xFF, 0xFE});  // UTF-16, so that it can hold any text.
    WritePrivateProfileStringW(section, name, value, path);
}

CapturedLog::CapturedLog() : path_(SandboxPath(L"captured.log")) {
    WriteBytes(path_, {});
    SetEnvironmentVariableW(kLogVariable, path_);
}

CapturedLog::~CapturedLog() {
    SetEnvironmentVariableW(kLogVariable, nullptr);
}

std::string CapturedLog::Text() const {
    const Bytes bytes = ReadBytes(path_);
    return {bytes.begin(), bytes.end()};
}
