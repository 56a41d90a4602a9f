// The "KEY=value" entries of a VORBIS_COMMENT block. Keys are ASCII and match ignoring case; values are standard
// UTF-8. An entry that libFLAC does not consider legal matches no key, and is kept as it is.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "Plugins/Input/FLAC/tags/MetadataBlock.h"
#include "core/text/KvStringArray.h"

/// A view of a legal entry.
struct Comment {
    std::string_view key;
    std::string_view value;

    static std::optional<Comment> Parse(const FLAC__StreamMetadata_VorbisComment_Entry& entry);

    KvString GetKey() const;
    KvString GetValue() const;
};

std::span<const FLAC__StreamMetadata_VorbisComment_Entry> GetCommentEntries(const MetadataBlock& block);
KvString GetVendorString(const MetadataBlock& block);

/// The values under a key, in order.
KvStringArray FindComments(const MetadataBlock& block, const wchar_t* key);

struct CommentChange {
    KvString key;
    KvStringArray values;  ///< In place of all that the key has.
};

enum class CommentEdit { Refused, Unchanged, Changed };

/// Makes all of the changes or none. Refuses a key or value that FLAC does not allow, and a block that grows too long.
CommentEdit ReplaceComments(MetadataBlock& block, std::span<const CommentChange> changes);

/// Where libFLAC could not parse a block to its end it drops the rest but keeps the old length, and would write the
/// two together. This makes the length that of the contents.
void CorrectCommentBlockLength(MetadataBlock& block);
/// Whether that rest of the block, as it is `stored` in the file, is more than zeros or Vorbis's framing byte.
bool HasUnparsedComments(const MetadataBlock& block, std::span<const uint8_t> stored);
