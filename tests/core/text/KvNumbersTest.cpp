#include "core/text/KvNumbers.h"

#include <clocale>
#include <cmath>

#include "tests/support/Testing.h"

TEST(Numbers, IntegersAreReadLenientlyAndSaturate) {
    const struct {
        const wchar_t* text;
        int narrow;
        int64_t wide;
    } cases[] = {
        {nullptr, 0, 0},
        {L" \t-42", -42, -42},
        {L"+12abc", 12, 12},
        {L"１２٣", 123, 123},
        {L"2147483648", INT32_MAX, 2147483648},
        {L"-2147483648", -INT32_MAX, -2147483648},
        {L"99999999999999999999999", INT32_MAX, INT64_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KvStringToInt(c.text), c.narrow) << c.text;
        EXPECT_EQ(KvStringToInt64(c.text), c.wide) << c.text;
    }
    EXPECT_EQ(KvHexToInt64(L"fF"), 255);
    EXPECT_EQ(KvHexToInt64(L"0x1F"), 0);
    EXPECT_EQ(KvHexToInt(L"100000000"), -1);
    EXPECT_EQ(KvHexToInt(L"-100000000"), 1);
}

TEST(Numbers, IntegersAreWrittenInAnyBase) {
    EXPECT_EQ(KvString(INT32_MIN), L"-2147483648");
    EXPECT_EQ(KvString(255u, 16), L"FF");
    EXPECT_EQ(KvString(UINT32_MAX, 2).View(), std::wstring(32, L'1'));
    EXPECT_EQ(KvString(5u, 37), L"");

    wchar_t buffer[10] = {};
    uint32_t position = 1;
    KvFormatSigned(buffer, 10, &position, 123456789012, 0, 10, 0);
    KvFormatSigned(buffer, 10, &position, 1, 0, 10, 0);
    EXPECT_EQ(std::wstring_view(buffer + 1, position - 1), L"12345678?");
}

TEST(Numbers, FractionsAreReadWithEitherPoint) {
    const struct {
        const wchar_t* text;
        double value;
        int consumed;
    } cases[] = {
        {L"3,25", 3.25, 4},      {L" + 1.14 dB", 1.14, 7}, {L"-2.5E-1", -0.25, 7},
        {L"1.5e 2.9", 150, 8},   {L"1.2.3", 1.2, 3},       {L"1e1e1", 1e10, 5},
        {L"1e999", HUGE_VAL, 5}, {L"1e-999", 0, 6},        {L"0e99999", 0, 7},
        {L"dB", 0, 0},
    };
    for (const auto& c : cases) {
        int consumed = -1;
        EXPECT_EQ(KvStringToDouble(c.text, &consumed), c.value) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
    }
}

TEST(Numbers, HostileFractionsEndWithANumber) {
    std::wstring exponents;
    for (int i = 0; i < 1'000'000; ++i)
        exponents += L"1e";
    EXPECT_FALSE(std::isnan(KvStringToDouble(exponents.c_str())));
    EXPECT_DOUBLE_EQ(KvStringToDouble((L"0." + std::wstring(5000, L'3')).c_str()), 1.0 / 3);
}

TEST(Numbers, FractionsAreWrittenWithoutBinaryNoise) {
    const struct {
        double value;
        int decimals;
        bool fixed;
        const wchar_t* text;
    } cases[] = {
        {-7.03, 16, false, L"-7.03"},
        {2.5, 2, true, L"2.50"},
        {2.5, 0, false, L"3"},
        {99.996, 2, false, L"100"},
        {-0.001, 2, false, L"-0"},
        {2, -1, true, L"2"},
        {2, 1, true, L"2.0"},
        {1.0 / 3, -1, false, L"0.3333333333333333"},
        {22050 / 1000.0f, 1, true, L"22.0"},
        {5e-324, 16, false, L"0"},
        {0x1p64, 2, false, L"18446744073709551616"},
        {-HUGE_VAL, 2, true, L"-inf"},
        {NAN, 2, true, L"nan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvString(c.value, c.decimals, c.fixed, 0), c.text);
}

TEST(Numbers, TheDecimalSeparatorIsThatOfTheLocaleAtFirstUse) {
    const auto keepsTheComma = [] {
        return std::setlocale(LC_ALL, "German") && KvString(2.5, 1, true, 0) == L"2,5" && std::setlocale(LC_ALL, "C") &&
               KvGetDecimalSeparator() == L',';
    };
    // A process has only one first use, so this takes a new one.
    EXPECT_EXIT(std::_Exit(keepsTheComma() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(Numbers, SPrintfAlwaysTerminates) {
    wchar_t buffer[4];
    EXPECT_EQ(KvSPrintf(buffer, 4, L"%d", 123), 3);
    EXPECT_EQ(KvSPrintf(buffer, 4, L"%d", 1234), -1);
    EXPECT_STREQ(buffer, L"123");
}

TEST(CountedTokens, HoldAnyTextAndRejectDamage) {
    KvString text;
    for (const wchar_t* item : {L"ab:c)", L"", L"-12"})
        text.AppendCountedItem(item);
    EXPECT_EQ(text, L"(5:ab:c))(0:)(3:-12)");

    int position = 0;
    KvString item;
    EXPECT_TRUE(text.ReadCountedItem(&position, &item));
    EXPECT_EQ(item, L"ab:c)");
    EXPECT_EQ(text.ReadCountedInt(&position, 7), 7);
    EXPECT_EQ(text.ReadCountedInt(&position, 7), -12);
    EXPECT_EQ(position, text.GetLength());

    for (const wchar_t* damaged : {L"", L"1:a)", L"(:)", L"(1a)", L"(2:a)", L"(1:ab)", L"(4294967297:a)", L"(-1:a)"}) {
        position = 0;
        item = L"stale";
        EXPECT_FALSE(KvString(damaged).ReadCountedItem(&position, &item)) << damaged;
        EXPECT_TRUE(item.IsEmpty());
    }
}
