// The application's colours by kind, read from the profile as they are asked for.
#include "app/CAppColorTable.h"

#include "app/AppColors.h"

COLORREF CAppColorTable::GetColor(int kind) const
{
    return GetAppColor(m_profile, kind);
}
