// CAppColorTable: the application's colours by kind, as views, panels and monitors ask for
// them: the user's view and monitor colours of the profile, and the fixed ones.
#pragma once

#include "common/looks/IColorLookupTable.h"

class CAppProfile;

class CAppColorTable : public IColorLookupTable
{
public:
    explicit CAppColorTable(const CAppProfile& profile) : m_profile(profile) {}

    COLORREF GetColor(int kind) const override;

private:
    const CAppProfile& m_profile;
};
