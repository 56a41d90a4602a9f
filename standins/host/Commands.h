// The host's commands; Main.cpp has their table. A command receives the words after its
// name, and reports failure by throwing an Error.
#pragma once

#include <span>

#include "standins/host/Error.h"

namespace host {

using Arguments = std::span<const KvString>;

void Decode(Arguments arguments);
void Info(Arguments arguments);
void Get(Arguments arguments);
void Set(Arguments arguments);
void Clear(Arguments arguments);
void ShowOptions(Arguments arguments);

/// The full Windows path for a relative or a Linux one, as the player would pass it. URLs and XMLFN text stay.
KvString ResolveName(const KvString& argument);

}  // namespace host
