// One block of FLAC metadata, in the form that libFLAC gives it.
#pragma once

#include <FLAC/metadata.h>

#include <cstdint>
#include <memory>

using MetadataBlock = FLAC__StreamMetadata;

/// A block's header has 24 bits for the length of the rest.
constexpr uint32_t kMaxBlockLength = (1U << 24) - 1;
constexpr uint32_t kBlockHeaderLength = FLAC__STREAM_METADATA_HEADER_LENGTH;

struct MetadataBlockDeleter {
    void operator()(MetadataBlock* block) const { FLAC__metadata_object_delete(block); }
};

/// A block that is in no chain.
using OwnedBlock = std::unique_ptr<MetadataBlock, MetadataBlockDeleter>;

/// These throw std::bad_alloc.
OwnedBlock NewBlock(FLAC__MetadataType type);
OwnedBlock CloneBlock(const MetadataBlock& block);

/// The target keeps its address and its place in the chain, so pointers to it stay good.
void ReplaceBlockContents(MetadataBlock& target, OwnedBlock contents);

/// A plain number, because a file may hold one that libFLAC's enumeration cannot.
uint32_t GetPictureType(const MetadataBlock& picture);
bool IsFrontCover(const MetadataBlock& block);
