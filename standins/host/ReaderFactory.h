// What the host gives the plug-in to open things with: files directly, and web addresses through KvReader.dll.
#pragma once

#include "core/platform/IKvReader.h"
#include "core/text/KvString.h"

namespace host {

bool IsWebAddress(const KvString& name);

class ReaderFactory final : public IKvReaderFactory {
public:
    void Reserved() override {}
    IKvReader* CreateReader(const wchar_t* path, KvReaderMode mode, int openFlags) override;
};

}  // namespace host
