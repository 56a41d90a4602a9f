// An Ogg file as its pages, for making the layouts that libFLAC's encoder does not.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/Sandbox.h"

std::vector<Bytes> SplitOggPages(const Bytes& file);

/// The number of samples up to the end of the last frame that ends on the page.
int64_t GetGranulePosition(const Bytes& page);

/// The file, with the mark taken off its last page.
Bytes WithoutEndOfStream(const Bytes& file);

/// A whole logical stream, with one packet on each page.
std::vector<Bytes> MakeOggStream(int serialNumber, const std::vector<Bytes>& packets);
