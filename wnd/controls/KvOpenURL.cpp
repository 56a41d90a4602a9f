#include "wnd/controls/KvOpenURL.h"

#include "core/module/KvSharedTools.h"
#include "core/system/KvProcesses.h"

bool KvOpenURL(const KvString& link) {
    const bool hasScheme = !link.IsEmpty() && KvContainsNoCase(link, L"://");
    return RunProgram(hasScheme ? link : KvString(L"http://") + link);
}
