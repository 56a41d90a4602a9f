// The bytes that a radio server sends.
#pragma once

#include <string>
#include <vector>

#include "tests/support/Sandbox.h"

/// Puts a metadata block after every `interval` bytes of the audio. The blocks take the texts in turn, over and over;
/// an empty text makes an empty block.
Bytes InsertIcyBlocks(const Bytes& audio, size_t interval, const std::vector<std::string>& texts);

inline std::string IcyTitle(const std::string& title) {
    return "StreamTitle='" + title + "';";
}
