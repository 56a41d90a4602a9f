// The tools module, KvTools.dll, and its services. The order of the operations is binary interface.
// Arguments with a default are the module's own affair: we always pass that value.
#pragma once

#include <cstdint>

#include "core/platform/KvColor.h"
#include "core/platform/Win32.h"

class IKvDllBuffer;
class IKvDllString;
class IKvReader;
class IKvSkin;
class IKvWindowServices;
struct KvFormatArg;
struct KvMessageRequest;
template <class T>
class KvNumberArray;

enum class KvFindMode : int { IgnoreCase = 3 };

class IKvTextFinder {
public:
    /// The index of the first match, or -1.
    virtual int Find(const wchar_t* text, const wchar_t* pattern, KvFindMode mode) = 0;

protected:
    ~IKvTextFinder() = default;
};

class IKvTranslator {
public:
    virtual void Translate(IKvDllString* text) = 0;
    virtual void GetLanguageName(BSTR* name) = 0;

protected:
    ~IKvTranslator() = default;
};

class IKvProductInfo {
public:
    virtual bool Initialize(const wchar_t* product, BSTR* error, int reserved1 = 0, int reserved2 = 0) = 0;
    virtual void GetGenericDataFolder(BSTR* folder) = 0;
    virtual KvColor GetPaletteColor(KvPaletteIndex index, int reserved = 0) = 0;

protected:
    ~IKvProductInfo() = default;
};

class IKvLogger {
public:
    virtual void Log(int level, const wchar_t* source, const wchar_t* format, KvFormatArg** args, int count) = 0;
    virtual void Trace(int level, const wchar_t* method, const char* format, KvFormatArg** args, int count) = 0;

protected:
    ~IKvLogger() = default;
};

/// One section of the settings.
class IKvSettingsStore {
public:
    virtual ~IKvSettingsStore() = default;
    virtual bool ReadBinary(const wchar_t* name, IKvDllBuffer* out, int reserved1 = 0, int reserved2 = 0) = 0;
    virtual int ReadInt(const wchar_t* name, int defaultValue, int reserved1 = 0, int reserved2 = 0) = 0;
    virtual void ReadString(BSTR* out, const wchar_t* name, const wchar_t* defaultText, int reserved1 = 0,
                            const wchar_t* extraText = L"", int reserved2 = 0) = 0;
    virtual void WriteBinary(const wchar_t* name, const void* data, int size, int reserved1 = 0, int reserved2 = 0) = 0;
    virtual void WriteInt(const wchar_t* name, int value, int reserved1 = 0, int reserved2 = 0) = 0;
    virtual void DeleteValue(const wchar_t* name) = 0;
};

class IKvWaitMessageCallback {
public:
    /// The user pressed Cancel. Called on the wait window's own thread.
    virtual void OnCancel() = 0;

protected:
    ~IKvWaitMessageCallback() = default;
};

/// A progress window; deleting it closes it.
class IKvWaitMessage {
public:
    virtual ~IKvWaitMessage() = default;
    virtual void Update(const wchar_t* text, const wchar_t* secondLine, int percent) = 0;
};

class IKvMessageService {
public:
    virtual void ShowMessage(KvMessageRequest* request, bool option = true) = 0;
    /// The caller owns the window, which shows only once the delay has passed.
    virtual IKvWaitMessage* CreateWaitMessage(const wchar_t* text, int delayMs, int reserved1, bool option,
                                              int reserved2, int reserved3, IKvWaitMessageCallback* callback,
                                              int reserved4 = 1, int reserved5 = 0) = 0;
    virtual void PrepareMessage(KvMessageRequest* request, void* reserved = nullptr, bool option1 = true,
                                bool option2 = true) = 0;

protected:
    ~IKvMessageService() = default;
};

class IMainThreadMessageManagerCallback {
public:
    /// Called on the main thread.
    virtual bool OnMainThreadMessage(int code, int64_t value) = 0;

protected:
    ~IMainThreadMessageManagerCallback() = default;
};

