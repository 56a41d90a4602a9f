/*
 * Loads the plug-in from the program's own folder and turns its raw exports into owned objects,
 * throwing when one is not delivered. The free functions then query such an input, lending it a
 * string to fill and trusting the text only if the status is good.
 */
#include "standins/host/Plugin.h"

#include "core/module/KvApp.h"
#include "core/module/KvDllString.h"

namespace host {

Plugin::Plugin() {
    const KvString program = KvGetModuleFilename(nullptr);
    const KvString path = program.Left(program.ReverseFind(L'\\') + 1) + L"pavdec.dll";
    if (!library_.Load(path))
        Fail(L"cannot load %s", path);
}

KvOwnedPtr<IKvAudioInput> Plugin::CreateInput(IKvReaderFactory& factory) const {
    // decltype takes just the function's type from the header, so the program needs no link to the
    // library.
    KvOwnedPtr<IKvAudioInput> input(GetExport<decltype(GetInputSource)>(L"GetInputSource")(&factory));
    if (!input)
        Fail(L"the plug-in made no audio input");
    return input;
}

KvOwnedPtr<IKvAudioFileInfo> Plugin::CreateFileInfo(IKvReaderFactory& factory) const {
    IKvAudioFileInfo* info = nullptr;
    if (GetExport<decltype(GetFileInfo)>(L"GetFileInfo")(&factory, &info) != 1)
        Fail(L"the plug-in made no file information");
    return KvOwnedPtr<IKvAudioFileInfo>(info);
}

std::optional<KvString> GetInfo(IKvAudioInput& input, KvAudioInfo code) {
    KvString text;
    KvDllString lent(text);
    return input.GetInfo(code, &lent) == kKvAudioOk ? std::optional(text) : std::nullopt;
}

int64_t GetNumber(IKvAudioInput& input, KvAudioInfo code) {
    const std::optional<KvString> text = GetInfo(input, code);
    return text ? text->ToInt64() : -1;
}

}  // namespace host
