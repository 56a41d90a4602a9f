// Where the elements of a KvXmlDoc stand in its text, and how they hang together. Records refer to each other by
// index; record 0 is the document itself, so 0 also serves for "none".
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

struct KvXmlElemRecord {
    static constexpr int kStartTagBits = 22;
    static constexpr int kMaxStartTagLength = (1 << kStartTagBits) - 1;
    static constexpr int kMaxEndTagLength = (1 << (32 - kStartTagBits)) - 1;

    static constexpr uint32_t kUnended = 0x100000;    ///< Never closed: it covers only its start tag.
    static constexpr uint32_t kIllFormed = 0x800000;  ///< On the document's record.

    int GetStartTagLength() const { return static_cast<int>(tagLengths & kMaxStartTagLength); }
    int GetEndTagLength() const { return static_cast<int>(tagLengths >> kStartTagBits); }
    void SetTagLengths(uint32_t startTag, uint32_t endTag) { tagLengths = startTag | endTag << kStartTagBits; }

    int GetContentStart() const { return start + GetStartTagLength(); }
    int GetContentEnd() const { return start + length - GetEndTagLength(); }
    bool IsUnended() const { return (flags & kUnended) != 0; }

    int start = 0;
    int length = 0;
    uint32_t tagLengths = 0;
    uint32_t flags = 0;
    int parent = 0;
    int firstChild = 0;
    int nextSibling = 0;
    int previousSibling = 0;  ///< That of a first child is the last child.
};

/// The records of one document, in pages, so that growing never copies more than a page.
class KvXmlElemPages {
public:
    /// Leaves only the document's record.
    void Reset(int expectedCount) {
        pages_.assign(1, {});
        pages_.back().reserve(std::min(expectedCount, kPageSize));
        Add({});
    }

    /// The index of the new record. References to other records do not survive this.
    int Add(const KvXmlElemRecord& record) {
        if (pages_.back().size() == kPageSize)
            pages_.emplace_back();
        pages_.back().push_back(record);
        return GetCount() - 1;
    }

    int GetCount() const { return static_cast<int>((pages_.size() - 1) * kPageSize + pages_.back().size()); }
    KvXmlElemRecord& operator[](int index) { return pages_[index / kPageSize][index % kPageSize]; }
    const KvXmlElemRecord& operator[](int index) const { return pages_[index / kPageSize][index % kPageSize]; }

private:
    static constexpr int kPageSize = 0x10000;

    std::vector<std::vector<KvXmlElemRecord>> pages_;
};
