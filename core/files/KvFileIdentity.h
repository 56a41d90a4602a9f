// Which file a name stood for at one moment, whatever becomes of the name or of the current folder afterwards.
// It holds the file open, so that no other can inherit its number, but without any access that would hinder anybody.
#pragma once

#include "core/files/KvFile.h"

class KvFileIdentity {
public:
    KvFileIdentity() = default;
    explicit KvFileIdentity(const KvString& path);

    /// False when the name stood for nothing in the file system.
    bool IsKnown() const { return file_.IsOpen(); }
    /// The name, as a full path.
    const KvString& GetPath() const { return path_; }
    /// The file's own name, where it was reached by another: an 8.3 name, a link or a mapped drive. Else GetPath.
    KvString GetFinalPath() const;
    /// False once the file has been renamed, replaced or deleted.
    bool HasKeptItsName() const { return IsNamedBy(path_); }
    bool IsReadOnly() const;

private:
    bool IsNamedBy(const KvString& path) const;

    KvString path_;
    KvFile file_;
};
