// CChipPropsTabs_Bga: the BGA panel, its five pages of package parameters and the "Compact"
// page, with the checks that relate the pages: vias under the die, the ball matrix on the
// substrate, the die in the mold.
#pragma once

#include "dialogs/packages/CChipFieldsPage.h"
#include "dialogs/packages/CChipPropsTabs.h"

#include "objects/packages/CChipObjLayout_Bga.h"

class CChipEditPage_Bga_Package : public TChipFieldsPage<CChipObjLayout_Bga>
{
public:
    static constexpr UINT kTemplate = 4941;
    CChipEditPage_Bga_Package();
};

class CChipEditPage_Bga_Mold : public TChipFieldsPage<CChipObjLayout_Bga>
{
public:
    static constexpr UINT kTemplate = 4951;
    CChipEditPage_Bga_Mold();
};

class CChipEditPage_Bga_Substrate : public TChipFieldsPage<CChipObjLayout_Bga>
{
public:
    static constexpr UINT kTemplate = 4942;
    CChipEditPage_Bga_Substrate();
    /// The single checks, then the trace layers within the substrate.
    BOOL ValidateData() override;
};

class CChipEditPage_Bga_Balls : public TChipFieldsPage<CChipObjLayout_Bga>
{
public:
    static constexpr UINT kTemplate = 4948;
    CChipEditPage_Bga_Balls();
    /// The single checks, then the matrix against the count and the mask against the balls.
    BOOL ValidateData() override;
};

class CChipEditPage_Bga_Die : public TChipFieldsPage<CChipObjLayout_Bga>
{
public:
    static constexpr UINT kTemplate = 4946;
    CChipEditPage_Bga_Die();
};

class CChipPropsTabs_Bga : public CChipPropsTabs
{
    DECLARE_DYNAMIC(CChipPropsTabs_Bga)

public:
    enum EPage
    {
        kPackage,
        kMold,
        kSubstrate,
        kBalls,
        kDie,
        kCompact
    };

    explicit CChipPropsTabs_Bga(IModelDocument* document);

    bool SaveToLayout(CChipObjLayout& layout) override;
    bool CanEditMaterial() const override;

    /// The page index shared by every BGA panel of the run.
    static int s_nRememberedPage;

protected:
    BOOL CheckAfterPage(int index) override;
};
