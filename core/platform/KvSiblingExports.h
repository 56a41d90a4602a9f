// The functions that the sibling modules export, and the few operations known of the modules we never load.
#pragma once

class IKvImageApp;
class IKvReader;
class IKvTools;

class IKvModuleApp {
public:
    virtual void Initialize(bool startFlag) = 0;
    virtual void Uninitialize(bool startFlag) = 0;

protected:
    ~IKvModuleApp() = default;
};

class IKvPlayerApp : public IKvModuleApp {};
class IKvTelevisionApp : public IKvModuleApp {};

constexpr int kKvToolsInterfaceVersion = 200048;

extern "C" {
IKvTools* GetKvToolsDLL(int version);
IKvImageApp* GetKvImageAppDLL();
IKvPlayerApp* GetKvPlayerDLL();
IKvTelevisionApp* GetKvTelevisionDLL();

void KvReaderInitialize(bool startFlag);
void KvReaderUninitialize(bool startFlag);
/// A reader for a file or URL that the caller owns and has yet to open, or null.
IKvReader* CreateGenericReaderDLL(const wchar_t* pathOrUrl);
/// An open reader over a copy of the source in memory, or null. On success it has taken the source over.
IKvReader* CreateFromMemoryReaderDLL(IKvReader* source);

void KvDiscInitialize(bool startFlag);
void KvDiscUninitialize(bool startFlag);
}
