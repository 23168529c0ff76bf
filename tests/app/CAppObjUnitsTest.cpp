// The user's units reach the project document: a drag snaps to steps of the user's length
// unit, a saved project keeps the user's unit choices and brings them back when it opens, and
// any document made current works in the application's table.
#include "THeadlessAppTest.h"

#include "document/CCurObjManipulator.h"
#include "document/CSorvikDoc.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include <gtest/gtest.h>

namespace
{
constexpr int kLengthQuantity = 9;

class CAppObjUnitsTest : public THeadlessAppTest<>
{
protected:
    CAppObjUnitsTest() : THeadlessAppTest("app-units") {}

    void SelectLengthUnit(const char* name)
    {
        TQuantityDef* lengths = m_app->GetUnitsTable()->GetQuantity(kLengthQuantity);
        ASSERT_NE(lengths, nullptr);
        for (int i = 0; i < lengths->GetUnitCount(); ++i)
        {
            if (lengths->GetUnit(i)->GetName() == name)
            {
                ASSERT_TRUE(lengths->SetSelectedIndex(i));
                return;
            }
        }
        FAIL() << "no length unit " << name;
    }
    CString SelectedLengthUnit() const
    {
        const TUnitDef* unit =
            m_app->GetUnitsTable()->GetQuantity(kLengthQuantity)->GetSelectedUnit();
        return unit ? unit->GetName() : CString();
    }
};

TEST_F(CAppObjUnitsTest, DragsSnapToStepsOfTheUsersLengthUnit)
{
    SelectLengthUnit("in");
    CSorvikDoc& doc = *m_app->GetDocument();
    ObjRefHolder<CCompObj> block = CreateComponent(0, 1);
    block->SetName("Block");
    block->SetSize(TPoint3D(0.2, 0.2, 0.2));
    block->GetTransform().SetTranslation(TPoint3D(0.1, 0.1, 0.1));
    doc.GetPackageRoot()->GetInterior()->AddChild(block.Get());
    ASSERT_EQ(doc.SetCurrentObject(block.Get(), true, true, true), 1);

    auto* drag =
        static_cast<CCurObjManipulator*>(doc.BeginManipulation(0, TPoint3D(1, 1, 1), 1.0));
    ASSERT_NE(drag, nullptr);
    // 1 m at three snapping decimals is 0.0394 in: the step is 0.1 in, not 1 mm.
    EXPECT_NEAR(drag->GetStep(), 0.00254, 1e-15);
    doc.EndManipulation(drag, false);
}

TEST_F(CAppObjUnitsTest, AProjectKeepsTheUsersUnitChoicesAndBringsThemBack)
{
    SelectLengthUnit("in");
    const std::string path = (m_folder / "Inches.hcc").string();
    ASSERT_TRUE(m_app->GetDocument()->OnSaveDocument(path.c_str()));

    // The user changes back to metres; opening the project brings its inches back.
    SelectLengthUnit("m");
    m_app->OnUnitsChanged();
    ASSERT_TRUE(m_app->GetDocument()->OpenDocumentFile(path.c_str()));
    EXPECT_EQ(SelectedLengthUnit(), "in");
}

TEST_F(CAppObjUnitsTest, EveryCurrentDocumentWorksInTheApplicationsTable)
{
    EXPECT_EQ(&m_app->GetDocument()->GetUnitsTable(), m_app->GetUnitsTable());
    CSorvikDoc other;
    m_app->SetCurrentDocument(&other);
    EXPECT_EQ(&other.GetUnitsTable(), m_app->GetUnitsTable());
    m_app->SetCurrentDocument(m_app->GetDocument());
}
} // namespace
