// The user's number conventions: the registered answer, or the environment's locale.
#include "document/IUserNumberFormat.h"

#include <langinfo.h>
#include <locale.h>

namespace
{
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

class CEnvironmentNumberFormat : public IUserNumberFormat
{
public:
    char GetDecimalSeparator() const override { return EnvironmentDecimalSeparator(); }
};
} // namespace

template <> const IUserNumberFormat& TRegistry<const IUserNumberFormat>::Headless()
{
    static const CEnvironmentNumberFormat environment;
    return environment;
}

char GetUserDecimalSeparator()
{
    return TRegistry<const IUserNumberFormat>::Get().GetDecimalSeparator();
}

CString GetUserListSeparator()
{
    return GetUserDecimalSeparator() == ',' ? CString(";") : CString(",");
}
