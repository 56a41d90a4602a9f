/*
 * Runs handpicked bytes and every non-zero wide character through the conversions, to pin down
 * what comes out for valid, malformed and missing text.
 */
#include "core/text/KvTextConversion.h"

#include "tests/support/Testing.h"

namespace {

// The text is first measured, then decoded into a buffer of just that size. A character that the
// decoder failed to write would show as a question mark.
std::wstring Decode(const char* bytes, int length = INT_MAX) {
    std::wstring text(KvGetUtf8Length(bytes, length), L'?');
    KvDecodeUtf8(bytes, length, text.data());
    return text;
}

}  // namespace

TEST(TextConversion, EveryUnitIsEncodedOnItsOwnAndComesBack) {
    // The emoji is the surrogate pair D83D DE00, and each half becomes three bytes: D83D gives ED
    // A0 BD.
    EXPECT_STREQ(KvWideToUtf8(L"aé€😀").get(), "a\xC3\xA9\xE2\x82\xAC\xED\xA0\xBD\xED\xB8\x80");
    EXPECT_EQ(KvWideToUtf8(nullptr), nullptr);

    std::wstring everyUnit;
    for (int unit = 1; unit <= 0xFFFF; ++unit)
        everyUnit += static_cast<wchar_t>(unit);
    EXPECT_TRUE(Decode(KvWideToUtf8(everyUnit.c_str()).get()) == everyUnit);
}

// A four-byte sequence out of range is read as three bytes and a stray one: F4 90 80 gives 4 << 12
// | 0x10 << 6 = 0x4400, and 80 stands for itself.
TEST(TextConversion, TheDecoderTakesFourByteSequencesAndForgivesTheRest) {
    const struct {
        const char* bytes;
        std::wstring_view text;
    } cases[] = {
        {"\xF0\x9F\x98\x80", L"😀"},
        {"\xF4\x8F\xBF\xBF", L"\U0010FFFF"},
        {"\xF4\x90\x80\x80", L"\x4400\x80"},  // Beyond Unicode.
        {"\xF0\x8F\xBF\xBF", L"\x03FF\xBF"},  // Overlong.
        {"\xE9t\xE9", L"été"},
        {"\xC3(\xE2\x82", L"\xC3(\xE2\x82"},
        {"\xC0\x80", {L"\0", 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(c.bytes), c.text);
    // The limit counts characters, not bytes, since these two take three bytes.
    EXPECT_EQ(Decode("a\xC3\xA9\xE2\x82\xAC", 2), L"aé");
}

TEST(TextConversion, AnsiUsesTheSystemCodePage) {
    EXPECT_STREQ(KvAnsiText(L"€音").Get(), "\x80?");
    EXPECT_EQ(KvWideToAnsi(nullptr), nullptr);
}
