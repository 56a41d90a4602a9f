#pragma once

#include "core/text/KvString.h"

/// Has the tools module show a message box, and returns when the user has closed it. The detail may be empty.
void KvShowMessage(const wchar_t* text, const wchar_t* caption, const KvString& detail);
