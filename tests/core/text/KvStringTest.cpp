#include "core/text/KvString.h"

#include "core/text/KvStringArray.h"
#include "tests/support/Testing.h"

namespace {

struct Case {
    KvString actual;
    const wchar_t* expected;
};

void ExpectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_EQ(c.actual.View(), c.expected);
}

/// The text after one of KvString's editing operations.
template <class Result, class... Parameters, class... Args>
KvString After(const wchar_t* text, Result (KvString::*edit)(Parameters...), Args... args) {
    KvString edited = text;
    (edited.*edit)(args...);
    return edited;
}

KvString Tokens(const KvString& text) {
    KvString tokens;
    for (int position = 0; position != -1;)
        tokens += KvString(L"[") + text.Tokenize(L",;", &position) + L"]";
    return tokens;
}

KvString Split(const wchar_t* text, const wchar_t* delimiter, bool trim) {
    KvStringArray pieces{text, L"stale", L"stale", L"stale", L"stale"};
    KvStringSplitter(pieces[0], delimiter, trim).Split(&pieces);
    return KvString(pieces.GetCount()) + L":" + pieces.Join(L"|");
}

}  // namespace

TEST(String, TakesTextInEveryEncoding) {
    ExpectAll({
        {KvString("caf\xE9"), L"café"},
        {After(L"old", &KvString::SetAnsi, "\x80 5"), L"€ 5"},
        {After(L"old", &KvString::SetUtf8, "\xE2\x82\xAC\xF0\x9F\x8E\xB5"), L"€🎵"},
        {After(L"old", &KvString::DecodeUtf8Units, L"\xC3\xA9"), L"é"},
        {After(L"old", &KvString::SetText, L"\xFEFFhi", true), L"hi"},
        {After(L"old", &KvString::SetText, L"\xFFFE\x6800\x6900", true), L"hi"},
        {After(L"old", &KvString::SetText, L"\xFEFFhi", false), L"\xFEFFhi"},
        {After(L"old", &KvString::SetString, L"new", 0), L""},
    });
}

TEST(String, MayBeAppendedToAndSetFromItself) {
    KvString text = L"ab";
    for (int i = 0; i < 10; ++i)
        text += text;
    text.AppendMany(nullptr, 0, text, 1, text.GetString() + 1, text.GetLength() - 1, L"!", 1);
    EXPECT_EQ(text.GetLength(), 4097);
    EXPECT_EQ(text.ReplaceAll(L"ab", nullptr, true), 2048);

    text = L"abcdef";
    text.SetString(text.GetString() + 2, 3);
    EXPECT_EQ(text, L"cde");
}

TEST(String, ExtractsAndTrimsWithinItsLimits) {
    const KvString text = L"abcdef";
    KvString trimmed = L"\x2003 a b\t\r\n";
    trimmed.Trim();
    KvString trimmedOfSet = L"xyaxy";
    trimmedOfSet.Trim(L"xy");
    ExpectAll({
        {text.Mid(-5, 2), L"ab"},
        {text.Mid(4, INT_MAX), L"ef"},
        {text.Mid(9, 2), L""},
        {text.Left(-1) + text.Left(2) + text.Right(INT_MIN) + text.Right(1), L"abf"},
        {After(L"abcdefg", &KvString::CropEnds, 2, 3), L"cd"},
        {After(L"abcdefg", &KvString::CropEnds, 4, INT_MAX), L""},
        {After(L"a-b--c", &KvString::Remove, L'-'), L"abc"},
        {trimmed, L"a b"},
        {trimmedOfSet, L"a"},
    });

    using namespace std::string_view_literals;
    const KvString withZero(L"ab\0cd"sv);
    EXPECT_TRUE(withZero.Left(4).View() == L"ab\0c"sv);
    EXPECT_TRUE(withZero.Right(4).View() == L"b\0cd"sv);
    EXPECT_TRUE(withZero.Mid(1, 3).View() == L"b"sv);
}

TEST(String, ComparesWithAndWithoutCase) {
    const KvString text = L"Ελλάδα";
    EXPECT_EQ(text.CompareNoCase(L"ΕΛΛΆΔΑ"), 0);
    EXPECT_GT(text.CompareNoCase(L"ΕΛ"), 0);
    EXPECT_LT(KvString(L"a").CompareNoCase(L"B"), 0);
    EXPECT_EQ(text.CompareLeft(L"ελ", false, 9), 0);
    EXPECT_NE(text.CompareLeft(L"ελ", true, 9), 0);
    EXPECT_EQ(text.CompareLeft(nullptr, true, 9), 9);
    EXPECT_TRUE(KvStringEqual(nullptr, L""));
}