/// Carries messages from worker threads to the main thread. Nothing is delivered to an unregistered thread object.
class IKvMainThreadMessageManager {
public:
    virtual bool RegisterThread(IMainThreadMessageManagerCallback* thread) = 0;
    virtual void UnregisterThread(IMainThreadMessageManagerCallback* thread) = 0;
    /// Returns once the main thread has handled the message.
    virtual bool SendToMainThread(IMainThreadMessageManagerCallback* thread, int code, int64_t value) = 0;
    virtual bool PostToMainThread(IMainThreadMessageManagerCallback* thread) = 0;

protected:
    ~IKvMainThreadMessageManager() = default;
};

class IKvDateParser {
public:
    /// Days since 1899-12-30; 0 when the text is no date.
    virtual double ParseDate(const wchar_t* text, int reserved = 0) = 0;

protected:
    ~IKvDateParser() = default;
};

class IKvFileSystemService {
public:
    virtual bool IsPathReachable(const wchar_t* path, int reserved = 0) = 0;
    /// Answers for the folder part of the text, so the path of a file asks about the folder that holds it.
    virtual bool FolderExists(const wchar_t* path, int reserved = 0) = 0;
    virtual bool FileExists(const wchar_t* path, int reserved = 0) = 0;

protected:
    ~IKvFileSystemService() = default;
};

class IKvDecompressStream {
public:
    virtual ~IKvDecompressStream() = default;
    /// The bytes decoded; 0 at the end, negative when the data is damaged or cut short.
    virtual int Read(void* buffer, int size) = 0;
};

/// Something that the compression service wants kept alive while it is used.
class IKvCompressionObject {
public:
    virtual ~IKvCompressionObject() = default;
};

/// The caller owns everything that this service makes.
class IKvCompressionService {
public:
    virtual ~IKvCompressionService() = default;
    virtual IKvCompressionObject* CreateFirstObject(int option1 = -1, bool option2 = true) = 0;
    virtual IKvCompressionObject* CreateSecondObject() = 0;
    virtual IKvDecompressStream* OpenFile(const wchar_t* path) = 0;
    virtual IKvDecompressStream* OpenMemory(const void* data, uint32_t size) = 0;
};

/// With `create` false a getter answers only a service that exists already. Any result may be null, and stays the
/// module's unless said otherwise.
class IKvTools {
public:
    virtual void Initialize(bool startFlag, HINSTANCE client) = 0;
    virtual void Uninitialize(bool startFlag, HINSTANCE client) = 0;
    virtual void OnModuleUnloading(HINSTANCE client) = 0;
    virtual void CompleteStartup(int reserved = 0) = 0;
    virtual IKvTextFinder* GetTextFinder(bool create) = 0;
    virtual IKvTranslator* GetTranslator(bool create) = 0;
    virtual IKvSkin* GetSkin(bool create) = 0;
    virtual IKvProductInfo* GetProductInfo(bool create) = 0;
    virtual IKvLogger* GetLogger(bool create) = 0;
    virtual IKvMessageService* GetMessageService(bool create) = 0;
    virtual IKvMainThreadMessageManager* GetMainThreadMessageManager(bool create) = 0;
    virtual IKvDateParser* GetDateParser(bool create) = 0;
    virtual IKvFileSystemService* GetFileSystemService(bool create) = 0;
    virtual IKvWindowServices* GetWindowServices(bool create) = 0;
    /// A reader over the copy of a file that the player already holds in memory.
    virtual IKvReader* GetMemoryFileReader(const wchar_t* fileName) = 0;
    /// The caller owns the store.
    virtual IKvSettingsStore* OpenSettings(const wchar_t* section, int reserved = 0) = 0;
    /// The caller owns the service.
    virtual IKvCompressionService* GetCompressionService() = 0;
    virtual void OnInstallPathKnown() = 0;
    virtual KvNumberArray<HWND>* GetPopupWindowList() = 0;
    virtual void AddPopupWindow(HWND popup) = 0;

protected:
    ~IKvTools() = default;
};
