// Imported bodies to model objects: every offered import type makes its component with the
// body's bounds (position, size and turn checked through the placed box), planar kinds find
// their thin axis, cylinders their axis, a detailed board becomes a PCB whose board is the
// body, the LED is an LED of its own parameters as large as the body, and a second import
// replaces the first.
#include "exchange/model/CStlImportData.h"
#include "exchange/model/ImportToModel.h"

#include "tests/exchange/model/StlTestBodies.h"

#include "objects/parametric/CImportObj.h"
#include "objects/parametric/CLedObj.h"
#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbObj.h"

#include "model/looks/CVisualProps.h"
#include "model/props/CModelProps.h"
#include "model/props/IScalarProp.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/CTransform.h"
#include "foundation/CUnitsTable.h"
#include "foundation/TBox3D.h"
#include "foundation/TObjRef.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace stltest;

/// A body of the triangles, as the import window holds it after a read.
void MakeBody(CStlObject& body, const std::vector<Tri>& tris, const char* name)
{
    CStlImportData data;
    FillData(data, tris, name);
    body.SetFromData(data);
}

class ImportToModelTest : public ::testing::Test
{
protected:
    ImportToModelTest() : m_group(new CGroupObj) { m_units.SetDefaults(); }

    CCompObj* Import(CStlObject& body, int type)
    {
        body.m_importType = type;
        CStlImportData data;
        data.LoadBody(body, kMillimetres);
        if (!CreateObjectsFromImport(data, m_group.Get(), body, m_units, nullptr))
            return nullptr;
        return dynamic_cast<CCompObj*>(body.GetModelObject());
    }

    /// A detailed board: a PCB named "PCB" at the body's corner whose board group holds the
    /// body as its board, the board's thin extent along the PCB's z, the whole on the bounds.
    void ExpectImportedBoard(const CStlObject& body, const Corner& lo, const Corner& hi)
    {
        auto* pcb = dynamic_cast<CNewPcbObj*>(body.GetModelObject());
        ASSERT_NE(pcb, nullptr);
        EXPECT_TRUE(IsStlImportTypeOffered(kStlDetailedPcb));
        EXPECT_EQ(pcb->GetParent(), m_group.Get());
        EXPECT_EQ(std::string(pcb->GetName().GetString()), "PCB");
        EXPECT_NEAR(pcb->GetTransform().GetTranslation().x, 0.01, 1e-12);
        const CNewPcbBoardGrp* group = pcb->GetBoardGroup();
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->GetChildCount(), 1);
        auto* board = dynamic_cast<CImportObj*>(group->GetChild(0));
        ASSERT_NE(board, nullptr);
        EXPECT_TRUE(board->HasFlags(0x41D80));
        ASSERT_NE(board->GetImportLayout(), nullptr);
        EXPECT_TRUE(board->GetImportLayout()->Board);
        EXPECT_NEAR(board->GetSize().z, 0.002, 1e-12) << "the board's thin extent is its z";
        // Turned back by the PCB: the board stands on the body's bounds.
        TBox3D box;
        pcb->GetBoundingBox(box, pcb->GetTransform());
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(box.min[k] * 1000.0, lo[k], 1e-9) << "axis " << k;
            EXPECT_NEAR(box.max[k] * 1000.0, hi[k], 1e-9) << "axis " << k;
        }
    }

    ObjRefHolder<CGroupObj> m_group;
    CUnitsTable m_units;
};

/// The component's placed box, in millimetres.
TBox3D PlacedBox(const CCompObj& component)
{
    TBox3D box;
    component.GetGeometry()->GetBoundingBox(box, component.GetTransform());
    return TBox3D(box.min * 1000.0, box.max * 1000.0);
}
} // namespace

