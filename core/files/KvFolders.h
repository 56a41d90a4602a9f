// Where the product keeps its files. Every folder ends in one backslash, and is empty when it is not known.
#pragma once

#include "core/text/KvString.h"

KvString KvGetInstallFolder();
/// The read-only data that ships with the program.
KvString KvGetDataFolder();

/// The product's: inside a portable installation, else the user's.
KvString KvGetAppDataFolder();
/// The user's, whatever the installation.
KvString KvGetWindowsAppDataFolder();
KvString KvGetUserAppDataFolder();
/// Shared by all the maker's products.
KvString KvGetGenericDataFolder();

/// Made on demand. A location of the user's choice that cannot be made is dropped from the settings.
KvString KvGetTempFolder();
