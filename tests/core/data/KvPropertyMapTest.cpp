/*
 * Checks the map of text properties: lookup, number conversion, comparison and its two stored
 * forms. Numbers become text when set and are converted back when read. The length-prefixed form
 * can hold several maps in one string, each load continuing where the last one stopped, while the
 * XML form holds one map under a named root with a version.
 */
#include "core/data/KvPropertyMap.h"

#include <bit>
#include <utility>

#include "tests/support/Testing.h"

namespace {

KvPropertyMap MapOf(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> pairs) {
    KvPropertyMap map;
    for (const auto& [key, value] : pairs)
        map.Set(key, value);
    return map;
}

KvString Listed(const KvPropertyMap& map) {
    return map.Dump(L"[", L"]");
}

}  // namespace

TEST(PropertyMap, KeysIgnoreCaseAndEmptyValuesRemoveOnlyWhenAsked) {
    KvPropertyMap map = MapOf({{L"Name", L"a"}, {L"NAME", L"b"}});
    EXPECT_EQ(Listed(map), L"[Name: b]");

    // With false an empty value is stored and hides the default; with true it removes the key, so
    // the default shows again.
    map.Set(L"name", L"", false);
    EXPECT_EQ(map.Get(L"name", L"default"), L"");
    map.Set(L"name", L"", true);
    EXPECT_FALSE(map.Exists(L"name"));
    EXPECT_EQ(map.Get(L"name", L"default"), L"default");
    EXPECT_EQ(map.Get(L"name"), L"");
}

TEST(PropertyMap, NumbersAreHeldAsText) {
    KvPropertyMap map = MapOf({{L"prefixed", L"0x1f"}, {L"word", L"many"}});
    map.SetInt(L"int", -7);
    map.SetDouble(L"double", 0.125);
    map.SetPointer(L"pointer", &map);

    EXPECT_EQ(map.Get(L"double"), L"0.125");
    EXPECT_EQ(map.GetInt(L"int", 1), -7);
    // The default answers only for absent keys: a value that is no number reads as 0.
    EXPECT_EQ(map.GetInt(L"word", 1), 0);
    EXPECT_EQ(map.GetPointer(L"pointer", nullptr), &map);
    EXPECT_EQ(std::bit_cast<intptr_t>(map.GetPointer(L"prefixed", nullptr)), 0x1f);
    EXPECT_EQ(map.GetInt(L"absent", 3), 3);
    EXPECT_EQ(map.GetDouble(L"absent", -2.5), -2.5);
    EXPECT_EQ(map.GetPointer(L"absent", &map), &map);
}

TEST(PropertyMap, CopiesAreIndependentAndEqualityGoesBothWays) {
    KvPropertyMap map = MapOf({{L"a", L"x"}});
    const KvPropertyMap copy = map;
    map.Copy(map);
    EXPECT_TRUE(map.IsEqual(MapOf({{L"A", L"x"}})));
    EXPECT_FALSE(map.IsEqual(MapOf({{L"a", L"X"}})));
    map.Copy({});
    EXPECT_FALSE(map.IsEqual(copy));
    EXPECT_EQ(Listed(copy), L"[a: x]");

    EXPECT_TRUE(MapOf({{L"a", L""}}).IsEqual(MapOf({{L"b", L""}})));
    // Seen from the first map nothing differs, since its empty "a" equals an absent key. Only a
    // comparison from the second map finds "x".
    EXPECT_FALSE(MapOf({{L"a", L""}}).IsEqual(MapOf({{L"b", L"x"}})));
}

TEST(PropertyMap, SavedMapsFollowEachOtherInOneText) {
    const KvPropertyMap awkward = MapOf({{L"(3:", L")(é"}, {L"", L""}});
    KvString text;
    // False writes a count of 0 and no pairs, though the map has two. Each field is a length and
    // its text, so "(1:1)" is the count 1 and "(4:Rate)" a key of four characters. The lengths let
    // keys contain the brackets themselves.
    awkward.Save(text, false);
    MapOf({{L"Rate", L"44100"}}).Save(text, true);
    EXPECT_EQ(text, L"(1:0)(1:1)(4:Rate)(5:44100)");
    awkward.Save(text, true);

    KvPropertyMap map = awkward;
    int position = 0;
    for (const KvString& expected : {KvString(), KvString(L"[Rate: 44100]"), Listed(awkward)}) {
        map.Load(text, position);
        EXPECT_EQ(Listed(map), expected);
    }
    EXPECT_EQ(position, text.GetLength());
}

TEST(PropertyMap, LoadingStopsWhereTheTextEndsWhateverTheCountSays) {
    KvPropertyMap map;
    // The count of 2147483647 pairs must not drive the loop to its end: reading stops after the
    // one real pair, at the end or at text that is no field.
    for (const wchar_t* text : {L"(10:2147483647)(1:a)(1:b)", L"(10:2147483647)(1:a)(1:b)junk"}) {
        map.Load(text);
        EXPECT_EQ(Listed(map), L"[a: b]");
    }
}

TEST(PropertyMap, WritesOneXmlItemToALineAndReadsThemBack) {
    EXPECT_EQ(MapOf({{L"k", L"0.5"}}).ToXml(L"r", true, 1),
              L"<r version=\"1.0\">\r\n<Item Name=\"k\">0.5</Item>\r\n</r>");
    EXPECT_EQ(MapOf({{L"k", L""}}).ToXml(L"r", true, 2.5), L"<r version=\"2.5\">\r\n<Item Name=\"k\"/>\r\n</r>");
    EXPECT_EQ(KvPropertyMap().ToXml(L"r", false, 1), L"<r version=\"1.0\">\r\n</r>");
    EXPECT_EQ(KvPropertyMap().ToXml(L"r", true, 1), L"");

    const KvPropertyMap map = MapOf({{L"<\"'&>", L" <&amp;>\t\r\n"}, {L"é", L""}, {L"blank", L" "}, {L"z", L"😀"}});
    KvPropertyMap read;
    EXPECT_TRUE(read.FromXml(map.ToXml(L"r", false, 1), L"R", 1));
    EXPECT_TRUE(read.IsEqual(map)) << Listed(read);
}

TEST(PropertyMap, ReadsOnlyTheItemsOfTheRightRootAndVersion) {
    const struct {
        // A comma passes as the decimal point of the version. Items without a name share the key
        // "", so "b" replaces "a", and the nested item is not read. A refused document still
        // empties the map.
        const wchar_t* xml;
        bool accepted;
        const wchar_t* pairs;
    } cases[] = {
        {L"", true, L""},
        {L"<r version='1,0'><Item>a</Item><x><Item Name='deep'/></x><item>b</item></r>", true, L"[: b]"},
        {L"<r version='2.0'><Item Name='k'/></r>", false, L""},
        {L"<other version='1.0'><Item Name='k'/></other>", false, L""},
    };
    for (const auto& c : cases) {
        KvPropertyMap map = MapOf({{L"old", L"1"}});
        EXPECT_EQ(map.FromXml(c.xml, L"r", 1), c.accepted) << c.xml;
        EXPECT_EQ(Listed(map), c.pairs);
    }
}
