// Finds the player's art and web pages in the data folder.
#pragma once

#include "core/text/KvString.h"

/// The user's own art comes before the player's. Web pages are those of the user's language, or else the English ones.
enum class KvResourceKind : int { Art = 3, DefaultWebPages = 7, CustomWebPages = 8 };

/// The full path, or an empty text. A name that starts with "image:" has no extension: each picture format is tried in
/// turn, first as "name - language".
KvString KvLocateResourceFile(const KvString& name, KvResourceKind kind);
