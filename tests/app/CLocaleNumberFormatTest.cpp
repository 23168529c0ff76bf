// CLocaleNumberFormat: the user's decimal separator and digit grouping from the locale the
// environment names, while the process keeps its own; without it registered, lower code gets
// the C conventions.
#include "app/CLocaleNumberFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace
{
/// Sets LC_ALL for one test and puts back what stood before.
class CScopedLcAll
{
public:
    explicit CScopedLcAll(const char* value)
    {
        if (const char* old = std::getenv("LC_ALL"))
            m_saved = old;
        ::setenv("LC_ALL", value, 1);
    }
    ~CScopedLcAll()
    {
        if (m_saved)
            ::setenv("LC_ALL", m_saved->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
    }
    CScopedLcAll(const CScopedLcAll&) = delete;
    CScopedLcAll& operator=(const CScopedLcAll&) = delete;

private:
    std::optional<std::string> m_saved;
};

/// Whether the system has the locale (the table's comma rows need one).
bool HasLocale(const char* name)
{
    const locale_t locale = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
    if (locale)
        freelocale(locale);
    return locale != static_cast<locale_t>(nullptr);
}
} // namespace

TEST(CLocaleNumberFormatTest, TheEnvironmentsLocaleDecides)
{
    const struct Case
    {
        const char* locale;
        char separator;
        /// 1234567 as the locale groups it; null: not checked.
        const char* grouped;
    } cases[] = {
        {"C", '.', "1234567"},
        {"en_US.UTF-8", '.', "1,234,567"},
        {"de_DE.UTF-8", ',', "1.234.567"},
        {"fr_FR.UTF-8", ',', nullptr},
        // A locale the system does not know: the C conventions.
        {"xx_XX.UTF-8", '.', "1234567"},
    };
    const CLocaleNumberFormat format;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.locale);
        if (c.separator != '.' && !HasLocale(c.locale))
            continue;
        const CScopedLcAll environment(c.locale);
        EXPECT_EQ(format.GetDecimalSeparator(), c.separator);
        // en_US may be missing: then the C conventions stand and its row is not checked.
        if (c.grouped && (HasLocale(c.locale) || std::string(c.locale) != "en_US.UTF-8"))
        {
            EXPECT_EQ(std::string(format.FormatInteger(1234567).GetString()), c.grouped);
        }
        // The process's own numbers stay in the C locale.
        EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    }
}

TEST(CLocaleNumberFormatTest, UnregisteredTheConventionsAreTheCOnes)
{
    if (!HasLocale("de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    const CScopedLcAll environment("de_DE.UTF-8");
    EXPECT_EQ(GetUserDecimalSeparator(), '.');
    EXPECT_EQ(GetUserListSeparator(), ",");
    const CLocaleNumberFormat format;
    const TScopedRegistration<const IUserNumberFormat> registration(format);
    EXPECT_EQ(GetUserDecimalSeparator(), ',');
    EXPECT_EQ(GetUserListSeparator(), ";");
}
