/*
 * Checks the XML document class: its parser, its path search and its editing. The document has one
 * current element, which FindElem moves and the other calls work on. "/" goes to the root, "//"
 * goes on in document order, and IntoElem steps inside so that AddElem adds a child. A fault does
 * not stop the elements from being recorded, so broken markup can still be searched and edited.
 */
#include "core/data/KvXmlDoc.h"

#include <random>

#include "tests/support/Testing.h"

namespace {

KvString Repeated(const wchar_t* piece, int count) {
    KvString text;
    while (count-- > 0)
        text += piece;
    return text;
}

KvXmlDoc AtRoot(const wchar_t* text) {
    KvXmlDoc document(text);
    EXPECT_TRUE(document.FindElem(nullptr)) << text;
    return document;
}

/// The "id" and the text of every element, in document order.
KvString ListElements(KvXmlDoc document) {
    KvString list;
    for (bool found = document.FindElem(L"/"); found; found = document.FindElem(L"//"))
        list += document.GetElemAttrib(L"id") + L"=" + document.GetElemData() + L" ";
    return list;
}

}  // namespace

TEST(XmlDoc, AcceptsEveryKindOfNode) {
    for (const wchar_t* text : {
             L"<A>x</a >",
             L"<?xml version='1.0'?><!DOCTYPE a [<!ENTITY e 'v'><!-- > <b> -->]>\r\n<a/>",
             L"<a x='\">' y=\"'/>\"><!--><![CDATA[</a>]]><?p <b> ?><é:_/></a>",
         }) {
        const KvXmlDoc document(text);
        EXPECT_TRUE(document.IsWellFormed()) << text;
        EXPECT_EQ(document.GetError(), L"");
    }
}

TEST(XmlDoc, ReportsTheFirstFault) {
    // One message is kept even if a text has several faults: "<a></b></c></a>" names 'b' only. The
    // ENTITY case is refused with an empty message, so an empty GetError does not prove a
    // well-formed document. The last two texts have overlong tags, one with 1020 blanks in an end
    // tag and one with 8 x 2^19 = 4,194,304 in a start tag.
    const struct {
        KvString text;
        const wchar_t* error;
    } cases[] = {
        {L"", L"Empty document"},
        {L"hello<", L"No root element"},
        {L"<a/><b/>", L"Root element has sibling"},
        {L"<a><b></a>", L"End tag 'a' at offset 7 does not match start tag 'b' at offset 3"},
        {L"<a></b></c></a>", L"No start tag for end tag 'b' at offset 3"},
        {L"<a>", L"Element 'a' at offset 0 not ended"},
        {L"<a>x<1</a>", L"Incorrect tag name character at offset 4"},
        {L"<a><!-x></a>", L"Incorrect comment tag at offset 3"},
        {L"<a><![x></a>", L"Incorrect tag at offset 3"},
        {L"<!DOCTYPE a [<!X>]><a/>", L"Incorrect ! tag at offset 0"},
        {L"<!ENTITY e><a/>", L""},
        {L"<a><!-- c</a>", L"Comment at offset 3 unterminated"},
        {L"<a><b x='></a>", L"Element tag at offset 3 unterminated"},
        {L"<a></a", L"Element end tag at offset 3 unterminated"},
        {L"<a><![CDATA[]]", L"CDATA Section at offset 3 unterminated"},
        {L"<a/><?p>", L"Processing instruction at offset 4 unterminated"},
        {L"<a/><!DOCTYPE [<!ENTITY>", L"Doctype at offset 4 unterminated"},
        {L"<a/><", L"tag at offset 4 unterminated"},
        {KvString(L"<a></a") + Repeated(L" ", 1020) + L">", L"Incorrect tag at offset 3"},
        {KvString(L"<a><b") + Repeated(L"        ", 1 << 19) + L"/></a>", L"Incorrect tag at offset 3"},
    };
    for (const auto& c : cases) {
        const KvXmlDoc document(c.text);
        EXPECT_FALSE(document.IsWellFormed()) << c.text.Left(40);
        EXPECT_EQ(document.GetError(), c.error) << c.text.Left(40);
    }

    // The constructor has parsed the empty text once, so SetDoc adds a second message to the
    // first.
    KvXmlDoc parsedTwice;
    EXPECT_FALSE(parsedTwice.SetDoc());
    EXPECT_EQ(parsedTwice.GetError(), L"Empty document, Empty document");
}

