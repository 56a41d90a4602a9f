#include "core/files/CGzipDecoder.h"

#include "core/system/KvHandle.h"
#include "tests/support/Gzip.h"
#include "tests/support/Testing.h"

namespace {

bool Decode(KvByteBuffer& out, const Bytes& packed) {
    return CGzipDecoder().DecodeBuffer(&out, packed.data(), static_cast<uint32_t>(packed.size()));
}

/// The first two yield much output before they fail.
std::vector<Bytes> Undecodable() {
    const Bytes sound = Gzip(Bytes(1'000'000, 'x'));
    Bytes wrongChecksum = sound;
    wrongChecksum.end()[-6] ^= 1;
    return {wrongChecksum, Bytes(sound.begin(), sound.end() - 100), ToBytes("plain text"), Gzip({}), {}};
}

}  // namespace

TEST(GzipDecoder, DecodesABufferWhateverItsRatio) {
    KvByteBuffer out;
    for (const Bytes& plain : {Bytes(5'000'000, 'x'), PatternBytes(100'000), ToBytes("a")}) {
        EXPECT_TRUE(Decode(out, Gzip(plain)));
        EXPECT_EQ(Bytes(out.GetData(), out.GetData() + out.GetSize()), plain);
    }
}

TEST(GzipDecoder, DecodesAFileInPlaceOrToAnotherName) {
    const Bytes plain = PatternBytes(100'000);
    const KvString source = SandboxPath(L"päckchen.gz");
    const KvString other = SandboxPath(L"other.bin");
    WriteBytes(source, Gzip(plain));
    EXPECT_TRUE(CGzipDecoder().DecodeFile(source, other));
    EXPECT_EQ(ReadBytes(other), plain);
    EXPECT_TRUE(CGzipDecoder().DecodeFile(source, {}));
    EXPECT_EQ(ReadBytes(source), plain);
    EXPECT_FALSE(PathExists(source + L".tmp") || PathExists(other + L".tmp"));
}

TEST(GzipDecoder, DamagedCutOrEmptyDataDeliversNothingAndReplacesNothing) {
    const KvString path = SandboxPath(L"a.gz");
    for (const Bytes& packed : Undecodable()) {
        KvByteBuffer out;
        out.SetSize(3, true);
        EXPECT_FALSE(Decode(out, packed)) << packed.size();
        EXPECT_EQ(out.GetSize(), 0);

        WriteBytes(path, packed);
        EXPECT_FALSE(CGzipDecoder().DecodeFile(path, {})) << packed.size();
        EXPECT_EQ(ReadBytes(path), packed);
        EXPECT_FALSE(PathExists(path + L".tmp"));
    }
}

TEST(GzipDecoder, ADestinationThatIsInUseStaysAsItWas) {
    const KvString path = SandboxPath(L"a.gz");
    const Bytes packed = Gzip(ToBytes("abc"));
    WriteBytes(path, packed);
    const KvHandle inUse(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(CGzipDecoder().DecodeFile(path, {}));
    EXPECT_EQ(ReadBytes(path), packed);
    EXPECT_FALSE(PathExists(path + L".tmp"));
}
