/*
 * Feeds mutated text to the class library's parsers for XML, file names, counted tokens, numbers
 * and dates. TextTarget wraps each check so that it gets the raw bytes as a terminated string. The
 * checks expect no particular result from damaged text; they require that what was parsed survives
 * being written and parsed again, and that numbers stay in range. Calls whose results are dropped
 * are there to bring out crashes and hangs.
 */
#include <cmath>

#include "core/data/KvDate.h"
#include "core/data/KvPropertyMap.h"
#include "core/data/KvXmlDoc.h"
#include "core/files/KvFilename.h"
#include "core/text/KvFormat.h"
#include "core/text/KvNumbers.h"
#include "core/text/KvTextConversion.h"
#include "tests/fuzz/Targets.h"

namespace {

/// `check` gets the input as a text that ends at its first terminator.
Target TextTarget(const char* name, std::initializer_list<const wchar_t*> seeds, void (*check)(const KvString&)) {
    Target target{name, sizeof(wchar_t), {}, [=](const Bytes& input, Random&) {
                      // The division rounds down, so 7 bytes give 3 units and the odd byte is
                      // dropped. The copy also supplies a terminator, which the input may lack.
                      const std::wstring text(reinterpret_cast<const wchar_t*>(input.data()), input.size() / 2);
                      check(text.c_str());
                  }};
    for (const wchar_t* seed : seeds)
        target.seeds.push_back(ToUtf16(seed));
    return target;
}

void CheckXml(const KvString& text) {
    constexpr int kMaxVisits = 20;
    KvPropertyMap().FromXml(text, L"r", 1);

    for (const wchar_t* path : {L"//*", L"/r/Item[2]", L"//Item[@Name]", L"*[b]"}) {
        // Each path gets a new document, because the loop below edits it.
        KvXmlDoc document(text);
        // Asked before the edits, which could change the answer.
        const bool wasWellFormed = document.IsWellFormed();
        for (int visits = 0; visits < kMaxVisits && document.FindElem(path); ++visits) {
            document.GetElemData();
            document.GetElemAttrib(L"Name");
            document.SetAttrib(document.GetCurrentElem(), L"Name", L"<\"&>");
        }
        document.IntoElem();
        // AddElem is tried on malformed text too, but only a document that was well-formed at the
        // start has to give the text back.
        if (document.GetCurrentElem() == 0 && document.AddElem(L"Added", L"a<b") && wasWellFormed)
            Require(document.GetElemData() == L"a<b", "an added element does not read back");
    }
}

void CheckFileName(const KvString& text) {
    const KvFilename name(text);
    name.GetPath();
    name.GetName();
    name.GetFileType();
    KvGetSystemFilename(name.GetText());

    // A bare path has no wrapping, and may itself look like a name with items.
    if (!name.GetItems().IsEmpty()) {
        const KvFilename again(name.ToXMLFN());
        Require(again.GetText() == name.GetText() && again.GetItems().IsEqual(name.GetItems()),
                "a file name does not survive its XMLFN text");
    }
}

void CheckCountedTokens(const KvString& text) {
    KvPropertyMap loaded;
    loaded.Load(text);
    KvString saved;
    loaded.Save(saved, true);
    KvPropertyMap again;
    again.Load(saved);
    // Compares the two loaded maps and not the texts, because damaged text need not come back as
    // it was.
    Require(again.IsEqual(loaded), "a property map does not survive its saved text");
}

void CheckNumbers(const KvString& text) {
    Require(KvString(text.ToInt64()).ToInt64() == text.ToInt64(), "an integer does not survive its text");
    KvHexToInt(text);

    int consumed = 0;
    const double value = KvStringToDouble(text, &consumed);
    Require(!std::isnan(value) && consumed <= text.GetLength(), "a fraction was misread");
    const double again = KvStringToDouble(KvString(value, -1, false, 0));
    // Infinity is let through first: the difference of two equal infinities is not a number, and
    // the comparison would fail.
    Require(std::isinf(value) || std::fabs(again - value) < 1e-15, "a fraction does not survive its text");

    double date = 0;
    KvParseDate(date, text);
    // The fraction is tried as a date as well. The seed 39948.999999 lies 0.09 seconds before
    // midnight, where rounding up must not end in an hour of 24.
    for (const double days : {value, date})
        Require(KvSplitDate(days, true).hour < 24, "a time lies outside its day");

    // The input is the format itself, so a mutated specifier can meet an argument of another type.
    KvFormat(text, value, text, 7);
    KvString decoded;
    decoded.DecodeUtf8Units(text);
    decoded.UrlDecode();
}

}  // namespace

std::vector<Target> MakeTextTargets() {
    return {
        TextTarget(
            "xml",
            {LR"(<r version="1.0"><Item Name='a &amp; b'>1 &lt; 2&#65;&#x1F600;</Item><Item Name=b/><c><b/></c></r>)",
             LR"(<?xml a?><!DOCTYPE r [<!ELEMENT r><!-- c -->]><r> x <![CDATA[<y>]]><!--c--><a z></a></r>)"},
            CheckXml),
        TextTarget(
            "names",
            {LR"(<XMLFN version="1.0"><Item Name="Filename">C:\a &amp; b.flac</Item><Item Name="FileType">ogg</Item></XMLFN>)",
             LR"(C:\Music\a.flac;3)", LR"(\\server\share\.a.FLAC)", L"file://localhost/C:/a%C3%A9.flac",
             L"http://host/dir/a.flac?x=1", LR"((Install Drive):\a.flac;)", L"/dev/sda1/a.b"},
            CheckFileName),
        TextTarget("tokens", {L"(1:2)(4:Rate)(5:44100)(1:k)(3:a:))", L"(10:2147483647)(0:)(0:)"}, CheckCountedTokens),
        TextTarget("numbers",
                   {L" -7.03 dB", L"+1,5e-3e1", L"9223372036854775807", L"39948.999999", L"2009-05-15T23:59:59+02:00",
                    L"Fri, 15 May 2009 12:00:00 GMT", L"% 5.2f %3s %I64d %c%C3%A9"},
                   CheckNumbers),
    };
}
