/*
 * Looks up and replaces the text entries of a FLAC comment block in memory. A lookup walks the
 * entries, parses each legal one into views of its bytes and compares the key. A replacement works
 * on a clone: it checks the keys and deletes their old entries, then appends the new values, and
 * the caller's block takes over the result once every step has worked. The length that the entries
 * add up to is also computed here, to correct a block's recorded length and to find stored bytes
 * that lie beyond the entries.
 */
#include "Plugins/Input/FLAC/tags/VorbisComments.h"

#include <algorithm>
#include <string>

#include "core/platform/Win32.h"
#include "core/text/KvTextConversion.h"

namespace {

using Entry = FLAC__StreamMetadata_VorbisComment_Entry;

constexpr char kSeparator = '=';

std::string_view BytesOf(const Entry& entry) {
    return {reinterpret_cast<const char*>(entry.entry), entry.length};
}

KvString Widen(std::string_view bytes) {
    return KvString(std::string(bytes).c_str());
}

// Gives nothing for an illegal entry as well as for another key, so the callers pass over both
// alike.
std::optional<Comment> ParseIfKeyIs(const Entry& entry, const wchar_t* key) {
    const std::optional<Comment> comment = Comment::Parse(entry);
    return comment && KvStringEqualNoCase(comment->GetKey(), key) ? comment : std::nullopt;
}

/// Judged before the conversion to the code page, which turns what it lacks into a look-alike or a "?".
bool IsLegalKey(const KvString& key) {
    // The emptiness test is needed because all_of accepts an empty range.
    return !key.IsEmpty() && std::ranges::all_of(key.View(), [](wchar_t unit) {
        return unit >= L' ' && unit <= L'}' && unit != kSeparator;
    });
}

/// Unlike KvWideToUtf8 this joins a surrogate pair into one sequence, and fails on half of one.
std::optional<std::string> EncodeValue(const KvString& value) {
    // WideCharToMultiByte fails on a length of 0, so an empty value would otherwise look like an
    // encoding error.
    if (value.IsEmpty())
        return std::string();
    const auto convert = [&](char* out, int size) {
        return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, value, value.GetLength(), out, size, nullptr,
                                   nullptr);
    };
    // The first call only measures and the second fills the buffer. Half a surrogate pair makes
    // the measuring call return 0, while a whole pair counts as 4 bytes.
    const int size = convert(nullptr, 0);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (size == 0 || convert(bytes.data(), size) != size)
        return std::nullopt;
    return bytes;
}

bool DeleteComments(MetadataBlock& block, const KvString& key) {
    // Runs backwards because a deletion moves the later entries down. After deleting entry 2 of 0
    // to 3, the old entry 3 sits at 2, and it has been checked already.
    for (uint32_t index = block.data.vorbis_comment.num_comments; index-- > 0;) {
        if (ParseIfKeyIs(GetCommentEntries(block)[index], key) &&
            !FLAC__metadata_object_vorbiscomment_delete_comment(&block, index))
            return false;
    }
    return true;
}

// May leave the block too long when it returns false, so it must work on a copy that the caller
// can drop.
bool AppendComment(MetadataBlock& block, KvString key, const KvString& value) {
    key.MakeUpper();
    const KvAnsiText keyBytes(key);
    const std::optional<std::string> valueBytes = EncodeValue(value);
    if (!keyBytes.Get() || !valueBytes)
        return false;

    std::string text = std::string(keyBytes.Get()) + kSeparator + *valueBytes;
    // Checked before the size is narrowed to 32 bits below.
    if (text.size() > kMaxBlockLength)
        return false;
    // Borrows the bytes of the local text. The last argument of the insertion makes libFLAC copy
    // them, so they may go when this returns.
    const Entry entry = {static_cast<uint32_t>(text.size()), reinterpret_cast<FLAC__byte*>(text.data())};
    const uint32_t end = block.data.vorbis_comment.num_comments;
    return FLAC__metadata_object_vorbiscomment_insert_comment(&block, end, entry, true) &&
           block.length <= kMaxBlockLength;
}

