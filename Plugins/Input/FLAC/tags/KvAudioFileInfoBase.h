// What every file-information object has: the player's factory, through which it opens files.
#pragma once

#include "Plugins/Input/FLAC/tags/IKvAudioFileInfo.h"
#include "core/containers/KvOwnedPtr.h"
#include "core/platform/IKvReader.h"

class KvAudioFileInfoBase : public IKvAudioFileInfo {
public:
    KvAudioFileInfoBase(const KvAudioFileInfoBase&) = delete;
    KvAudioFileInfoBase& operator=(const KvAudioFileInfoBase&) = delete;

protected:
    explicit KvAudioFileInfoBase(IKvReaderFactory* factory) : factory_(factory) {}
    ~KvAudioFileInfoBase() = default;

    IKvReaderFactory* GetFactory() const { return factory_; }

    /// Not yet open; empty when the factory refuses.
    KvOwnedPtr<IKvReader> CreateReadWriteReader(const wchar_t* path) const {
        return KvOwnedPtr<IKvReader>(factory_->CreateReader(path, KvReaderMode::ReadWrite, kKvDefaultOpenFlags));
    }

private:
    IKvReaderFactory* factory_;
};
