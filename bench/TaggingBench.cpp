// That tagging costs the same however long the audio is.
#include <FLAC/format.h>

#include <span>
#include <string>

#include "bench/Measure.h"
#include "core/files/KvFile.h"
#include "core/module/KvDllString.h"
#include "standins/host/Plugin.h"
#include "standins/host/ReaderFactory.h"
#include "tests/support/FlacFixture.h"

namespace bench {
namespace {

constexpr int64_t kSmallSize = 5'000'000;
constexpr int64_t kLargeSize = 500'000'000;
// Leaves room for short titles, so that they can be written without moving the audio.
constexpr uint32_t kPadding = 8192;
constexpr int kRounds = 300;
constexpr double kTimeLimit = 1.2;
constexpr double kMebibyte = 1 << 20;

int64_t GetSize(const KvString& path) {
    return KvFilename(path).GetFileSize(false);
}

/// Tagging never decodes, so the same frames over and over will do for audio.
KvString WriteFileOfSize(int64_t size) {
    FLAC__StreamMetadata padding{};
    padding.type = FLAC__METADATA_TYPE_PADDING;
    padding.length = kPadding;
    const FlacFixture flac = MakeFlac({.samples = 250'000, .signal = Signal::Noise, .metadata = {&padding}});
    const KvString path = WriteFlac(flac.file, KvFormat(L"%d.flac", size));

    KvFile file(KvFilename(path), {KvFileAccess::kWrite});
    // Writing has to start at the end, or the copies would overwrite the metadata.
    Require(file.Open() && file.Seek(0, KvSeekOrigin::End) > 0, "opening the file to lengthen it");
    // Starts at the first frame, so the copies carry no second header or metadata.
    const std::span frames = std::span(flac.file).subspan(flac.frameOffsets.front());
    // Adds whole runs of frames, so the file may end somewhat above the size asked for.
    while (file.GetSize() < size)
        Require(file.Write(frames.data(), static_cast<int>(frames.size())) > 0, "lengthening the file");
    Require(file.Flush(), "flushing the file");
    return path;
}

class Tagger {
public:
    // The caller owns the result. The opening benchmark drops it at once, so its time includes the
    // destruction.
    KvOwnedPtr<IKvAudioFileInfo> Open(const KvString& path) {
        KvOwnedPtr<IKvAudioFileInfo> info = plugin_.CreateFileInfo(factory_);
        Require(info->Open(path), "opening the file");
        return info;
    }

    void ReadTags(const KvString& path) {
        const KvOwnedPtr<IKvAudioFileInfo> info = Open(path);
        KvString value;
        KvDllString lent(value);
        for (const wchar_t* name : {L"Name", L"Duration", L"Bitrate", L"Date"})
            Require(info->GetAttribute(name, &lent), "reading a tag");
    }

    void WriteTitle(const KvString& path, const KvString& title) {
        const KvOwnedPtr<IKvAudioFileInfo> info = Open(path);
        // The title counts as written only when closing succeeds too.
        Require(info->SetAttribute(L"Name", title) && info->Close(), "writing a tag");
    }

private:
    host::Plugin plugin_;
    host::ReaderFactory factory_;
};

void MeasureSpeed(const KvString& largeFile, const KvString& smallFile) {
    Tagger tagger;
    // The large file is the subject and the small one the baseline. It is 100 times as long, so a
    // ratio near 1 shows that the length does not matter.
    const auto compare = [&](const char* what, const auto& work) {
        Report(what,
               Compare(
                   kRounds, [&] { work(largeFile); }, [&] { work(smallFile); }),
               kTimeLimit);
    };
    const int64_t size = GetSize(largeFile);
    // Goes up with every write, so no write repeats the title that the file already has.
    int edition = 0;
    compare("opening", [&](const KvString& path) { tagger.Open(path); });
    // Runs before the tags are read, which asks for the name written here.
    compare("writing in place", [&](const KvString& path) { tagger.WriteTitle(path, KvString(++edition)); });
    compare("reading tags", [&](const KvString& path) { tagger.ReadTags(path); });
    // An unchanged size shows that the titles fitted into the existing room; a rewrite to a longer
    // file would have been timed as something else.
    Require(GetSize(largeFile) == size, "writing in place");
}

const ChildTask rewrite("rewrite", [](const KvString& path) {
    const int64_t size = GetSize(path);
    // 16,384 characters of one byte each cannot fit into 8,192 bytes of padding, so the file has
    // to grow. The size check confirms that it did.
    Tagger().WriteTitle(path, KvString(std::wstring(size_t{2} * kPadding, L'x')));
    Require(GetSize(path) > size, "rewriting");
});

void MeasureTagging() {
    const KvString largeFile = WriteFileOfSize(kLargeSize);
    const KvString smallFile = WriteFileOfSize(kSmallSize);
    // Must come before the rewrites, which change both files and use up the layout that writing in
    // place relies on.
    MeasureSpeed(largeFile, smallFile);
    // The files differ by 495,000,000 bytes, about 472 MiB, so a rewrite that held the audio in
    // memory would far exceed the limit of 1 MiB.
    const int64_t growth = MeasurePeakMemory(rewrite, largeFile) - MeasurePeakMemory(rewrite, smallFile);
    Report("peak memory of a rewrite, the difference", static_cast<double>(growth) / kMebibyte, 1, "MiB");
}

const Benchmark tagging("Tagging a file of 500 MB, against one of 5 MB", MeasureTagging);

}  // namespace
}  // namespace bench
