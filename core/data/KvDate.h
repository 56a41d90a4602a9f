// Dates as one number: the days since 1899-12-30, with the time of day as the fraction. Negative values count back
// continuously, so -0.5 is noon of the day before, and 0 means no date. The calendar is Gregorian throughout.
#pragma once

#include <cstdint>

#include "core/text/KvString.h"

/// The fields after `valid` are laid out like SYSTEMTIME. They are all 0 when the parts are not valid.
struct KvDateParts {
    bool valid = false;
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t dayOfWeek = 0;  ///< 0 is Sunday.
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;  ///< Always 0: times are rounded to whole seconds.
};

/// Not valid for 0, and for a value outside the years 0 to 33099.
KvDateParts KvSplitDate(double value, bool withTime);

bool KvIsLeapYear(int year);
int KvGetDaysInYear(int year);
/// Both ends count.
int KvCountLeapYears(int first, int last);
/// 1 for the first of January.
int KvGetDayOfYear(int year, int month, int day);
/// 1 is Sunday, 7 Saturday.
int KvGetDayOfWeek(int year, int month, int day);

/// These are empty for no date.
KvString KvGetDateYearText(double value);
KvString KvGetDateNumberText(double value);

/// Asks the tools module, which is not loaded for this. On failure `out` is 0.
bool KvParseDate(double& out, const wchar_t* text);
