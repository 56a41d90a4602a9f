// The tags and technical data of one FLAC file. Open reads all of the file's metadata into memory, the other
// operations work on that, and Close writes it back: over the old metadata when the length is the same, otherwise
// into a copy of the file that then takes its place. The audio is never written to.
// It writes only to the file that Open read, and only while that file's metadata is still what Open, or this object's
// own last write, left there; otherwise it logs why, and leaves the file alone.
// A Close that fails leaves the file as it was, but for two failures on top of the first: when a write over the old
// metadata cannot be undone either, the metadata may be part old and part new, and when the original cannot be put
// back after a failed swap, it is left under the name beside it that KvFileSystem::SafeReplaceFile logs.
// One thread uses an object at a time.
#pragma once

#include <initializer_list>
#include <optional>

#include "Plugins/Input/FLAC/decode/CDecoderCommon.h"
#include "Plugins/Input/FLAC/options/CConfigDialog.h"
#include "Plugins/Input/FLAC/tags/AudioByteRange.h"
#include "Plugins/Input/FLAC/tags/KvAudioFileInfoBase.h"
#include "Plugins/Input/FLAC/tags/MetadataChain.h"
#include "Plugins/Input/FLAC/tags/MetadataRegion.h"
#include "core/files/KvFileIdentity.h"
#include "core/text/KvString.h"

class TempFile;

class CFileInfo final : public KvAudioFileInfoBase, private CDecoderCommon {
public:
    explicit CFileInfo(IKvReaderFactory* factory);
    ~CFileInfo();

    void* Destroy(unsigned flags) noexcept override { return KvDestroy(this, flags); }
    bool GetAttribute(const wchar_t* name, IKvDllString* out) noexcept override;
    bool SetAttribute(const wchar_t* name, const wchar_t* value) noexcept override;
    bool GetFormatString(IKvDllString* out) noexcept override;
    /// Forgets an earlier file, with its pending changes. After a failure the object holds no file.
    bool Open(const wchar_t* path) noexcept override;
    bool Close() noexcept override;
    int TagControl(int operation) noexcept override;

private:
    static constexpr uint32_t kDefaultPadding = 4096;

    /// The file as it was when it was opened.
    struct Facts {
        FLAC__StreamMetadata_StreamInfo stream{};  ///< With the counted total, where the file gives none.
        int64_t durationMs = 0;
        int64_t bitrate = 0;  ///< In kbit/s.
        int64_t fileLength = 0;
        uint32_t pictureCount = 0;
        uint32_t paddingLength = 0;
        bool paddingAdded = false;
    };

    /// Blocks of the chain, or null. Of several of a kind, Open takes the last.
    struct KnownBlocks {
        MetadataBlock* comments = nullptr;
        MetadataBlock* cueSheet = nullptr;
        MetadataBlock* seekTable = nullptr;
        MetadataBlock* frontCover = nullptr;
    };

    struct KeyAndValue {
        KvString key;
        KvString value;
    };

    // CFileInfo.cpp
    void ForgetFile();
    void CloseReader();
    bool IsLocal() const { return !reader_->IsRemote() && !reader_->IsStream(); }
    bool CanSeek() const { return reader_ && reader_->IsSeekable(); }
    bool RemoveAllTags();

    // FileInfoOpen.cpp
    bool Load(const KvFilename& name);
    void ParseTrackReference(const KvFilename& name);
    bool OpenReader();
    bool ReadChain();
    bool ReadStreamInfo(const MetadataBlock& block);
    double GetSeconds() const;
    void SurveyBlocks();
    /// These do nothing when the chain has such a block.
    bool AddCommentBlock();
    bool AddPadding();

    // FileInfoClose.cpp
    bool WriteChanges();
    /// Answers whether the padding may be resized to avoid a rewrite.
    bool PreparePadding();
    bool WriteInPlace(bool usePadding);
    bool Rewrite(bool usePadding);
    bool WriteCopyTo(const KvString& path, bool usePadding);
    bool ReplaceFileBy(TempFile& copy, const MetadataRegion& region);

    // FileInfoTagReading.cpp
    KvString GetKey(const KvString& name) const;
    std::optional<KvString> GetComputedAttribute(const KvString& name);
    std::optional<KvString> GetStoredAttribute(const KvString& name) const;
    std::optional<KvString> GetComment(const wchar_t* name, const wchar_t* key) const;
    double GetDate() const;

    // FileInfoTagWriting.cpp
    bool SetStoredAttribute(const KvString& name, const KvString& value);
    bool SetDate(const KvString& value);
    bool SetLevel(const KvString& name, const KvString& value, KvString (*format)(double));
    bool SetComment(const wchar_t* name, const KvString& key, const KvString& value);
    /// All or none.
    bool SetComments(const wchar_t* name, std::initializer_list<KeyAndValue> comments);

    // FileInfoUits.cpp
    bool SetUITSPayload(const KvString& text);
    KvString GetUITSBlock() const;
    std::optional<AudioByteRange> GetUITSMediaHashByteRange();

    // FileInfoCover.cpp
    bool ExportCoverArt(IKvDllString* out) const;
    bool ImportCoverArt(const KvString& path);
    bool RemovePicture(const MetadataBlock* picture);
    /// Of several front covers the first is replaced or removed, though Open offers the last. Null when none is
    /// offered.
    MetadataBlock* FindCoverToChange() const;

    // FileInfoCueSheet.cpp
    bool ImportSidecarCueSheet();
    /// Null when the file is no valid cue sheet.
    OwnedBlock ImportCueSheetFrom(KvFile& file, KvString* text) const;

    KvString path_;
    std::optional<int> track_;  ///< When the name that was opened stands for one track of the file.
    KvFileIdentity identity_;   ///< Unknown when only the host knows what the name stands for.
    KvOwnedPtr<IKvReader> reader_;
    bool readerOpen_ = false;
    MetadataChain chain_;
    std::optional<MetadataRegion> region_;  ///< None when the file cannot be written, as in Ogg FLAC.
    bool hasUnparsedComments_ = false;      ///< Other programs may still read them, and a write would drop them.
    bool isRewritten_ = false;              ///< Once a copy has been made, Close writes no more.
    KnownBlocks blocks_;
    Facts facts_;
    bool changed_ = false;
    CConfigDialog settings_;
};
