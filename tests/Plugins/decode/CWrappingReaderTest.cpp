/*
 * Checks the wrapper around an existing reader, and how the base reader handles properties and
 * seek targets. A MemoryReader serves as the inner reader, and a stub local to one test answers
 * the virtual calls so that the base's own code runs alone. Wrapper and inner reader share one
 * position: a byte read through the wrapper moves the inner reader on.
 */
#include "Plugins/Input/FLAC/decode/CWrappingReader.h"

#include "core/containers/KvBstr.h"
#include "standins/reader/MemoryReader.h"
#include "tests/support/Testing.h"

TEST(WrappingReader, RewindsTheInnerReaderAndLeavesItAlive) {
    reader::MemoryReader inner(ToBytes("abc"));
    inner.Seek(2, KvSeekOrigin::Start);
    char letter = 0;
    EXPECT_EQ(KvCreateWrappingReader(&inner)->Read(&letter, 1), 1);
    EXPECT_EQ(letter, 'a');
    EXPECT_EQ(inner.Read(&letter, 1), 1);
    EXPECT_EQ(letter, 'b');
}

TEST(BaseReader, KeepsRequestInfoAsPropertiesWhateverTheirCase) {
    struct Reader final : VBaseReader {
        bool Open() override { return true; }
        void Close() override {}
        int Read(void*, int) override { return 0; }
        int Write(const void*, int) override { return 0; }
        int64_t GetLength() override { return 100; }
        int64_t GetPosition() override { return 0; }
        int64_t Seek(int64_t, KvSeekOrigin) override { return 0; }
        void ActionA() override {}
        void ActionB() override {}
        bool IsStream() override { return false; }
        bool IsRemote() override { return false; }
        BSTR GetInfo(const wchar_t*) override { return nullptr; }
    } reader;

    reader.SetProperty(L"LAST", L"replaced");
    // Names and values alternate between the bars: "first" gets " 1 " with its blanks, "second"
    // nothing, "third" gets "3". The closing "last" has no value, so an empty one replaces the
    // earlier text.
    reader.SetRequestInfo(L"first| 1 |second||third|3|last");
    for (const auto& [name, value] : {std::pair{L"FIRST", L" 1 "}, {L"third", L"3"}, {L"Last", L""}, {L"absent", L""}})
        EXPECT_STREQ(KvBstr::Adopt(reader.GetProperty(name)).GetText(), value);
}

TEST(BaseReader, ASeekTargetIsNeverBeforeTheStart) {
    reader::MemoryReader inner(Bytes(100));
    CWrappingReader reader(&inner);
    using enum KvSeekOrigin;
    // From position 10 of 100 bytes, Current with -11 gives -1 and is raised to 0. End counts back
    // whatever the sign: 5 and -5 both give 95, and 101 gives -1, hence 0.
    const struct {
        int64_t offset;
        KvSeekOrigin origin;
        int64_t target;
    } cases[] = {{7, Start, 7}, {-7, Start, 0}, {-7, Current, 3}, {-11, Current, 0},
                 {5, End, 95},  {-5, End, 95},  {101, End, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(reader.SeekTarget(10, c.offset, c.origin), c.target) << c.offset;
}
