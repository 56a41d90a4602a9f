// The text forms of a file name, and what the file system knows of it.
#include "core/files/KvFilename.h"

#include "core/data/KvXmlDoc.h"
#include "core/files/KvFileSystem.h"
#include "core/files/KvFindData.h"
#include "core/module/KvSharedTools.h"
#include "core/platform/IKvReader.h"
#include "core/text/KvFormat.h"
#include "core/text/KvStringGlobals.h"

namespace {

constexpr wchar_t kXmlPrefix[] = L"<XMLFN version=";
constexpr wchar_t kXmlVersion[] = L"1.0";
constexpr wchar_t kPathItem[] = L"Filename";
constexpr int kMaxExtensionLength = 5;

// Both texts are copies, so escaping them in place leaves the caller's strings alone. Quotes are
// escaped because the name stands inside a quoted attribute.
KvString FormatItem(KvString name, KvString value) {
    constexpr uint32_t kEscapes = KvXmlEscape::kMarkup | KvXmlEscape::kQuote | KvXmlEscape::kControls;
    name.EscapeXml(kEscapes);
    value.EscapeXml(kEscapes);
    return KvFormat(L"<Item Name=\"%s\">%s</Item>", name, value);
}

// Asks for the headers only, so no content is fetched to learn the length. The request type has to
// be set before Open, which sends it. No reader or a failed Open gives -1.
int64_t GetRemoteSize(const KvString& url) {
    const KvOwnedPtr<IKvReader> reader = KvCreateGenericReader(url);
    if (!reader)
        return -1;
    reader->SetProperty(KvReaderProperty::kRequestType, L"HEAD");
    return reader->Open() ? reader->GetLength() : -1;
}

}  // namespace

KvFilename KvFilename::Verbatim(const KvString& path) {
    KvFilename name;
    name.path_ = path;
    return name;
}

void KvFilename::FromXMLFN(bool clearItems) {
    if (clearItems)
        items_.Clear();
    if (KvIsXMLFN(path_))
        ReadXMLFN();
    else if (!KvIsURL(path_) && !path_.EndsWithBackslash())
        TakePostExtensionData();
}

void KvFilename::TakePostExtensionData() {
    const int semicolon = path_.ReverseFind(L';');
    const int dot = path_.ReverseFind(L'.');
    // For "a.flac;3" the dot is at 1 and the semicolon at 6, which leaves 4 for "flac": "3"
    // becomes the item and "a.flac" the path. In "a;b.flac" the semicolon comes before the dot, so
    // the length is negative and the name stays whole, as it does without any semicolon.
    const int extensionLength = semicolon - dot - 1;
    if (dot < 0 || extensionLength < 1 || extensionLength > kMaxExtensionLength)
        return;
    items_.Set(KvFilenameItem::kPostExtensionData, path_.Mid(semicolon + 1));
    path_ = path_.Left(semicolon);
}

void KvFilename::ReadXMLFN() {
    KvXmlDoc document(path_);
    // The document is built from the path first. Emptying it then makes sure that XML which is
    // rejected below, or has no Filename item, is not left standing as a path.
    path_.Empty();
    if (!document.FindElem(L"XMLFN") || document.GetElemAttrib(L"version") != kXmlVersion)
        return;
    document.IntoElem();
    while (document.FindElem(L"Item")) {
        const KvString name = document.GetElemAttrib(L"Name");
        // The path never goes into the items, which is why ToXMLFN writes it separately, ahead of
        // them.
        if (KvStringEqualNoCase(name, kPathItem))
            path_ = document.GetElemData();
        else
            items_.Set(name, document.GetElemData());
    }
}

KvString KvFilename::ToXMLFN() const {
    if (items_.IsEmpty())
        return path_;
    KvString items = FormatItem(kPathItem, path_);
    for (const auto& item : items_)
        items += FormatItem(item.key, item.value);
    return KvFormat(L"%s\"%s\">%s</XMLFN>", kXmlPrefix, kXmlVersion, items);
}

bool KvFilename::FileExists(bool useService) const {
    const KvString name = KvGetSystemFilename(path_);
    if (name.IsEmpty())
        return false;
    IKvFileSystemService* service = useService ? KvGetFileSystemService() : nullptr;
    return service ? service->FileExists(name) : KvFileSystem::FileExistsLocal(name);
}

int64_t KvFilename::GetFileSize(bool allowUrl) const {
    if (KvIsURL(path_))
        return allowUrl ? GetRemoteSize(path_) : -1;
    KvFindData found;
    return found.Load(*this) ? found.GetSize() : -1;
}

bool KvIsXMLFN(const wchar_t* text) {
    // Stops short of the version number, so that text of another version still counts as XMLFN and
    // is turned down by ReadXMLFN, not taken for a path.
    return text && KvStringGlobals::CompareNoCaseN(text, kXmlPrefix, KvStringLength(kXmlPrefix)) == 0;
}
