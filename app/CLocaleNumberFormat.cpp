// The user's decimal separator from the environment's locale.
#include "app/CLocaleNumberFormat.h"

#include <langinfo.h>
#include <locale.h>

char CLocaleNumberFormat::GetDecimalSeparator() const
{
    // A locale object of its own: the process's locale stays as it is (the C locale for
    // every number the program reads and writes).
    const locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (!user)
        return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, user);
    const char separator = radix && radix[0] ? radix[0] : '.';
    freelocale(user);
    return separator;
}

CString CLocaleNumberFormat::FormatInteger(std::int64_t value) const
{
    const locale_t user = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
    if (!user)
        return GroupDigits(value, "", "");
    const CString grouped =
        GroupDigits(value, nl_langinfo_l(THOUSEP, user), nl_langinfo_l(GROUPING, user));
    freelocale(user);
    return grouped;
}
