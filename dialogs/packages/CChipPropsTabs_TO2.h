// CChipPropsTabs_TO2: the TO-220 (-252, -263) panel: package, mold, seating plane, leads, die,
// paddle and the "Compact" page. Beyond the mold, die and paddle relations, the panel keeps
// room in the package length for the leads in front of the seating plane, and the one row of
// leads within the package width.
#pragma once

#include "dialogs/packages/CChipFieldsPage.h"
#include "dialogs/packages/CChipPropsTabs.h"

#include "objects/packages/CChipObjLayout_TO2.h"

class CChipEditPage_TO2_Package : public TChipFieldsPage<CChipObjLayout_TO2>
{
public:
    static constexpr UINT kTemplate = 5041;
    CChipEditPage_TO2_Package();
};

class CChipEditPage_TO2_Mold : public TChipFieldsPage<CChipObjLayout_TO2>
{
public:
    static constexpr UINT kTemplate = 5042;
    CChipEditPage_TO2_Mold();
};

class CChipEditPage_TO2_SeatPln : public TChipFieldsPage<CChipObjLayout_TO2>
{
public:
    static constexpr UINT kTemplate = 5047;
    CChipEditPage_TO2_SeatPln();
};

class CChipEditPage_TO2_Leads : public TChipFieldsPage<CChipObjLayout_TO2>
{
public:
    static constexpr UINT kTemplate = 5045;
    CChipEditPage_TO2_Leads();
};

class CChipEditPage_TO2_Die : public TChipFieldsPage<CChipObjLayout_TO2>
{
public:
    static constexpr UINT kTemplate = 5043;
    CChipEditPage_TO2_Die();
};

class CChipEditPage_TO2_Paddle : public TChipFieldsPage<CChipObjLayout_TO2>
{
public:
    static constexpr UINT kTemplate = 5044;
    CChipEditPage_TO2_Paddle();
};

class CChipPropsTabs_TO2 : public CChipPropsTabs
{
    DECLARE_DYNAMIC(CChipPropsTabs_TO2)

public:
    enum EPage
    {
        kPackage,
        kMold,
        kSeatingPlane,
        kLeads,
        kDie,
        kPaddle,
        kCompact
    };

    explicit CChipPropsTabs_TO2(IModelDocument* document);

    bool CanEditMaterial() const override;

    /// The page index shared by every TO-220 panel of the run.
    static int s_nRememberedPage;

protected:
    BOOL CheckAfterPage(int index) override;
};