TEST_F(ImportToModelTest, EveryOfferedTypeMakesItsComponentOnTheBounds)
{
    // Thin along y: planar kinds lie in x-z; the cooler keeps y, the resistor turns it to z.
    const Corner lo{10, 0, -5};
    const Corner hi{110, 2, 45};
    for (int type = 0; type < kStlImportTypeCount; ++type)
    {
        const StlImportTypeInfo& info = kStlImportTypes[type];
        SCOPED_TRACE(info.name);
        CStlObject body(0x00336699);
        MakeBody(body, BoxTriangles(lo, hi), "Part");
        CCompObj* made = Import(body, type);
        if (type == kStlDetailedSolid || type == kStlDetailedPcm)
        {
            // The detailed kinds make an imported body whose triangles keep the body's shape.
            auto* imported = dynamic_cast<CImportObj*>(body.GetModelObject());
            ASSERT_NE(imported, nullptr);
            EXPECT_TRUE(IsStlImportTypeOffered(type));
            EXPECT_EQ(imported->GetParent(), m_group.Get());
            EXPECT_EQ(std::string(imported->GetName().GetString()), "Part");
            EXPECT_TRUE(imported->HasFlags(NODE_CUSTOM_LOOK));
            EXPECT_NEAR(imported->GetTransform().GetTranslation().x, 0.01, 1e-12);
            EXPECT_TRUE(TPoint3D::IsNear(imported->GetSize(), {0.1, 0.002, 0.05}, 1e-12));
            const CImportObjLayout* layout = imported->GetImportLayout();
            ASSERT_NE(layout, nullptr);
            EXPECT_EQ(layout->Kind, type);
            EXPECT_EQ(layout->GetPropsCode(), info.propsCode);
            EXPECT_EQ(layout->Color, 0x00336699);
            EXPECT_FALSE(layout->Boxes.empty());
            EXPECT_NEAR(layout->Volume, 0.1 * 0.002 * 0.05, 1e-12);
            continue;
        }
        if (type == kStlDetailedPcb)
        {
            ASSERT_NO_FATAL_FAILURE(ExpectImportedBoard(body, lo, hi));
            continue;
        }
        EXPECT_TRUE(IsStlImportTypeOffered(type));
        if (type == kStlLed)
        {
            auto* led = dynamic_cast<CLedObj*>(body.GetModelObject());
            ASSERT_NE(led, nullptr);
            EXPECT_EQ(made, nullptr) << "an LED, not a component";
            EXPECT_EQ(led->GetParent(), m_group.Get());
            EXPECT_EQ(std::string(led->GetName().GetString()), "Part");
            EXPECT_TRUE(
                TPoint3D::IsNear(led->GetTransform().GetTranslation(), {0.01, 0, -0.005}, 1e-12));
            EXPECT_TRUE(TPoint3D::IsNear(led->GetSize(), {0.1, 0.002, 0.05}, 1e-12));
            EXPECT_GT(led->GetChildCount(), 0) << "regenerated at the body's size";
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetParent(), m_group.Get());
        EXPECT_EQ(std::string(made->GetName().GetString()), "Part");
        EXPECT_EQ(made->GetProps()->GetTypeCode(), info.propsCode);
        EXPECT_EQ(made->GetGeometry()->GetGeomCode(), info.geometryCode);
        EXPECT_EQ(made->GetVisualProps()->GetColor(), 0x00336699u);
        EXPECT_NEAR(made->GetTransform().GetTranslation().x, 0.01, 1e-12);
        const TBox3D box = PlacedBox(*made);
        const bool planar = IsPlanarKind(info.propsCode);
        for (int k = 0; k < 3; ++k)
        {
            if (planar && k == 1)
            {
                // The rectangle lies in the plane at the body's minimum.
                EXPECT_NEAR(box.min[k], lo[k], 1e-9);
                EXPECT_NEAR(box.max[k], lo[k], 1e-9);
                continue;
            }
            EXPECT_NEAR(box.min[k], lo[k], 1e-9) << "axis " << k;
            EXPECT_NEAR(box.max[k], hi[k], 1e-9) << "axis " << k;
        }
    }
}

