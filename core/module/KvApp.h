// The application object. Every module has exactly one, a static object that owns its start-up and shut-down.
#pragma once

#include <atomic>

#include "core/platform/Win32.h"
#include "core/text/KvStringArray.h"
#include "core/text/KvStringMap.h"

class KvApp {
public:
    KvApp();
    virtual ~KvApp() = default;

    /// Starts the module on its first attach and shuts it down on its last detach.
    virtual bool DllMain(HINSTANCE instance, DWORD reason, void* reserved);
    /// The whole life of an executable; these return the exit code.
    virtual int RunWinMain(HINSTANCE instance, const wchar_t* commandLine, int showCommand);
    virtual int RunMain();
    virtual bool InitInstance() { return true; }
    /// Runs twice after a refused start-up, so every step of it must bear repeating.
    virtual bool ExitInstance();
    virtual void Run() {}
    virtual bool Reserved1() { return true; }
    virtual bool Reserved2() { return true; }

    /// A class that exists already counts as registered; only our own are unregistered at shut-down.
    bool RegisterWndClass(const WNDCLASSW& windowClass);

    HINSTANCE GetInstance() const { return instance_; }
    int GetShowCommand() const { return showCommand_; }
    const KvStringArray& GetArguments() const { return arguments_; }

protected:
    void SetExitCode(int exitCode) { exitCode_ = exitCode; }

private:
    HINSTANCE instance_ = nullptr;
    int showCommand_ = 0;
    KvStringArray arguments_;
    int exitCode_ = 0;
    KvStringUniqueList registeredClasses_;
    std::atomic<int> attachCount_ = 0;
};

/// The application object of a library that works with the sibling modules.
class KvDllApp : public KvApp {
public:
    virtual bool LoadSharedTools() = 0;
    virtual bool Reserved3() { return true; }
    virtual void Reserved4() {}
    virtual bool UsesSharedTools() { return true; }
};

/// This module's application object and its instance handle; null when there is none.
KvApp* KvGetApp();
HINSTANCE KvGetAppInstance();

/// The full name of a module's file: by default this module's, for null the host's. Empty on failure.
KvString KvGetModuleFilename(HINSTANCE module = KvGetAppInstance());

/// Splits at blanks outside double quotes. A closing quote ends an argument, even an empty one, and a quote after an
/// odd number of backslashes is an ordinary character.
void KvParseCommandLine(KvStringArray& out, const KvString& line);
