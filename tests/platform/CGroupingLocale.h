// Test support: a locale that groups digits by threes with a chosen separator, so tests of
// grouped number text do not depend on the locales a machine has installed.
#pragma once

#include <locale>
#include <string>

/// Groups by threes with a given separator, whatever locales the machine has.
class CGrouping : public std::numpunct<char>
{
public:
    explicit CGrouping(char separator) : m_separator(separator) {}

protected:
    char do_thousands_sep() const override { return m_separator; }
    std::string do_grouping() const override { return "\3"; }

private:
    char m_separator;
};

/// The classic locale with digits grouped by threes and `separator` between the groups.
inline std::locale GroupedWith(char separator)
{
    return std::locale(std::locale::classic(), new CGrouping(separator));
}