TEST_F(ImportToModelTest, PlanarKindsTakeTheirThinAxisAndThickness)
{
    struct Case
    {
        const char* name;
        Corner hi;
        TPoint3D size;
        int thin;
    };
    const Case cases[] = {
        {"thin along y", {100, 2, 50}, {0.1, 0.05, 0}, 1},
        {"a cube keeps x", {10, 10, 10}, {0.01, 0.01, 0}, 0},
        {"thin along z", {30, 20, 1}, {0.03, 0.02, 0}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CStlObject body;
        MakeBody(body, BoxTriangles({0, 0, 0}, c.hi), "Plate");
        CCompObj* plate = Import(body, kStlPlate);
        ASSERT_NE(plate, nullptr);
        TPoint3D size;
        plate->GetGeometry()->GetSize(size);
        EXPECT_NEAR(size.x, c.size.x, 1e-12);
        EXPECT_NEAR(size.y, c.size.y, 1e-12);
        // The plate's normal (local z) lies along the thin axis.
        EXPECT_EQ(plate->GetTransform().GetLocalAxis(2), c.thin);
        TObjRef<IScalarProp> thickness;
        ASSERT_TRUE(plate->GetProps()->GetThicknessProp(thickness));
        EXPECT_NEAR(thickness->Get(), c.hi[static_cast<std::size_t>(c.thin)] / 1000.0, 1e-12);
    }
}

TEST_F(ImportToModelTest, CylindersResistorsAndCoolersTurnTheirAxis)
{
    struct Case
    {
        const char* name;
        std::vector<Tri> tris;
        int type;
        int localAxis; // the local axis that keeps the special direction
        int axis;
    };
    const Case cases[] = {
        {"cylinder along x", CylinderTriangles(0, 5, 40, 24), kStlCylinder, 2, 0},
        {"cylinder along y", CylinderTriangles(1, 5, 40, 24), kStlCylinder, 2, 1},
        {"cylinder along z", CylinderTriangles(2, 5, 40, 24), kStlCylinder, 2, 2},
        {"a box as cylinder gets z", BoxTriangles({0, 0, 0}, {1, 2, 3}), kStlCylinder, 2, 2},
        {"resistor thin along x", BoxTriangles({0, 0, 0}, {1, 20, 30}), kStlResistor, 2, 0},
        {"resistor thin along y", BoxTriangles({0, 0, 0}, {10, 2, 30}), kStlResistor, 2, 1},
        {"cooler thin along z", BoxTriangles({0, 0, 0}, {10, 20, 3}), kStlCooler, 1, 2},
        {"cooler thin along x", BoxTriangles({0, 0, 0}, {1, 20, 30}), kStlCooler, 1, 0},
        {"cooler thin along y", BoxTriangles({0, 0, 0}, {10, 2, 30}), kStlCooler, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CStlObject body;
        MakeBody(body, c.tris, "Body");
        CCompObj* made = Import(body, c.type);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetTransform().GetLocalAxis(c.localAxis), c.axis);
        const TBox3D box = PlacedBox(*made);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(box.min[k], body.m_min[k], 1e-9);
            EXPECT_NEAR(box.max[k], body.m_max[k], 1e-9);
        }
    }
}

TEST_F(ImportToModelTest, ImportingAgainReplacesTheEarlierObject)
{
    CStlObject body;
    MakeBody(body, BoxTriangles({0, 0, 0}, {1, 1, 1}), "Block");
    ObjRefHolder<CCompObj> first(Import(body, kStlSolidBlock));
    ASSERT_TRUE(first);
    CCompObj* second = Import(body, kStlHeatSource);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(m_group->GetChildCount(), 1);
    EXPECT_EQ(m_group->GetChild(0), second);
    EXPECT_EQ(first->GetParent(), nullptr);
    // A body reset lets its object go.
    body.Reset();
    EXPECT_EQ(body.GetModelObject(), nullptr);
    EXPECT_EQ(m_group->GetChildCount(), 1);
}

// A body without volume would give the LED none: it keeps the size of its own defaults, and
// the body's corner.
TEST_F(ImportToModelTest, AFlatBodyImportedAsLedKeepsTheLedsOwnSize)
{
    const TPoint3D defaults = CLedObj().GetSize();
    ASSERT_GT(defaults.x * defaults.y * defaults.z, 0.0);
    CStlObject body;
    MakeBody(body,
             {Tri{Corner{0, 0, 3}, Corner{20, 0, 3}, Corner{0, 10, 3}},
              Tri{Corner{20, 0, 3}, Corner{20, 10, 3}, Corner{0, 10, 3}}},
             "Flat");
    EXPECT_EQ(Import(body, kStlLed), nullptr);
    auto* led = dynamic_cast<CLedObj*>(body.GetModelObject());
    ASSERT_NE(led, nullptr);
    EXPECT_TRUE(TPoint3D::IsNear(led->GetSize(), defaults, 1e-12));
    EXPECT_TRUE(TPoint3D::IsNear(led->GetTransform().GetTranslation(), {0, 0, 0.003}, 1e-12));
}
