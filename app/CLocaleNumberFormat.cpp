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
