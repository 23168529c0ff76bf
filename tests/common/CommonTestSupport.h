// What the tests of the start-up pieces share with the application's tests: the day as crash
// report names carry it.
#pragma once

#include <ctime>
#include <string>

#include <unistd.h>

/// The local day of `when` as crash report names carry it: YYMMDD.
inline std::string CrashReportDateText(std::time_t when)
{
    std::tm local = {};
    ::localtime_r(&when, &local);
    char date[16];
    std::strftime(date, sizeof date, "%y%m%d", &local);
    return date;
}
