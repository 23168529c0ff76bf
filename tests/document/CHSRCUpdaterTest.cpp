// Heat powers that older files bound to probes by path name find their probes below the model
// root after a load, whether the set is a heat source or a body that embeds one; a name that
// names no node binds nothing, and powers bound by the current form keep their nodes.
#include "document/CHSRCUpdater.h"

#include "tests/document/UpdaterTestSupport.h"
#include "tests/model/PropsArchiveBytes.h"

#include "model/props/CProps_HSx.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_SBL.h"
#include "model/tree/CGroupObj.h"

#include <gtest/gtest.h>

namespace
{
using namespace updater_test;
using namespace props_bytes;

/// Binds the power by two stored names, as the oldest files did.
void LoadNames(CDependentPropObjImpl& power, const char* first, const char* second)
{
    Load(Cat({Byte(1), Dbl(5.0), NewClass("CPieceLinearFunc", 0), PointBytes({{300, 1}, {350, 2}}),
              Text(first), Text(second), Dbl(290.0), Int(0)}),
         [&](CArchive& ar) { ReadDependentPropObj(ar, power); });
    ASSERT_TRUE(power.AreNamesPending());
}

CProps_HSx& HeatSourceOf(CCompObj& component)
{
    if (auto* block = dynamic_cast<CProps_SBL*>(component.GetProps()))
        return block->GetHeatSource();
    if (auto* resistor = dynamic_cast<CProps_RES*>(component.GetProps()))
        return resistor->GetHeatSource();
    return PropsOf<CProps_HSx>(component);
}

TEST(CHSRCUpdaterTest, BoundPowersFindTheirProbesByName)
{
    ObjRefHolder<CGroupObj> root(new CGroupObj);
    ObjRefHolder<CGroupObj> board(new CGroupObj);
    board->SetName("Board");
    ObjRefHolder<CCompObj> probe = MakeComponent(PROPS_SBL);
    probe->SetName("Chip");
    board->AddChild(probe.Get());
    root->AddChild(board.Get());

    for (const int kind : {PROPS_HS3, PROPS_HS2, PROPS_SBL, PROPS_RES})
    {
        SCOPED_TRACE(kind);
        ObjRefHolder<CCompObj> component = MakeComponent(kind);
        ObjRefHolder<CCompObj> current = MakeComponent(kind);
        CDependentPropObjImpl& byName = HeatSourceOf(*component).GetTemperaturePower();
        LoadNames(byName, "Board/Chip", "Board/Missing");
        CDependentPropObjImpl& bound = HeatSourceOf(*current).GetTemperaturePower();
        bound.SetBoundNode(0, board.Get());
        root->AddChild(component.Get());
        root->AddChild(current.Get());

        CHSRCUpdater updater(*root);
        RunOver(updater, root.Get());

        EXPECT_EQ(byName.GetBoundNode(0), probe.Get());
        EXPECT_EQ(byName.GetBoundNode(1), nullptr);
        EXPECT_EQ(byName.GetBoundNodeName(0), "Board/Chip");
        EXPECT_EQ(bound.GetBoundNode(0), board.Get());
        EXPECT_EQ(bound.GetBoundNode(1), nullptr);
    }
}
} // namespace
