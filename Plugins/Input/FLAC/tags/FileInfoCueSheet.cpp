/*
 * Looks for a .cue file next to a FLAC file and turns it into the CUESHEET block and the Cuesheet
 * comment. The lines go through CueSheetParser one at a time while their text is collected;
 * nothing in the chain changes until the whole sheet has parsed.
 */
#include "Plugins/Input/FLAC/tags/CFileInfo.h"
#include "Plugins/Input/FLAC/tags/CueSheetParser.h"
#include "core/files/KvFile.h"
#include "core/system/KvFunctionTrace.h"

namespace {

std::optional<KvString> FindCuePath(KvString path) {
    for (const wchar_t* extension : {L".flac", L".FLAC"}) {
        if (path.ReplaceAll(extension, L".cue", true) > 0)
            return path;
    }
    return std::nullopt;
}

}  // namespace

bool CFileInfo::ImportSidecarCueSheet() {
    const std::optional<KvString> cuePath = FindCuePath(path_);
    if (facts_.stream.total_samples == 0 || !cuePath)
        return false;
    KvFile file(KvFilename::Verbatim(*cuePath), {KvFileAccess::kRead, KvFileShare::kAll});
    // A sidecar that cannot be opened is no failure; the chain stays as it is.
    if (!file.Open())
        return true;

    KvString text;
    OwnedBlock sheet = ImportCueSheetFrom(file, &text);
    if (!sheet)
        return false;
    const std::vector<MetadataBlock*> old = chain_.GetBlocks(FLAC__METADATA_TYPE_CUESHEET);
    blocks_.cueSheet = chain_.ReplaceOrAppend(old.empty() ? nullptr : old.front(), std::move(sheet));
    return blocks_.cueSheet && SetAttribute(L"Cuesheet", text);
}

OwnedBlock CFileInfo::ImportCueSheetFrom(KvFile& file, KvString* text) const {
    const KvFunctionTrace trace(L"CFileInfo::ImportCueSheetFrom");
    CueSheetParser parser(facts_.stream);
    for (;;) {
        const KvString line = file.ReadLine();
        // A blank line inside the sheet is empty too; only together with the end position does it
        // finish the sheet.
        if (line.IsEmpty() && file.GetPosition() == file.GetSize())
            return parser.Finish();
        *text += line + L"\n";
        if (!parser.ParseLine(line))
            return nullptr;
    }
}
