// Registration of the user's number conventions and the environment's default.
#include "document/IUserNumberFormat.h"

#include <langinfo.h>
#include <locale.h>

namespace
{
const IUserNumberFormat* g_format = nullptr;

char EnvironmentDecimalSeparator()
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
} // namespace

const IUserNumberFormat* SetUserNumberFormat(const IUserNumberFormat* format)
{
    const IUserNumberFormat* const previous = g_format;
    g_format = format;
    return previous;
}

char GetUserDecimalSeparator()
{
    return g_format ? g_format->GetDecimalSeparator() : EnvironmentDecimalSeparator();
}

CString GetUserListSeparator()
{
    return GetUserDecimalSeparator() == ',' ? CString(";") : CString(",");
}
