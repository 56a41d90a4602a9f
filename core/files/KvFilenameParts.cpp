// Taking a file name apart.
#include <algorithm>

#include "core/files/KvFilename.h"

namespace {

using View = std::wstring_view;

constexpr View kSeparators = L"\\/";

struct Parts {
    View root;
    View folder;
    View name;
    View extension;
};

bool IsSeparator(wchar_t unit) {
    return kSeparators.find(unit) != View::npos;
}

/// 0 when there is no separator.
size_t FindEndOfFolders(View text) {
    // When nothing is found, npos is the largest size_t, and adding 1 wraps it round to 0.
    return text.find_last_of(kSeparators) + 1;
}

// Empty when the start is at or past the end. Callers count on this when they pass dot + 1 for a
// text without a dot, where substr would throw.
View Between(View text, size_t start, size_t end) {
    return start < end ? text.substr(start, end - start) : View();
}

Parts SplitUrl(View url) {
    constexpr View kSchemeEnd = L"://";
    url = url.substr(0, url.rfind(L'?'));
    const size_t scheme = url.find(kSchemeEnd);
    const size_t rootEnd = scheme == View::npos ? 0 : scheme + kSchemeEnd.size();
    const bool isHostOnly = rootEnd > 0 && FindEndOfFolders(url) == rootEnd;
    const size_t nameStart = isHostOnly ? url.size() : FindEndOfFolders(url);
    const View file = url.substr(nameStart);
    const size_t dot = std::min(file.rfind(L'.'), file.size());
    return {url.substr(0, rootEnd), Between(url, rootEnd, nameStart), file.substr(0, dot),
            Between(file, dot + 1, file.size())};
}

struct Root {
    size_t markerLength = 0;  ///< Of the "C:", "\\" or "/dev/" by which it is known.
    size_t length = 0;
};

Root FindRoot(const KvString& path) {
    constexpr View kDevices = L"/dev/";
    const View text = path.View();
    const auto upToNext = [=](View separators, size_t markerLength) {
        // For "\\nas\music" the marker is 2 long and the next separator is at 5, so the root is
        // "\\nas". Without another separator, min turns npos into the whole length.
        return Root{markerLength, std::min(text.find_first_of(separators, markerLength + 1), text.size())};
    };
    if (KvStringEqualNoCase(path.Left(kDevices.size()), KvString(kDevices)))
        return upToNext(L"/", kDevices.size());
    if (text.size() >= 2 && IsSeparator(text[0]) && IsSeparator(text[1]))
        return upToNext(kSeparators, 2);
    return text.size() >= 2 && text[1] == L':' ? Root{2, 2} : Root{};
}

/// The length of the path when there is none. The dots of a hidden file and of ".." start no extension.
size_t FindExtensionDot(View path) {
    const size_t fileStart = FindEndOfFolders(path);
    const size_t dot = path.rfind(L'.');
    if (dot == View::npos || dot < fileStart)
        return path.size();
    const View before = Between(path, fileStart, dot);
    // Needs a folder in front: "dir\.cfg" has no extension, but a bare ".cfg" has an empty name
    // and the extension "cfg".
    return fileStart > 0 && (before.empty() || before == L".") ? path.size() : dot;
}

Parts SplitLocalPath(const KvString& path) {
    const View text = path.View();
    const Root root = FindRoot(path);
    const size_t dot = FindExtensionDot(text);
    // After a root a name needs a separator of its own: the "a" of "C:a.flac" counts as the folder.
    const bool hasName = root.length == 0 || FindEndOfFolders(text) > root.markerLength;
    // "C:\Music\a.flac" has its last separator end at 9, past the marker, so the name starts
    // there. "C:a.flac" has none, so the name starts at the dot, is empty, and "a" falls to the
    // folder.
    const size_t nameStart = hasName ? FindEndOfFolders(text) : dot;

    Parts parts{text.substr(0, root.length), Between(text, root.length, nameStart), Between(text, nameStart, dot),
                Between(text, dot + 1, text.size())};
    // A bare "C:" or "\\nas" thus yields a path that ends in a backslash.
    if (root.length > 0 && parts.folder.empty())
        parts.folder = L"\\";
    return parts;
}

void Deliver(KvString* out, View part) {
    if (out)
        *out = KvString(part);
}

}  // namespace

bool KvFilename::Split(KvString* root, KvString* folder, KvString* name, KvString* extension) const {
    // A copy, since the next two calls rewrite it and the stored text must stay as it is. The
    // parts are views into this copy, so it may not change again until they are delivered.
    KvString path = path_;
    KvFileURLToPath(path);
    KvReplaceInstallDrive(path);

    const bool isUrl = KvIsURL(path);
    const Parts parts = isUrl ? SplitUrl(path.View()) : SplitLocalPath(path);
    Deliver(root, parts.root);
    Deliver(folder, parts.folder);
    Deliver(name, parts.name);
    Deliver(extension, parts.extension);
    if (extension && lowerCaseExtension_ && !isUrl)
        extension->MakeLower();
    return true;
}

KvString KvFilename::GetRoot() const {
    KvString root;
    Split(&root, nullptr, nullptr, nullptr);
    return root;
}

void KvFilename::AppendPath(KvString& out) const {
    KvString folder;
    Split(&out, &folder, nullptr, nullptr);
    out += folder;
}

KvString KvFilename::GetPath() const {
    KvString path;
    AppendPath(path);
    return path;
}

KvString KvFilename::GetName() const {
    KvString name;
    Split(nullptr, nullptr, &name, nullptr);
    return name;
}

KvString KvFilename::GetFileType() const {
    // An item's type is returned in the case it was written in; lower-casing applies only to an
    // extension that Split finds.
    KvString type = GetProperty(KvFilenameItem::kFileType, {});
    if (type.IsEmpty())
        Split(nullptr, nullptr, nullptr, &type);
    return type;
}

KvString KvGetFilenameRoot(const wchar_t* text) {
    return KvFilename(text).GetRoot();
}

KvString KvGetFilenamePath(const wchar_t* text) {
    return KvFilename(text).GetPath();
}

void KvIncrementFilenameNumber(KvString& path) {
    const KvFilename file(path);
    KvString name = file.GetName();
    name.IncrementCopyNumber();
    const KvString type = file.GetFileType();
    // All parts come from the decoded copy, so overwriting the path here is fine. The dot is added
    // only with a type: "readme" becomes "readme (1)".
    path = file.GetPath() + name + (type.IsEmpty() ? L"" : L".") + type;
}
