#pragma once

#include "tests/support/Sandbox.h"

/// The bytes as one gzip member, made by zlib.
Bytes Gzip(const Bytes& plain);
