// pavhost info, get, set and clear: a file's description and its tags.
#include "core/module/KvDllString.h"
#include "core/text/KvStringArray.h"
#include "standins/host/Commands.h"
#include "standins/host/Console.h"
#include "standins/host/Plugin.h"
#include "standins/host/ReaderFactory.h"

namespace host {
namespace {

// A file opened through its own copy of the plug-in. The order of the members matters: info_ is
// made last, from the two before it, and destroyed first, while the library is still loaded. The
// initialisers run before the constructor's body, so Open already has its object.
class TaggedFile {
public:
    explicit TaggedFile(const KvString& name) : name_(name) {
        if (!info_->Open(ResolveName(name)))
            Fail(L"cannot open %s as a FLAC file", name);
    }

    IKvAudioFileInfo* operator->() const { return info_.Get(); }

    void Save() {
        // For a remote file the plug-in answers true, and writes nothing.
        if (IsWebAddress(name_) || !info_->Close())
            Fail(L"cannot write %s; it may be read-only, in use, changed meanwhile, remote, damaged or Ogg FLAC",
                 name_);
    }

private:
    KvString name_;
    Plugin plugin_;
    ReaderFactory factory_;
    KvOwnedPtr<IKvAudioFileInfo> info_ = plugin_.CreateFileInfo(factory_);
};

}  // namespace

void Info(Arguments arguments) {
    const TaggedFile file(arguments[0]);
    KvString text;
    KvDllString lent(text);
    if (!file->GetFormatString(&lent))
        Fail(L"cannot describe %s", arguments[0]);
    Write(Output::Standard, text);
}

// A missing property does not stop the others: those found are printed first, then one error names
// all that are absent, so output and a failing exit status can come together.
void Get(Arguments arguments) {
    const TaggedFile file(arguments[0]);
    KvStringArray missing;
    for (const KvString& name : arguments.subspan(1)) {
        KvString value;
        KvDllString lent(value);
        if (file->GetAttribute(name, &lent))
            PrintLine(L"%s=%s", name, value);
        else
            missing.Add(name);
    }
    if (!missing.IsEmpty())
        Fail(L"%s has no %s", arguments[0], missing.Join(L", "));
}

void Set(Arguments arguments) {
    const Arguments assignments = arguments.subspan(1);
    for (const KvString& assignment : assignments) {
        // Besides a missing sign, this rejects one at index 0, which would leave the name empty.
        // All assignments are checked before the file is opened, so a malformed one changes
        // nothing.
        if (assignment.Find(L"=") < 1)
            FailUsage(L"\"%s\" is not NAME=VALUE", assignment);
    }

    TaggedFile file(arguments[0]);
    KvStringArray refused;
    for (const KvString& assignment : assignments) {
        const KvString name = assignment.Left(assignment.Find(L"="));
        // The split is at the first equals sign, so a value may hold more of them: Comment=a=b has
        // a name of 7 characters, and Mid(8) gives a=b.
        const KvString value = assignment.Mid(name.GetLength() + 1);
        // An empty value is not resolved as a path, because it has to arrive empty to remove the
        // property.
        const bool isPath = name.CompareNoCase(L"Image File") == 0 && !value.IsEmpty();
        if (!file->SetAttribute(name, isPath ? ResolveName(value) : value))
            refused.Add(name);
    }
    // Saving comes before the complaint, so the accepted properties are stored even if others were
    // refused.
    file.Save();
    if (!refused.IsEmpty())
        Fail(L"the plug-in refused %s", refused.Join(L", "));
}

void Clear(Arguments arguments) {
    TaggedFile file(arguments[0]);
    // Zero means success here, unlike the calls above that answer true.
    if (file->TagControl(TAG_CONTROL_REMOVE_ALL) != 0)
        Fail(L"cannot remove the tags of %s", arguments[0]);
    file.Save();
}

}  // namespace host
