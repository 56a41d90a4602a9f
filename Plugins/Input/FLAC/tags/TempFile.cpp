/*
 * Reserves a temporary file name, and deletes the file under it on destruction unless Replace has
 * moved it into place.
 */
#include "Plugins/Input/FLAC/tags/TempFile.h"

#include "core/files/KvFileSystem.h"

TempFile::TempFile(const wchar_t* prefix, const wchar_t* extension)
    : path_(KvFileSystem::GetTempFilename(prefix, extension)) {}

TempFile::~TempFile() {
    if (!committed_)
        KvFileSystem::DeleteFile(path_);
}

bool TempFile::Replace(const KvString& original, const std::function<bool()>& lastCheck) {
    constexpr uint32_t kMinimumSize = 1;
    // After a failure this stays false, so the destructor still cleans up.
    committed_ = KvFileSystem::SafeReplaceFile(original, path_, kMinimumSize, true, lastCheck);
    return committed_;
}
