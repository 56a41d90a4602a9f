#include "core/text/KvFormat.h"

#include "tests/support/Testing.h"

TEST(Format, ConvertsEachKindOfArgument) {
    const wchar_t* const noText = nullptr;
    const struct {
        KvString formatted;
        const wchar_t* expected;
    } cases[] = {
        {KvFormat(L"%d|%3d|% 3d|%.2i", -5, -5, 5, 7), L"-5|-005|  5|07"},
        {KvFormat(L"%I64d %lu", INT64_MIN, -1), L"-9223372036854775808 18446744073709551615"},
        {KvFormat(L"%x %16X %h %p", -1, -1, 255, 255), L"ffffffff FFFFFFFFFFFFFFFF 0x000000FF 00000000000000FF"},
        {KvFormat(L"%.2f %f %5.2f", 2.5, 2.5, 3.14159), L"2.50 2.5 00003.14"},
        {KvFormat(L"%s|%3s|%.3s|%s", noText, L"abcdef", L"abcdef", KvString(L"x")), L"(null)|abc|abcdef|x"},
        {KvFormat(L"%S %2S", "\xC3\xA9\xF0\x9F\x98\x80", "a\xC3\xA9z"), L"é😀 aé"},
        {KvFormat(L"[%c%c%c]", 0, 0x10000, L'é'), L"[é]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.formatted, c.expected);
}

TEST(Format, DegradesVisiblyOnWhatItDoesNotUnderstand) {
    EXPECT_EQ(KvFormat(L"100%% %q %-5d %lld %I64x %d", 7), L"100% q -5d lld I64x 7");
    EXPECT_EQ(KvFormat(L"%d|%s|%f|%d|%s", L"text", 1, 2), L"0||0|0|");
    EXPECT_EQ(KvFormat(L"cut % 3.", 1), L"cut ");
    EXPECT_EQ(KvFormat(L"%99999999999d", 1), L"0000000000000000000000000000000?");
}

TEST(Format, AStringMayBeItsOwnArgumentAndNoArgumentsCopyTheFormat) {
    KvString text = L"ab";
    KvFormatArgList<1> args(text);
    text.AppendFormat(L"-%s", args.Get(), 1);
    text.Format(L"<%s>", args.Get(), 1);
    EXPECT_EQ(text, L"<ab-ab>");

    text.Format(L"%d%%", nullptr, 0);
    EXPECT_EQ(text, L"%d%%");
}
