// CLocaleScope: switches the calling thread to the C locale for its lifetime. The toolkit
// sets the process locale from the environment; numbers we format or parse with the C
// library must still use a decimal point, so every such call runs inside one of these.
#pragma once

#include <locale.h>

class CLocaleScope
{
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous;
};
