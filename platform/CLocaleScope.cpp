// Thread-local switch to the C locale (POSIX uselocale), cheap enough for every call.
#include "platform/CLocaleScope.h"

namespace
{
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}
} // namespace

CLocaleScope::CLocaleScope() : m_previous(uselocale(CLocale())) {}

CLocaleScope::~CLocaleScope()
{
    uselocale(m_previous);
}
