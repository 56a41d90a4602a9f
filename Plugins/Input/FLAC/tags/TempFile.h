// A free name in the temporary folder. Whatever is written under it is removed again, unless it has taken the place
// of another file by then.
#pragma once

#include <functional>

#include "core/text/KvString.h"

class TempFile {
public:
    TempFile(const wchar_t* prefix, const wchar_t* extension);
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile();

    const KvString& GetPath() const { return path_; }

    /// Takes over the name and the creation time of the original, which stays as it was on failure. Both files must
    /// be closed. See KvFileSystem::SafeReplaceFile for the check.
    bool Replace(const KvString& original, const std::function<bool()>& lastCheck);

private:
    KvString path_;
    bool committed_ = false;
};
