// Which installation of the product a process belongs to.
#pragma once

#include "core/platform/Win32.h"
#include "core/text/KvString.h"

struct KvInstallation {
    KvString folder;  ///< With a trailing backslash; empty when there is no installation.
    bool portable = false;
};

/// A Portable.dat in the host's folder makes that the installation. Otherwise it is a registered one: the one of the
/// given name or, without a name, the one that holds the host, else the one that holds the module, else the default.
KvInstallation KvFindInstallation(const KvString& hostFolder, const KvString& moduleFolder, const KvString& name,
                                  HKEY registryRoot = HKEY_LOCAL_MACHINE);
