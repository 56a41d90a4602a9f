/*
 * Writes values of several registry types under a scratch key and reads each back as text and as a
 * number.
 */
#include "core/files/KvRegistryKey.h"

#include "tests/support/ScratchRegistryKey.h"
#include "tests/support/Testing.h"

TEST(RegistryKey, ReadsValuesByTheirType) {
    const ScratchRegistryKey scratch;
    const DWORD number = 42;
    scratch.SetText(L"key", L"text", L"123 é");
    // The variable is not expanded, and as a number this value gives 0 despite its leading 7.
    scratch.SetText(L"key", L"expandable", L"7%PATH%", REG_EXPAND_SZ);
    // Three bytes are one and a half characters: "4" and the low byte of "5". Completed with zeros
    // they read as "45".
    scratch.Set(L"key", L"unterminated", REG_SZ, L"456", 3);
    scratch.Set(L"key", L"number", REG_DWORD, &number, sizeof number);
    scratch.Set(L"key", L"binary", REG_BINARY, &number, sizeof number);

    KvRegistryKey key;
    ASSERT_TRUE(key.Open(scratch.Get(), L"key"));
    // A failed Open must leave the earlier key open, as the reads below still use it.
    EXPECT_FALSE(key.Open(scratch.Get(), L"missing"));
    const struct {
        const wchar_t* name;
        const wchar_t* text;
        int number;
    } cases[] = {
        {L"text", L"123 é", 123}, {L"expandable", L"7%PATH%", 0}, {L"unterminated", L"45", 45}, {L"number", L"42", 42},
        {L"binary", L"", 0},      {L"missing", L"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(key.QueryString(c.name), c.text);
        EXPECT_EQ(key.QueryInt(c.name), c.number) << c.name;
    }

    key.Close();
    EXPECT_EQ(key.QueryString(L"text"), L"");
}
