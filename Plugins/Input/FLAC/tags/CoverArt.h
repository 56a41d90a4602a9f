// Between image files and PICTURE blocks.
#pragma once

#include <optional>

#include "Plugins/Input/FLAC/tags/MetadataBlock.h"
#include "core/text/KvString.h"

/// A front cover in JPEG, converted if need be. Null when the file is no image, or too large for a block.
OwnedBlock LoadFrontCover(const KvString& path);

/// Writes the picture to a new temporary file, which is the caller's to remove, and answers with its path. Nothing
/// when that fails, or the picture is not JPEG, PNG or GIF.
std::optional<KvString> SavePictureToTempFile(const MetadataBlock& picture);