uint32_t GetLengthOfContents(const MetadataBlock& block) {
    constexpr uint32_t kNumberLength = 4;  // Of the length in front of each text, and of the count of the entries.
    // With a vendor string of 10 bytes and the one entry "TITLE=a", this comes to 4 + 10 + 4 + 4 +
    // 7 = 29.
    uint32_t length = kNumberLength + block.data.vorbis_comment.vendor_string.length + kNumberLength;
    for (const Entry& entry : GetCommentEntries(block))
        length += kNumberLength + entry.length;
    return length;
}

}  // namespace

std::optional<Comment> Comment::Parse(const Entry& entry) {
    if (!FLAC__format_vorbiscomment_entry_is_legal(entry.entry, entry.length))
        return std::nullopt;
    const std::string_view bytes = BytesOf(entry);
    // A legal entry has a separator, so the search succeeds. The first one counts: "ARTIST=a=b"
    // has the value "a=b".
    const size_t separator = bytes.find(kSeparator);
    return Comment{bytes.substr(0, separator), bytes.substr(separator + 1)};
}

KvString Comment::GetKey() const {
    return Widen(key);
}

KvString Comment::GetValue() const {
    KvString text;
    // The copy supplies the terminating zero that a view does not have.
    text.SetUtf8(std::string(value).c_str());
    return text;
}

// Points into the block, so it must be fetched again after an insertion or deletion, which can
// move the entries.
std::span<const Entry> GetCommentEntries(const MetadataBlock& block) {
    return {block.data.vorbis_comment.comments, block.data.vorbis_comment.num_comments};
}

KvString GetVendorString(const MetadataBlock& block) {
    return Widen(BytesOf(block.data.vorbis_comment.vendor_string));
}

KvStringArray FindComments(const MetadataBlock& block, const wchar_t* key) {
    KvStringArray values;
    for (const Entry& entry : GetCommentEntries(block)) {
        if (const std::optional<Comment> comment = ParseIfKeyIs(entry, key))
            values.Add(comment->GetValue());
    }
    return values;
}

CommentEdit ReplaceComments(MetadataBlock& block, std::span<const CommentChange> changes) {
    OwnedBlock edited = CloneBlock(block);
    // All deletions come before the first insertion. Otherwise a second change for the same key
    // would delete the values that the first had just added.
    for (const CommentChange& change : changes) {
        if (!IsLegalKey(change.key) || !DeleteComments(*edited, change.key))
            return CommentEdit::Refused;
    }
    // Nothing has been added yet, so a different count means that something was deleted. Removing
    // a key that the block lacks leaves the edit unchanged.
    bool changed = GetCommentEntries(*edited).size() != GetCommentEntries(block).size();

    for (const CommentChange& change : changes) {
        for (const KvString& value : change.values) {
            if (!AppendComment(*edited, change.key, value))
                return CommentEdit::Refused;
            // A new value counts as a change even if it equals the old one.
            changed = true;
        }
    }
    if (!changed)
        return CommentEdit::Unchanged;
    ReplaceBlockContents(block, std::move(edited));
    return CommentEdit::Changed;
}

void CorrectCommentBlockLength(MetadataBlock& block) {
    block.length = GetLengthOfContents(block);
}

bool HasUnparsedComments(const MetadataBlock& block, std::span<const uint8_t> stored) {
    constexpr uint8_t kFramingByte = 1;
    // The minimum keeps the offset within the stored bytes; if they end before the entries do, the
    // rest is empty and the answer is false.
    std::span rest = stored.subspan(std::min<size_t>(GetLengthOfContents(block), stored.size()));
    // Skips the framing byte only at the very start of the rest: 1, 0, 0 counts as nothing, but 0,
    // 1 as unparsed data.
    if (!rest.empty() && rest.front() == kFramingByte)
        rest = rest.subspan(1);
    return std::ranges::any_of(rest, [](uint8_t value) { return value != 0; });
}
