// Reads a year alone, ISO 8601 dates and times, and the three forms of HTTP dates. A time with a zone becomes UTC.
#include <algorithm>
#include <chrono>
#include <climits>
#include <string_view>

#include "standins/tools/Services.h"

namespace tools {
namespace {

using namespace std::chrono;

constexpr std::wstring_view kDigits = L"0123456789";

/// A reading that fails spoils the result, so a form can be read through without checking each step.
class DateText {
public:
    explicit DateText(std::wstring_view text) : rest_(text) {}

    bool AtEnd() const { return rest_.empty(); }
    bool IsUnderstood() const { return !failed_ && AtEnd(); }
    bool AtDigit() const { return !AtEnd() && kDigits.find(rest_.front()) != std::wstring_view::npos; }

    bool Accept(std::wstring_view expected) {
        const bool found = rest_.starts_with(expected);
        rest_.remove_prefix(found ? expected.size() : 0);
        return found;
    }

    void SkipAll(std::wstring_view units) {
        rest_.remove_prefix(std::min(rest_.find_first_not_of(units), rest_.size()));
    }
    void SkipWord() { rest_.remove_prefix(std::min(rest_.find(L' '), rest_.size())); }

    int ReadNumber(int minDigits, int maxDigits, int maxValue = INT_MAX) {
        int value = 0;
        int digits = 0;
        for (; digits < maxDigits && AtDigit(); ++digits, rest_.remove_prefix(1))
            value = value * 10 + (rest_.front() - L'0');
        failed_ |= digits < minDigits || value > maxValue;
        return value;
    }

    month ReadMonthName() {
        constexpr std::wstring_view kNames[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                                L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
        const auto* found = std::ranges::find_if(kNames, [&](std::wstring_view name) { return Accept(name); });
        return month(static_cast<unsigned>(found - kNames + 1));
    }

    /// The hours, then the minutes and the seconds if they are there, with or without colons.
    seconds ReadTime() {
        seconds time = hours(ReadNumber(2, 2, 24));
        if (Accept(L":") || AtDigit())
            time += minutes(ReadNumber(2, 2, 59));
        if (Accept(L":") || AtDigit())
            time += seconds(ReadNumber(2, 2, 60));
        if (Accept(L"."))
            SkipAll(kDigits);
        return time;
    }

    /// How far the zone is ahead of UTC.
    seconds ReadZone() {
        SkipAll(L" ");
        if (Accept(L"Z") || Accept(L"GMT") || Accept(L"UTC"))
            return {};
        if (Accept(L"+"))
            return ReadTime();
        return Accept(L"-") ? -ReadTime() : seconds();
    }

private:
    std::wstring_view rest_;
    bool failed_ = false;
};

struct Moment {
    year_month_day date;
    seconds time;
};

/// "2001", "2001-02", "2001-02-03", "20010203", "2001-02-03T04:05:06+01:00".
Moment ReadIsoDate(DateText& text) {
    const auto readNextOrFirst = [&] { return text.Accept(L"-") || text.AtDigit() ? text.ReadNumber(2, 2) : 1; };
    const year_month_day date{year(text.ReadNumber(4, 4)), month(readNextOrFirst()), day(readNextOrFirst())};
    if (!text.Accept(L"T") && !text.Accept(L" "))
        return {date, {}};
    const seconds time = text.ReadTime();
    return {date, time - text.ReadZone()};
}

/// "06 Nov 1994 08:49:37 GMT" or "06-Nov-94 08:49:37 GMT".
Moment ReadDayFirstDate(DateText& text) {
    constexpr int kFirstShortYear = 1970;
    const day dayOfMonth(text.ReadNumber(1, 2));
    text.SkipAll(L" -");
    const month monthOfYear = text.ReadMonthName();
    text.SkipAll(L" -");
    int number = text.ReadNumber(2, 4);
    if (number < 100)
        number += number + 1900 < kFirstShortYear ? 2000 : 1900;
    text.SkipAll(L" ");
    const seconds time = text.ReadTime();
    return {year(number) / monthOfYear / dayOfMonth, time - text.ReadZone()};
}

/// "Nov  6 08:49:37 1994".
Moment ReadMonthFirstDate(DateText& text) {
    const month monthOfYear = text.ReadMonthName();
    text.SkipAll(L" ");
    const day dayOfMonth(text.ReadNumber(1, 2));
    text.SkipAll(L" ");
    const seconds time = text.ReadTime();
    text.SkipAll(L" ");
    return {year(text.ReadNumber(4, 4)) / monthOfYear / dayOfMonth, time};
}

Moment ReadHttpDate(DateText& text) {
    text.SkipWord();  // The weekday.
    text.SkipAll(L" ");
    return text.AtDigit() ? ReadDayFirstDate(text) : ReadMonthFirstDate(text);
}

class IsoAndHttpDateParser final : public IKvDateParser {
public:
    double ParseDate(const wchar_t* given, int) override {
        constexpr sys_days kEpoch = 1899y / December / 30;
        KvString trimmed = given;
        trimmed.Trim();
        DateText text(trimmed.View());
        const auto [date, time] = text.AtDigit() ? ReadIsoDate(text) : ReadHttpDate(text);
        if (!text.IsUnderstood() || !date.ok() || date.year() == 0y)
            return 0;
        return duration<double, days::period>(sys_days(date) - kEpoch + time).count();
    }
};

}  // namespace

IKvDateParser& DateParser() {
    static IsoAndHttpDateParser parser;
    return parser;
}

}  // namespace tools
