/*
 * Drives one file-information object through a tag round trip in the sandbox. Open writes the
 * bytes and hands over to Reopen, which makes a new object and opens the path with the suffix
 * added. Get and Describe ask that object, while ReadWithLibFlac reads the stored file
 * independently of it, so changes show there only after Close, as in CommentsAfterClose.
 */
#include "tests/end-to-end/tagging/TaggingTest.h"

#include <FLAC++/metadata.h>

#include <filesystem>
#include <stdexcept>

#include "core/module/KvDllString.h"

KvString Repeat(wchar_t unit, size_t count) {
    return KvString(std::wstring(count, unit));
}

std::vector<std::wstring> ListFiles(const KvString& folder) {
    std::vector<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.GetString()))
        names.push_back(entry.path().filename());
    return names;
}

void TaggingTest::Open(const Bytes& file, const wchar_t* suffix) {
    // The previous object is let go before its file is overwritten.
    info.Reset();
    WriteBytes(path, file);
    Reopen(suffix);
}

void TaggingTest::OpenWith(const Comments& comments, const wchar_t* suffix) {
    Open(FlacLayout::With({CommentBlock(comments), Padding(1000)}, {.samples = 100}), suffix);
}

void TaggingTest::Reopen(const wchar_t* suffix) {
    info = plugin.CreateFileInfo(factory);
    if (!info->Open(path + suffix))
        throw std::runtime_error("the file did not open");
}

KvString TaggingTest::Get(const wchar_t* name) {
    // The marker survives when nothing is written to it, so the returned bool can be checked
    // against the value.
    KvString value = kAbsent;
    KvDllString lent(value);
    const bool answered = info->GetAttribute(name, &lent);
    EXPECT_EQ(answered, value != kAbsent) << KvString(name);
    return value;
}

KvString TaggingTest::Describe() {
    KvString text;
    KvDllString lent(text);
    EXPECT_TRUE(info->GetFormatString(&lent));
    return text;
}

void TaggingTest::ExpectCloseRefused(const char* reason) {
    const CapturedLog log;
    EXPECT_FALSE(info->Close());
    const std::string line = std::string("CFileInfo::Close: Not writing ") + KvWideToUtf8(path).get() + ": " + reason;
    const std::string text = log.Text();
    const std::string_view refusal = "Not writing ";
    // The first and last positions agree only when the phrase occurs once.
    EXPECT_TRUE(text.find(line) != text.npos && text.find(refusal) == text.rfind(refusal)) << text;
}

LibFlacBlock TaggingTest::ReadWithLibFlac(FLAC__MetadataType type) const {
    FLAC::Metadata::Chain chain;
    if (!chain.read(KvWideToUtf8(path).get()))
        throw std::runtime_error("libFLAC cannot read the file");
    FLAC::Metadata::Iterator iterator;
    iterator.init(chain);
    LibFlacBlock found(nullptr, FLAC__metadata_object_delete);
    do {
        // get_block hands over a wrapper that must be deleted, and its data belongs to the chain,
        // which ends with this function; hence the clone. A later match replaces an earlier one.
        if (iterator.get_block_type() == type)
            found.reset(FLAC__metadata_object_clone(*std::unique_ptr<FLAC::Metadata::Prototype>(iterator.get_block())));
    } while (iterator.next());
    return found;
}

Comments TaggingTest::CommentsAfterClose() {
    EXPECT_TRUE(info->Close());
    Comments comments;
    const LibFlacBlock block = ReadWithLibFlac(FLAC__METADATA_TYPE_VORBIS_COMMENT);
    for (uint32_t i = 0; block && i < block->data.vorbis_comment.num_comments; ++i) {
        const auto& entry = block->data.vorbis_comment.comments[i];
        comments.emplace_back(entry.entry, entry.entry + entry.length);
    }
    return comments;
}
