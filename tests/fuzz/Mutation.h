#pragma once

#include "tests/fuzz/Targets.h"

/// One of the target's seeds, with a few random edits.
Bytes MakeMutant(const Target& target, Random& random);
