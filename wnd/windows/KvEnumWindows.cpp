#include "wnd/windows/KvEnumWindows.h"

#include "core/module/KvSharedTools.h"
#include "core/system/KvProcesses.h"
#include "wnd/base/KvWnd.h"

namespace {

/// Some versions of Windows cut a process name off after this many units.
constexpr int kSignificantNameLength = 15;
/// So much of a name survives in its short form, "PLAYE~12.EXE".
constexpr int kShortNameStemLength = 5;

bool MatchesText(HWND handle, const KvEnumWindowCriteria& criteria) {
    const wchar_t* pattern = criteria.classPattern ? criteria.classPattern : criteria.titlePattern;
    if (!pattern)
        return true;
    KvWndPtr window;
    window.SetHandle(handle, true);
    const KvString text = criteria.classPattern ? window->GetSystemClassName() : window->GetText();
    if (text.IsEmpty())
        return false;
    return (criteria.flags & KvEnumWindowFlag::kSubstring) ? KvContainsNoCase(text, pattern)
                                                           : text.CompareNoCase(pattern) == 0;
}

bool MatchesFlags(HWND window, uint32_t flags) {
    using namespace KvEnumWindowFlag;
    DWORD processId = 0;
    const DWORD threadId = GetWindowThreadProcessId(window, &processId);
    if ((flags & (kThisProcess | kThisThread)) && processId != GetCurrentProcessId())
        return false;
    if ((flags & kThisThread) && threadId != GetCurrentThreadId())
        return false;
    return !(flags & kVisible) || (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE);
}

bool MatchesProcess(HWND window, const wchar_t* pattern) {
    if (!pattern)
        return true;
    const KvString name = KvGetWindowProcessName(window);
    if (name.IsEmpty())
        return false;
    return KvContainsNoCase(name, KvString(pattern).Left(kSignificantNameLength)) ||
           (KvContainsNoCase(name, L"~") && KvContainsNoCase(name, KvString(pattern).Left(kShortNameStemLength)));
}

}  // namespace

BOOL CALLBACK KvMatchEnumWindow(HWND window, LPARAM criteria) {
    auto& wanted = *reinterpret_cast<KvEnumWindowCriteria*>(criteria);
    if (!MatchesText(window, wanted) || !MatchesFlags(window, wanted.flags) ||
        !MatchesProcess(window, wanted.processPattern))
        return TRUE;
    wanted.found = window;
    return FALSE;
}
