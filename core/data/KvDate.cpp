#include "core/data/KvDate.h"

#include <cmath>

#include "core/module/KvSharedTools.h"

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerDay = 86400;
constexpr int kDaysPerWeek = 7;
constexpr int kDaysInCommonYear = 365;
constexpr int kFebruary = 2;
constexpr int kDecember = 12;
constexpr int kDaysBeforeMonth[kDecember] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

/// The calendar repeats itself, weekdays included, after this long.
constexpr int kYearsPerCycle = 400;
constexpr int kDaysPerCycle = 146097;

constexpr int kFirstValue = -693959;  // 0000-01-01
constexpr int kEndValue = 11395568;   // 33100-01-01

/// A hundredth of a second, so that a midnight which arithmetic has left just short still starts its day.
constexpr double kAllowance = 0.01 / kSecondsPerDay;

int64_t FloorDivide(int64_t value, int divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

int FloorModulo(int64_t value, int divisor) {
    return static_cast<int>(value - FloorDivide(value, divisor) * divisor);
}

int64_t CountLeapYearsUpTo(int64_t year) {
    return FloorDivide(year, 4) - FloorDivide(year, 100) + FloorDivide(year, kYearsPerCycle);
}

/// By way of whole milliseconds; the result may be a full day.
int RoundToSeconds(double fractionOfDay) {
    const auto milliseconds = static_cast<int>(std::lround(fractionOfDay * kSecondsPerDay * 1000));
    return (milliseconds + 500) / 1000;
}

KvDateParts SplitDays(int daysSinceYearZero) {
    int year = daysSinceYearZero / kDaysPerCycle * kYearsPerCycle;
    int dayOfYear = daysSinceYearZero % kDaysPerCycle + 1;
    while (dayOfYear > KvGetDaysInYear(year))
        dayOfYear -= KvGetDaysInYear(year++);

    int month = kDecember;
    while (KvGetDayOfYear(year, month, 1) > dayOfYear)
        --month;
    const int day = dayOfYear - KvGetDayOfYear(year, month, 0);

    return {.valid = true,
            .year = static_cast<uint16_t>(year),
            .month = static_cast<uint16_t>(month),
            .dayOfWeek = static_cast<uint16_t>(KvGetDayOfWeek(year, month, day) - 1),
            .day = static_cast<uint16_t>(day)};
}

}  // namespace

KvDateParts KvSplitDate(double value, bool withTime) {
    if (value == 0 || !std::isfinite(value))
        return {};

    double day = std::floor(value + kAllowance);
    int seconds = withTime && value > day ? RoundToSeconds(value - day) : 0;
    if (seconds == kSecondsPerDay) {
        seconds = 0;
        ++day;
    }
    if (day < kFirstValue || day >= kEndValue)
        return {};

    KvDateParts parts = SplitDays(static_cast<int>(day) - kFirstValue);
    parts.hour = static_cast<uint16_t>(seconds / kSecondsPerHour);
    parts.minute = static_cast<uint16_t>(seconds % kSecondsPerHour / kSecondsPerMinute);
    parts.second = static_cast<uint16_t>(seconds % kSecondsPerMinute);
    return parts;
}

bool KvIsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % kYearsPerCycle == 0;
}

int KvGetDaysInYear(int year) {
    return KvIsLeapYear(year) ? kDaysInCommonYear + 1 : kDaysInCommonYear;
}

int KvCountLeapYears(int first, int last) {
    return first > last ? 0 : static_cast<int>(CountLeapYearsUpTo(last) - CountLeapYearsUpTo(int64_t{first} - 1));
}

int KvGetDayOfYear(int year, int month, int day) {
    const int daysBefore = month >= 1 && month <= kDecember ? kDaysBeforeMonth[month - 1] : 0;
    return daysBefore + day + (month > kFebruary && KvIsLeapYear(year) ? 1 : 0);
}

// The doomsday rule: count from the last day of February, whose weekday follows from the year alone.
int KvGetDayOfWeek(int year, int month, int day) {
    constexpr int kCenturyAnchors[] = {2, 0, 5, 3};
    const int yearOfCycle = FloorModulo(year, kYearsPerCycle);
    const int yearOfCentury = yearOfCycle % 100;
    const int doomsday = kCenturyAnchors[yearOfCycle / 100] + yearOfCentury + yearOfCentury / 4;
    const int64_t daysAfter = int64_t{KvGetDayOfYear(year, month, day)} - KvGetDayOfYear(year, kFebruary + 1, 0);
    return FloorModulo(doomsday + daysAfter, kDaysPerWeek) + 1;
}

KvString KvGetDateYearText(double value) {
    const KvDateParts parts = KvSplitDate(value, false);
    return parts.valid ? KvString(int{parts.year}) : KvString();
}

KvString KvGetDateNumberText(double value) {
    KvString text;
    if (value != 0)
        text.FromDouble(value, KvString::kAllDecimals, false, 0);
    return text;
}

bool KvParseDate(double& out, const wchar_t* text) {
    IKvDateParser* parser = text && *text ? KvGetService(&IKvTools::GetDateParser, true) : nullptr;
    out = parser ? parser->ParseDate(text) : 0;
    return out != 0;
}