TEST(String, ReplacesTheEarliestMatchAndNeverItsOwnOutput) {
    const wchar_t* const finds[] = {L"ab", L"a", L"x"};
    const wchar_t* const replacements[] = {L"1", L"2", nullptr};
    ExpectAll({
        {After(L"xabay", &KvString::ReplaceMultiple, finds, replacements, 3, true, false, nullptr, nullptr), L"12y"},
        {After(L"AB-A", &KvString::ReplaceMultiple, finds, nullptr, 2, false, true, L"<", L">"), L"<AB>-<A>"},
        {After(L"aaa", &KvString::ReplaceAll, L"a", L"aa", true), L"aaaaaa"},
        {After(L"aA", &KvString::ReplaceAll, L"", L"b", true), L"aA"},
        {After(L"aA", &KvString::ReplaceAll, L"a", L"b", false), L"bb"},
    });

    const ToolsOverride noTools(nullptr);
    EXPECT_EQ(After(L"aA", &KvString::ReplaceAll, L"a", L"b", false), L"bA");
}

TEST(String, FindsBlocksAndValues) {
    const auto block = [](bool includeDelimiters, bool allowNesting) {
        std::pair<int, int> span;
        KvString(L"f(a(b)c)d")
            .FindBlock(&span.first, &span.second, L"(", L")", 0, includeDelimiters, allowNesting, false);
        return span;
    };
    EXPECT_EQ(block(false, true), std::pair(2, 7));
    EXPECT_EQ(block(true, false), std::pair(1, 6));

    const KvString header = L"ICY-NAME:Radio\nicy-br:128";
    ExpectAll({
        {header.GetValueAfter(L"icy-name:", false), L"Radio"},
        {header.GetValueAfter(L"icy-br:", false), L""},
        {header.GetValueAfter(L"icy-br:", true), L"128"},
        {header.GetValueAfter(L"absent:", true), L""},
    });
}

TEST(String, OnlyTheLastTokenCanBeEmpty) {
    ExpectAll(
        {{Tokens(L",a,;b,"), L"[a][b]"}, {Tokens(L"a,,"), L"[a][]"}, {Tokens(L""), L"[]"}, {Tokens(L",,"), L"[]"}});
}

TEST(String, EscapesXmlByItsFlags) {
    const wchar_t* const text = L"<&>\"'\t\x01\x1F.";
    ExpectAll({
        {After(text, &KvString::EscapeXml, 0), L"&lt;&amp;&gt;\"'\t\x01\x1F."},
        {After(text, &KvString::EscapeXml, 26), L"&lt;&amp;&gt;&quot;'\t&#x1;&#x1f;."},
        {After(text, &KvString::EscapeXml, 62), L"&lt;&amp;&gt;&quot;&apos;\t&#x1;?."},
    });
}

TEST(String, DecodesUrlsAndKeepsWhatWasNotEscaped) {
    ExpectAll({
        {After(L"a%20b%zz%4", &KvString::UrlDecode), L"a b%zz%4"},
        {After(L"%2541", &KvString::UrlDecode), L"A"},
        {After(L"%C3%a9%F0%9F%8E%B5", &KvString::UrlDecode), L"é🎵"},
        {After(L"音楽 Ã©%C3%A9", &KvString::UrlDecode), L"音楽 Ã©é"},
        {After(L"caf%E9", &KvString::UrlDecode), L"café"},
    });
}

TEST(String, CountsCopies) {
    const auto next = [](const wchar_t* name) { return After(name, &KvString::IncrementCopyNumber); };
    ExpectAll({
        {next(L"Report"), L"Report (1)"},
        {next(L"Report (9999)"), L"Report (10000)"},
        {next(L"Report(7)"), L"Report(8)"},
        {next(L"Report (01)"), L"Report (01) (1)"},
        {next(L"Report (10000)"), L"Report (10000) (1)"},
        {next(L"Report ()"), L"Report () (1)"},
    });
}

TEST(StringArray, SplitsAndJoins) {
    ExpectAll({
        {Split(L" a , b,,c ", L",", true), L"4: a|b||c"},
        {Split(L"a, b,", L",", false), L"2:a| b"},
        {Split(L"<>a", L"<>", false), L"2:|a"},
        {Split(L" whole ", L",", true), L"1: whole "},
        {Split(L"", L",", true), L"0:"},
        {KvStringArray{L"a", L"b", L"c"}.Join(L", ", true), L"c, b, a"},
        {KvStringArray{L"", L"", L""}.Join(L";"), L";;"},
    });
}

TEST(StringArray, RemovesLaterDuplicatesWhateverItsLength) {
    for (const int repeats : {1, 10}) {
        KvStringArray array;
        for (int i = 0; i < repeats; ++i)
            array.Append(KvStringArray{L"A", L"b", L"a", L"B", L"c"});
        array.RemoveDuplicates();
        EXPECT_EQ(array.Join(nullptr), L"Abc");
        EXPECT_EQ(array.Find(L"B", false), 1);
        EXPECT_EQ(array.Find(L"B", true), -1);
    }
}

template <class A, class B>
constexpr bool kCanAdd = requires(A a, B b) {
    a + b;
};
template <class A, class B>
constexpr bool kCanOrder = requires(A a, B b) {
    a < b;
};

// What would silently work on the address does not compile.
static_assert(kCanAdd<KvString, const wchar_t*> && !kCanAdd<KvString, wchar_t> && !kCanAdd<KvString, int> &&
              !kCanAdd<wchar_t, KvString>);
static_assert(!kCanOrder<KvString, KvString> && !kCanOrder<KvString, const wchar_t*> &&
              !kCanOrder<const wchar_t*, KvString>);
