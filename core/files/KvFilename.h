// A path or URL with a few named extra items. As text, a name with items travels in an XML wrapping, XMLFN; a plain
// path can carry one item after its extension, as in "album.flac;3".
#pragma once

#include <cstdint>

#include "core/data/KvPropertyMap.h"
#include "core/files/KvPaths.h"
#include "core/text/KvString.h"

namespace KvFilenameItem {
constexpr wchar_t kPostExtensionData[] = L"PostExtensionData";  ///< What stood after the ";".
constexpr wchar_t kFileType[] = L"FileType";                    ///< Overrides the extension.
}  // namespace KvFilenameItem

class KvFilename {
public:
    KvFilename() = default;
    /// Decodes the text.
    explicit KvFilename(const KvString& text) : path_(text) { FromXMLFN(false); }
    /// Takes the path as it stands, however much it may look like one with items.
    static KvFilename Verbatim(const KvString& path);

    /// The whole path or URL, without the items.
    const KvString& GetText() const { return path_; }
    /// Decodes nothing, and keeps the items.
    void SetText(const KvString& path) { path_ = path; }
    KvPropertyMap& GetItems() { return items_; }
    const KvPropertyMap& GetItems() const { return items_; }
    KvString GetProperty(const KvString& name, const KvString& defaultText) const {
        return items_.Get(name, defaultText);
    }
    /// On at first. It never applies to a URL.
    void SetLowerCaseExtension(bool lowerCase) { lowerCaseExtension_ = lowerCase; }

    /// Decodes the text that is held as the path. XMLFN of another version leaves the path empty.
    void FromXMLFN(bool clearItems);
    /// The bare path when there are no items.
    KvString ToXMLFN() const;

    /// "C:", "\Music\", "a" and "flac", or "ftp://", "host/dir/", "a" and "flac". Any part may be null. Always true.
    bool Split(KvString* root, KvString* folder, KvString* name, KvString* extension) const;
    KvString GetRoot() const;
    /// The root and the folder; AppendPath puts them in the place of what `out` held.
    KvString GetPath() const;
    void AppendPath(KvString& out) const;
    /// Without folder and extension.
    KvString GetName() const;
    KvString GetFileType() const;

    /// A folder is no file. With `useService` the tools module answers, if it is loaded.
    bool FileExists(bool useService) const;
    /// -1 when it cannot be told. For a URL this waits for the server.
    int64_t GetFileSize(bool allowUrl) const;

private:
    void TakePostExtensionData();
    void ReadXMLFN();

    KvString path_;
    KvPropertyMap items_;
    bool lowerCaseExtension_ = true;
};

bool KvIsXMLFN(const wchar_t* text);

/// The root, or the root and the folder, of a text after decoding.
KvString KvGetFilenameRoot(const wchar_t* text);
KvString KvGetFilenamePath(const wchar_t* text);

/// "a.flac" becomes "a (1).flac", and that "a (2).flac". The text is decoded and its items are dropped.
void KvIncrementFilenameNumber(KvString& path);
