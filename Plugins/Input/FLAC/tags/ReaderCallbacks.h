// An IKvReader in the shape of C's file functions, which is how libFLAC's metadata interface reaches a file.
// The handle is the reader.
#pragma once

#include <FLAC/callback.h>

/// Stops short only at the end of the file or on failure.
size_t IORead(void* buffer, size_t size, size_t count, FLAC__IOHandle handle) noexcept;
size_t IOWrite(const void* buffer, size_t size, size_t count, FLAC__IOHandle handle) noexcept;
/// 0 when the reader arrived where it was sent, else -1.
int IOSeek(FLAC__IOHandle handle, FLAC__int64 offset, int origin) noexcept;
FLAC__int64 IOTell(FLAC__IOHandle handle) noexcept;
int IOEof(FLAC__IOHandle handle) noexcept;

constexpr FLAC__IOCallbacks kReaderCallbacks = {IORead, IOWrite, IOSeek, IOTell, IOEof, nullptr};
