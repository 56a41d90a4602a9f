// The services of the stand-in tools module. Each lives in a file of its own and lasts as long as the module.
#pragma once

#include "core/platform/IKvTools.h"
#include "core/text/KvString.h"

namespace tools {

IKvTextFinder& TextFinder();
IKvTranslator& Translator();
IKvProductInfo& ProductInfo();
IKvLogger& Logger();
IKvFileSystemService& FileSystemService();
IKvDateParser& DateParser();
IKvSkin& Skin();
IKvWindowServices& WindowServices();

/// The caller owns the store.
IKvSettingsStore* OpenSettings(const wchar_t* section);
KvString ReadSetting(const wchar_t* section, const wchar_t* name, const wchar_t* defaultText);

IKvMessageService& MessageService();
IKvMainThreadMessageManager& MainThreadMessageManager();
/// The caller owns the service.
IKvCompressionService* CreateCompressionService();
/// The reader of a file that a test has put into memory, or null.
IKvReader* FindMemoryFile(const wchar_t* fileName);

/// The maker's folder below the application-data folder, with a trailing backslash.
KvString VendorFolder();

}  // namespace tools
