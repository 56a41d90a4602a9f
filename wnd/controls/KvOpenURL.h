#pragma once

#include "core/text/KvString.h"

/// Hands a link to the shell, as a web address unless it names a scheme. True when something was started.
bool KvOpenURL(const KvString& link);
