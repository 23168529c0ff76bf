// CChipPropsTabs_Dip: the DIP panel: package, mold, leads, die, paddle and the "Compact" page,
// with the checks that keep the mold in the package, the lead rows along its length and the
// die and paddle in the mold.
#pragma once

#include "dialogs/packages/CChipFieldsPage.h"
#include "dialogs/packages/CChipPropsTabs.h"

#include "objects/packages/CChipObjLayout_Dip.h"

class CChipEditPage_Dip_Package : public TChipFieldsPage<CChipObjLayout_Dip>
{
public:
    static constexpr UINT kTemplate = 4955;
    CChipEditPage_Dip_Package();
};

class CChipEditPage_Dip_Mold : public TChipFieldsPage<CChipObjLayout_Dip>
{
public:
    static constexpr UINT kTemplate = 4959;
    CChipEditPage_Dip_Mold();
};

class CChipEditPage_Dip_Leads : public TChipFieldsPage<CChipObjLayout_Dip>
{
public:
    static constexpr UINT kTemplate = 5026;
    CChipEditPage_Dip_Leads();
};

class CChipEditPage_Dip_Die : public TChipFieldsPage<CChipObjLayout_Dip>
{
public:
    static constexpr UINT kTemplate = 4961;
    CChipEditPage_Dip_Die();
};

class CChipEditPage_Dip_Paddle : public TChipFieldsPage<CChipObjLayout_Dip>
{
public:
    static constexpr UINT kTemplate = 5025;
    CChipEditPage_Dip_Paddle();
};

class CChipPropsTabs_Dip : public CChipPropsTabs
{
    DECLARE_DYNAMIC(CChipPropsTabs_Dip)

public:
    enum EPage
    {
        kPackage,
        kMold,
        kLeads,
        kDie,
        kPaddle,
        kCompact
    };

    explicit CChipPropsTabs_Dip(IModelDocument* document);

    bool CanEditMaterial() const override;

    /// The page index shared by every DIP panel of the run.
    static int s_nRememberedPage;

protected:
    BOOL CheckAfterPage(int index) override;
};
