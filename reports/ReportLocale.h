// ReportLocale: the user's locale for the digit grouping and the dates of reports. Making a
// locale from the environment loads its files each time, which costs more than a whole small
// report, so it is made once for each set of locale settings the environment holds.
#pragma once

#include <locale>

/// The user's default locale (the classic one when the environment names none that exists),
/// the same object while the environment's locale settings stay the same.
std::locale ReportUserLocale();
