/*
 * Checks the conversion between day numbers and calendar dates, and the parsing of date text. A
 * date is a double that counts days from 30 December 1899, with the time of day as its fraction,
 * so 36526.25 is 1 January 2000, 06:00. The value 0 stands for no date, and a failed parse writes
 * it.
 */
#include "core/data/KvDate.h"

#include <chrono>
#include <cmath>

#include "core/text/KvFormat.h"
#include "tests/support/Testing.h"

namespace {

constexpr double kSecond = 1.0 / 86400;

KvString Describe(const KvDateParts& p) {
    return KvFormat(L"%s%4d-%2d-%2d %2d:%2d:%2d", p.valid ? L"" : L"invalid ", p.year, p.month, p.day, p.hour, p.minute,
                    p.second);
}

}  // namespace

TEST(Date, AgreesWithTheStandardCalendarOnEveryDayOf27Centuries) {
    using namespace std::chrono;
    constexpr sys_days kEpoch = 1899y / December / 30;
    int leapYears = 0;
    for (sys_days today = 0y / January / 1; today < sys_days(2700y / January / 1); today += days(1)) {
        const year_month_day date = today;
        // The quarter of a day must come out as 6 o'clock, before the epoch too. It also keeps the
        // epoch day itself off 0, which would count as no date.
        const KvDateParts parts = KvSplitDate(static_cast<double>((today - kEpoch).count()) + 0.25, true);
        ASSERT_TRUE(parts.valid && year(parts.year) / parts.month / parts.day == date && parts.hour == 6 &&
                    weekday(parts.dayOfWeek) == weekday(today))
            << Describe(parts);
        if (date.month() == February && date.day() == 29d) {
            // Both ends of the range count: on 29 February of year 0 the result is already 1.
            ASSERT_EQ(KvCountLeapYears(0, parts.year), ++leapYears);
        }
    }
    EXPECT_EQ(KvCountLeapYears(2001, 2003), 0);
    EXPECT_EQ(KvCountLeapYears(2024, 2000), 0);
    EXPECT_EQ(KvGetDayOfYear(2023, 13, 5), 5);
}

TEST(Date, RoundsToSecondsAndCarriesPastMidnight) {
    // 3722.6 seconds are 1 h, 2 min and 2.6 s, which rounds to 3 s. Without the time, 0.4 s before
    // midnight stays on the old day, but 0.005 s before it already counts as the next. Negative
    // values run on evenly: -1.25 is six hours before the start of 29 December.
    const struct {
        double value;
        bool withTime;
        const wchar_t* expected;
    } cases[] = {
        {0.5, true, L"1899-12-30 12:00:00"},
        {-1.25, true, L"1899-12-28 18:00:00"},
        {36526 + 3722.6 * kSecond, true, L"2000-01-01 01:02:03"},
        {36526 + 3722.4 * kSecond, true, L"2000-01-01 01:02:02"},
        {36526 - 0.6 * kSecond, true, L"1999-12-31 23:59:59"},
        {36526 - 0.4 * kSecond, true, L"2000-01-01 00:00:00"},
        {36526 - 0.4 * kSecond, false, L"1999-12-31 00:00:00"},
        {36526 - 0.005 * kSecond, false, L"2000-01-01 00:00:00"},
        {11395567, true, L"33099-12-31 00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(KvSplitDate(c.value, c.withTime)), c.expected);
}

TEST(Date, ValuesThatAreNoDateGiveInvalidPartsAndNoYear) {
    for (const double value : {0.0, 11395568.5, -693960.5, 1e300, -1e300, double{INFINITY}, double{NAN}}) {
        EXPECT_EQ(Describe(KvSplitDate(value, true)), L"invalid 0000-00-00 00:00:00") << value;
        EXPECT_EQ(KvGetDateYearText(value), L"");
    }
    EXPECT_EQ(KvGetDateNumberText(0), L"");
    EXPECT_EQ(KvGetDateNumberText(36526.25), L"36526.25");
    EXPECT_EQ(KvGetDateYearText(36526.25), L"2000");
}

TEST(Date, ParsesThroughTheToolsModule) {
    // An expected 0 means that parsing fails. February 2000 starts at 36526 + 31 = 36557. 03:00 at
    // +09:00 is 18:00 UTC on the day before, hence 36525.75.
    const struct {
        const wchar_t* text;
        double expected;
    } cases[] = {
        {L" 2000 ", 36526},
        {L"2000-02", 36557},
        {L"2000-02-29", 36585},
        {L"20000229T0600", 36585.25},
        {L"2000-01-01 12:00:00.5Z", 36526.5},
        {L"2000-01-01T03:00+09:00", 36525.75},
        {L"Sat, 01 Jan 2000 18:00:00 GMT", 36526.75},
        {L"Saturday, 01-Jan-00 18:00:00 GMT", 36526.75},
        {L"Sat Jan  1 18:00:00 2000", 36526.75},
        {L"2001-02-29", 0},
        {L"2000-01-01T25:00", 0},
        {L"2000 or so", 0},
        {L"unknown", 0},
        {L"", 0},
        {nullptr, 0},
    };
    double date = 1;
    for (const auto& c : cases) {
        EXPECT_EQ(KvParseDate(date, c.text), c.expected != 0) << c.text;
        EXPECT_EQ(date, c.expected) << c.text;
    }

    const ToolsOverride noTools(nullptr);
    EXPECT_FALSE(KvParseDate(date, L"2000"));
}
