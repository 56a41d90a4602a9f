// pavdec.dll as the player sees it: loaded at run time, and known only by its exports. It must outlive every object
// that it makes.
#pragma once

#include <cstdint>
#include <optional>

#include "Plugins/Input/FLAC/decode/IKvAudioInput.h"
#include "Plugins/Input/FLAC/tags/IKvAudioFileInfo.h"
#include "core/containers/KvOwnedPtr.h"
#include "core/system/KvLoadLibrary.h"
#include "standins/host/Error.h"

namespace host {

/// Every failure throws an Error.
class Plugin {
public:
    /// Loads the library that lies beside the program.
    Plugin();

    KvOwnedPtr<IKvAudioInput> CreateInput(IKvReaderFactory& factory) const;
    KvOwnedPtr<IKvAudioFileInfo> CreateFileInfo(IKvReaderFactory& factory) const;

private:
    template <class Function>
    Function& GetExport(const wchar_t* name) const {
        Function* function = library_.Get<Function>(name);
        if (!function)
            Fail(L"the plug-in does not export %s", name);
        return *function;
    }

    KvLoadLibrary library_;
};

/// Nothing when the input has no answer.
std::optional<KvString> GetInfo(IKvAudioInput& input, KvAudioInfo code);
/// -1 when the input has no answer.
int64_t GetNumber(IKvAudioInput& input, KvAudioInfo code);

}  // namespace host
