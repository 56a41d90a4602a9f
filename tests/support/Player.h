// One audio input of pavdec.dll on a recording factory, driven the way the player drives it.
#pragma once

#include <cstdint>

#include "standins/host/Plugin.h"
#include "tests/support/RecordingFactory.h"

/// Reaches the inputs that are made afterwards.
void SetDecodeThroughErrors(bool on);

/// Reads until it has `limit` bytes or the stream ends. Throws when the input goes on answering that it has nothing.
Bytes ReadPcm(IKvAudioInput& input, size_t limit = SIZE_MAX);

struct Player {
    bool Open(const wchar_t* path) { return input->Open(path) == kKvAudioOk; }
    /// Opens the bytes as if they were a file.
    bool Open(const Bytes& contents);
    bool Seek(const wchar_t* milliseconds) {
        return input->SetInfo(KvAudioInfo::PositionMs, milliseconds) == kKvAudioOk;
    }
    Bytes Read(size_t limit = SIZE_MAX) { return ReadPcm(*input, limit); }
    /// "(none)" when the input has no answer.
    KvString Info(KvAudioInfo code) { return host::GetInfo(*input, code).value_or(L"(none)"); }

    host::Plugin plugin;
    RecordingFactory factory;
    KvOwnedPtr<IKvAudioInput> input = plugin.CreateInput(factory);
};
