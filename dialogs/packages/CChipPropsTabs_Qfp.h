// CChipPropsTabs_Qfp: the QFP panel: package, mold, leads, die, paddle and the "Compact" page,
// with the checks that keep the lead rows along the package sides and the die and paddle in the
// package.
#pragma once

#include "dialogs/packages/CChipFieldsPage.h"
#include "dialogs/packages/CChipPropsTabs.h"

#include "objects/packages/CChipObjLayout_Qfp.h"

class CChipEditPage_Qfp_Package : public TChipFieldsPage<CChipObjLayout_Qfp>
{
public:
    static constexpr UINT kTemplate = 4900;
    CChipEditPage_Qfp_Package();
};

class CChipEditPage_Qfp_Mold : public TChipFieldsPage<CChipObjLayout_Qfp>
{
public:
    static constexpr UINT kTemplate = 4964;
    CChipEditPage_Qfp_Mold();
};

class CChipEditPage_Qfp_Leads : public TChipFieldsPage<CChipObjLayout_Qfp>
{
public:
    static constexpr UINT kTemplate = 5028;
    CChipEditPage_Qfp_Leads();
};

class CChipEditPage_Qfp_Die : public TChipFieldsPage<CChipObjLayout_Qfp>
{
public:
    static constexpr UINT kTemplate = 4966;
    CChipEditPage_Qfp_Die();
};

class CChipEditPage_Qfp_Paddle : public TChipFieldsPage<CChipObjLayout_Qfp>
{
public:
    static constexpr UINT kTemplate = 5030;
    CChipEditPage_Qfp_Paddle();
};

class CChipPropsTabs_Qfp : public CChipPropsTabs
{
    DECLARE_DYNAMIC(CChipPropsTabs_Qfp)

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

    explicit CChipPropsTabs_Qfp(IModelDocument* document);

    bool CanEditMaterial() const override;

    /// The page index shared by every QFP panel of the run.
    static int s_nRememberedPage;

protected:
    BOOL CheckAfterPage(int index) override;
};
