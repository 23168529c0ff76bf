// The user's number conventions: the registered answer, or the C conventions.
#include "document/IUserNumberFormat.h"

namespace
{
class CCNumberFormat : public IUserNumberFormat
{
public:
    char GetDecimalSeparator() const override { return '.'; }
};
} // namespace

template <> const IUserNumberFormat& TRegistry<const IUserNumberFormat>::Headless()
{
    static const CCNumberFormat conventions;
    return conventions;
}

char GetUserDecimalSeparator()
{
    return TRegistry<const IUserNumberFormat>::Get().GetDecimalSeparator();
}

CString GetUserListSeparator()
{
    return GetUserDecimalSeparator() == ',' ? CString(";") : CString(",");
}
