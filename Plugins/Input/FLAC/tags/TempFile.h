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

    /// Takes over the name and the creation time of the original. After a failure the original is as it was, or at
    /// worst under another name; see KvFileSystem::SafeReplaceFile, also for the check. Both files must be closed.
    bool Replace(const KvString& original, const std::function<bool()>& lastCheck);

private:
    KvString path_;
    bool committed_ = false;
};
