// Picks the reader that suits a name.
#pragma once

#include "core/platform/IKvReader.h"

namespace reader {

/// A reader for an HTTP or HTTPS URL or else for a file, which the caller owns and has yet to open. Null for an empty
/// name.
IKvReader* CreateReader(const wchar_t* pathOrUrl, KvReaderMode mode = KvReaderMode::Read);

}  // namespace reader
