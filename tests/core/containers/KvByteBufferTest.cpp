/*
 * Checks how the byte buffer grows, fails and searches. Reserve returns the place just after the
 * used bytes, and its last argument decides whether the reserved bytes count as used at once.
 * BufferOf depends on both when it fills a buffer by copying into the returned room.
 */
#include "core/containers/KvByteBuffer.h"

#include <cstring>

#include "tests/support/Testing.h"

namespace {

KvByteBuffer BufferOf(std::string_view text) {
    KvByteBuffer buffer;
    std::memcpy(buffer.Reserve(std::ssize(text), false, 0, true), text.data(), text.size());
    return buffer;
}

Bytes Contents(const KvByteBuffer& buffer) {
    return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
}

}  // namespace

TEST(ByteBuffer, GrowsByTheStepAndKeepsItsBytes) {
    KvByteBuffer buffer = BufferOf("abc");
    const uint8_t* room = buffer.Reserve(2, false, 100, false);
    EXPECT_EQ(buffer.GetSize(), 3);
    EXPECT_EQ(buffer.GetCapacity(), 103);
    EXPECT_EQ(buffer.Reserve(2, true, 100, true), room);
    EXPECT_EQ(Contents(buffer), (Bytes{'a', 'b', 'c', 0, 0}));

    // The negative size empties the buffer. Without that step the next call would keep 'a' and 'b'
    // instead of giving two zeroed bytes.
    buffer.SetSize(-1, false);
    buffer.SetSize(2, true);
    EXPECT_EQ(Contents(buffer), (Bytes{0, 0}));
    EXPECT_EQ(buffer.GetCapacity(), 103);
    buffer.Free();
    EXPECT_EQ(buffer.GetData(), nullptr);
}

TEST(ByteBuffer, StaysAsItWasWhenMemoryRunsOut) {
    KvByteBuffer buffer = BufferOf("abc");
    EXPECT_EQ(buffer.Reserve(INT64_MAX, true, 0, true), nullptr);
    buffer.SetSize(int64_t{1} << 60, true);
    EXPECT_EQ(Contents(buffer), ToBytes("abc"));
}

TEST(ByteBuffer, FindsTheFirstOccurrenceAmongTheUsedBytes) {
    KvByteBuffer buffer = BufferOf("ababcd");
    // Cuts off the 'd', so "ababcd" is no longer found. "abc" fails at offset 0 and matches at 2.
    buffer.SetSize(5, false);
    for (const auto& [pattern, offset] : {std::pair{"ab", 0}, {"abc", 2}, {"ababc", 0}, {"ababcd", -1}, {"", -1}})
        EXPECT_EQ(buffer.Find(ToBytes(pattern).data(), std::strlen(pattern)), offset) << pattern;
}