TEST(XmlDoc, WhatStoodInAnUnendedElementBecomesItsSiblings) {
    // Neither a nor b is ended, so r gets the children a, b and c, and c is the third. Only c,
    // which is ended, keeps its child d.
    KvXmlDoc document(L"<r><a id='1'>x<b id='2'><c id='3'><d id='4'/></c></r>");
    EXPECT_EQ(ListElements(document), L"= 1= 2= 3= 4= ");
    EXPECT_TRUE(document.FindElem(L"/r/*[3]/d"));
    EXPECT_FALSE(document.FindElem(L"/r/a/*"));
}

TEST(XmlDoc, DecodesTextAndAttributes) {
    // Text is decoded once, so "&amp;lt;" gives "&lt;" and not "<". References to 0, above
    // 0x10FFFF, with too many digits or with a capital name stay as written. 65536 needs a
    // surrogate pair in UTF-16. CDATA is taken raw, blank pieces beside it are dropped, and an
    // element with child elements has no data.
    const struct {
        const wchar_t* text;
        const wchar_t* data;
    } cases[] = {
        {L"<a> 1 &lt; 2 &amp;lt;&#65;&#x42;&#x0x43;&gt;&apos;&quot; </a>", L" 1 < 2 &lt;ABC>'\" "},
        {L"<a>&#x1F600;&#65536;</a>", L"😀\U00010000"},
        {L"<a>&#0;&#x110000;&#00000065;&LT;&#</a>", L"&#0;&#x110000;&#00000065;&LT;&#"},
        {L"<a> x <!--c--> <![CDATA[<y>&lt;]]><![C]]> </a>", L" x <y>&lt;"},
        {L"<a>x<b/></a>", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AtRoot(c.text).GetElemData(), c.data);
    EXPECT_EQ(KvXmlDoc::UnescapeText(L"a&amp;", 5), L"a&amp");

    // The value of x contains y="1", which must not be taken for the attribute y. An attribute
    // without a value, like z, gives its own name. The w stands in the text, not in the tag.
    const KvXmlDoc document = AtRoot(L"<a x='y=\"1\"' Y = \"2&amp;\" z u=x>w='1'</a>");
    for (const auto& [name, value] :
         {std::pair{L"x", L"y=\"1\""}, {L"y", L"2&"}, {L"z", L"z"}, {L"u", L"x"}, {L"w", L""}, {L"a", L""}})
        EXPECT_EQ(document.GetElemAttrib(name), value) << name;
}

TEST(XmlDoc, FindsElementsByPathAndStaysPutOnFailure) {
    KvXmlDoc start(
        L"<r id='r'><i id='1'><k id='k1'/></i><o id='o'/><item id='long'/><i id='2' n=''/><i id='3'><k "
        L"id='k3'/></i></r>");
    ASSERT_TRUE(start.FindElem(L"/r/i"));
    // Relative paths look only at later siblings, so "i[3]" fails with just two more i after the
    // first. "i/k" takes the next i, number 2, and does not go on to number 3 when it finds no k
    // there; "i[k]/k" makes the child a condition and so reaches k3.
    const struct {
        const wchar_t* path;
        const wchar_t* id;
    } cases[] = {
        {L"", L"o"},        {L"I", L"2"},      {L"/r/i[3]", L"3"},  {L"/r/*[2]", L"o"}, {L"*[@n='x']", L"2"},
        {L"i[k]/k", L"k3"}, {L"//k", L"k1"},   {L"//o", L"o"},      {L"/", L"r"},       {L"k", nullptr},
        {L"i[3]", nullptr}, {L"i/k", nullptr}, {L"//i/k", nullptr}, {L"/i", nullptr},   {L"i[", nullptr},
    };
    for (const auto& c : cases) {
        KvXmlDoc document = start;
        EXPECT_EQ(document.FindElem(c.path), c.id != nullptr) << c.path;
        EXPECT_EQ(document.GetElemAttrib(L"id"), c.id ? c.id : L"1") << c.path;
    }
}

TEST(XmlDoc, AddsElementsOnLinesOfTheirOwn) {
    // An element written as one empty tag is split into two, and an unended one gets its end tag.
    // The line end before the end tag in the last text is used as it is, so no second one is put
    // in front of A.
    const struct {
        const wchar_t* before;
        const wchar_t* after;
    } cases[] = {
        {L"", L"<A>&lt;</A>\r\n<B/>\r\n"},
        {L"<p x='1'/>", L"<p x='1'>\r\n<A>&lt;</A>\r\n<B/>\r\n</p>"},
        {L"<p>", L"<p>\r\n<A>&lt;</A>\r\n<B/>\r\n</p>"},
        {L"<p></p>", L"<p>\r\n<A>&lt;</A>\r\n<B/>\r\n</p>"},
        {L"<p><c/>\n</p>", L"<p><c/>\n<A>&lt;</A>\r\n<B/>\r\n</p>"},
    };
    for (const auto& c : cases) {
        KvXmlDoc document(c.before);
        document.FindElem(L"p");
        document.IntoElem();
        EXPECT_TRUE(document.AddElem(L"A", L"<") && document.AddElem(L"B", nullptr));
        EXPECT_EQ(document.GetText(), c.after);
    }
    EXPECT_FALSE(KvXmlDoc().AddElem(Repeated(L"n", 1021), L"text"));
}

TEST(XmlDoc, SetsAnAttributeWhateverFormItHad) {
    // The name keeps its old spelling and a neighbour such as y stays; the value is rewritten in
    // double quotes, with the apostrophe escaped.
    const struct {
        const wchar_t* before;
        const wchar_t* after;
    } cases[] = {
        {L"<a/>", L"<a x=\"&apos;\"/>"},
        {L"<a X='a longer value' y></a>", L"<a X=\"&apos;\" y></a>"},
        {L"<a x=1/>", L"<a x=\"&apos;\"/>"},
        {L"<a x y/>", L"<a x=\"&apos;\" y/>"},
    };
    for (const auto& c : cases) {
        KvXmlDoc document = AtRoot(c.before);
        EXPECT_TRUE(document.SetAttrib(document.GetCurrentElem(), L"x", L"'"));
        EXPECT_EQ(document.GetText(), c.after);
    }
}

TEST(XmlDoc, EditsKeepTheRecordsInStepWithTheText) {
    std::mt19937 random(1);
    KvXmlDoc document(L"<r><a id='a'>text</a><b/><c></c></r>");
    for (int edit = 0; edit < 200; ++edit) {
        document.FindElem(L"/");
        // At most one element per edit joins the four at the start, so up to edit + 3 steps from
        // the root can reach each of them.
        for (auto steps = random() % (edit + 4); steps > 0; --steps)
            document.FindElem(L"//");
        if (random() % 2)
            document.IntoElem();
        const KvString value(static_cast<int>(random() % 1000));
        // IntoElem can leave no current element, and SetAttrib below needs one, so an element must
        // be added then.
        if (!document.GetCurrentElem() || random() % 2)
            document.AddElem(L"e", random() % 2 ? value : KvString());
        document.SetAttrib(document.GetCurrentElem(), L"id", value);
        // A fresh parse of the edited text is the yardstick: records whose offsets were not
        // shifted after an insertion would list other ids or texts.
        ASSERT_EQ(ListElements(document), ListElements(KvXmlDoc(document.GetText()))) << document.GetText();
    }
}

TEST(XmlDoc, SurvivesRandomMarkup) {
    const wchar_t* const pieces[] = {L"<a", L"<b ", L"</a>", L"</b>", L">",   L"/>", L"<",   L"id=", L"'", L"\"",
                                     L"&#", L";",   L"<!D",  L"<![C", L"]]>", L"<?", L"<!-", L"->",  L" "};
    std::mt19937 random(2);
    for (int round = 0; round < 5000; ++round) {
        KvString text;
        for (int i = 0; i < 12; ++i)
            text += pieces[random() % std::size(pieces)];
        KvXmlDoc document(text);
        document.FindElem(nullptr);
        document.SetAttrib(document.GetCurrentElem(), L"id", L"1");
        document.IntoElem();
        document.AddElem(L"e", L"added");
        ASSERT_EQ(document.GetElemData(), L"added") << text;
        ListElements(document);
    }
}

// Recursion would exhaust the stack here, and a walk of the open tags for each end tag would outlast the time limit.
TEST(XmlDoc, DepthCostsNeitherStackNorTime) {
    constexpr int kDepth = 150'000;
    const KvString opened = Repeated(L"<a>", kDepth) + L"<b>deep</b>";
    // The second text has end tags that match nothing; looking through all open tags for each
    // would take 150,000 x 150,000 = 22.5 billion steps.
    for (const KvString& text : {opened + Repeated(L"</a>", kDepth), opened + Repeated(L"</x>", kDepth)}) {
        KvXmlDoc document(text);
        EXPECT_TRUE(document.FindElem(L"//b"));
        EXPECT_EQ(document.GetElemData(), L"deep");
    }
}
