/*
 * Turns an image file into a front cover block, and a stored picture back into a file.
 * LoadFrontCover decodes the image for its dimensions, while LoadAsJpeg provides the bytes, either
 * the file's own or a conversion. SavePictureToTempFile goes the other way without converting: it
 * writes the stored bytes as they are and picks the extension from the MIME type.
 */
#include "Plugins/Input/FLAC/tags/CoverArt.h"

#include <algorithm>

#include "Plugins/Input/FLAC/tags/TempFile.h"
#include "core/files/CFileLoader.h"
#include "core/files/KvFile.h"
#include "core/files/KvFileSystem.h"
#include "core/module/KvSharedTools.h"
#include "core/platform/IKvImage.h"

namespace {

constexpr wchar_t kTempPrefix[] = L"FLAC Image";
constexpr int kJpegQuality = 75;
constexpr uint32_t kJpegColorDepth = 24;

bool IsJpegExtension(const wchar_t* extension) {
    constexpr const wchar_t* kExtensions[] = {L"jpg", L"jpeg", L"jpe"};
    return std::ranges::any_of(kExtensions,
                               [extension](const wchar_t* known) { return KvStringEqualNoCase(extension, known); });
}

bool IsJpegData(const KvByteBuffer& bytes) {
    constexpr uint8_t kStartOfImage[] = {0xFF, 0xD8, 0xFF};
    // The size is tested first, so a shorter buffer is not read past its end.
    return bytes.GetSize() >= std::ssize(kStartOfImage) &&
           std::equal(std::begin(kStartOfImage), std::end(kStartOfImage), bytes.GetData());
}

/// The file's own bytes when both its name and its contents say JPEG, else a conversion of the image loaded from it.
bool LoadAsJpeg(const KvString& path, IKvImage& image, KvByteBuffer& jpeg) {
    if (IsJpegExtension(path.Mid(path.ReverseFind(L'.') + 1))) {
        if (!KvLoadToBuffer(jpeg, KvFilename(path)))
            return false;
        if (IsJpegData(jpeg))
            return true;
        // A PNG named cover.jpg, for instance, gets here: its bytes are dropped and the image is
        // converted.
        jpeg.Free();
    }
    // The bytes are read back before this object goes, so the result does not depend on the
    // temporary file.
    const TempFile converted(kTempPrefix, L"jpg");
    return image.Save(converted.GetPath(), kJpegQuality) && KvLoadToBuffer(jpeg, KvFilename(converted.GetPath()));
}

/// Null for a format that the player does not take.
const wchar_t* FindExtension(const char* mimeType) {
    constexpr int kMediaTypeLength = 5;  // "image"
    constexpr struct {
        const wchar_t* subtype;
        const wchar_t* extension;
    } kFormats[] = {{L"jpeg", L"jpg"}, {L"jpg", L"jpg"}, {L"png", L"png"}, {L"gif", L"gif"}};

    KvString text;
    text.SetAnsi(mimeType);
    text.MakeLower();
    const KvString subtype = text.Mid(kMediaTypeLength);
    for (const auto& format : kFormats) {
        // A search rather than a comparison: "image/x-png" leaves "/x-png", which still contains
        // "png".
        if (subtype.Find(format.subtype) >= 0)
            return format.extension;
    }
    return nullptr;
}

}  // namespace

OwnedBlock LoadFrontCover(const KvString& path) {
    const KvOwnedPtr<IKvImage> image = KvCreateImage();
    KvByteBuffer jpeg;
    // Loading comes first even for a JPEG, because it yields the dimensions and turns away files
    // that are no image.
    if (!image || !image->Load(path) || !LoadAsJpeg(path, *image, jpeg))
        return nullptr;

    OwnedBlock block = NewBlock(FLAC__METADATA_TYPE_PICTURE);
    FLAC__StreamMetadata_Picture& picture = block->data.picture;
    picture.type = FLAC__STREAM_METADATA_PICTURE_TYPE_FRONT_COVER;
    picture.width = static_cast<uint32_t>(image->GetWidth());
    picture.height = static_cast<uint32_t>(image->GetHeight());
    picture.depth = kJpegColorDepth;
    char mimeType[] = "image/jpeg";
    // The MIME type goes in first because its 10 characters count towards block->length, against
    // which the size is then tested. The final true makes libFLAC copy, so both buffers may go
    // afterwards.
    const bool filled = FLAC__metadata_object_picture_set_mime_type(block.get(), mimeType, true) &&
                        block->length + jpeg.GetSize() <= kMaxBlockLength &&
                        FLAC__metadata_object_picture_set_data(block.get(), jpeg.GetData(),
                                                               static_cast<uint32_t>(jpeg.GetSize()), true);
    return filled ? std::move(block) : nullptr;
}

std::optional<KvString> SavePictureToTempFile(const MetadataBlock& picture) {
    const FLAC__StreamMetadata_Picture& stored = picture.data.picture;
    const wchar_t* extension = FindExtension(stored.mime_type);
    if (!extension)
        return std::nullopt;
    const KvString path = KvFileSystem::GetTempFilename(kTempPrefix, extension);
    return KvWriteBufferToFile(KvFilename(path), stored.data, stored.data_length) ? std::optional(path) : std::nullopt;
}
