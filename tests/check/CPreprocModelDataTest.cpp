// The preprocessed model of a package tree: which components and fans it finds, when it
// rebuilds, and what it does with numbers it cannot place.
#include "check/CPreprocModelData.h"

#include "check/CPreprocGrid.h"
#include "check/CPreprocObj.h"

#include "tests/check/SessionLogRecorder.h"

#include "model/props/CProps_FANx.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
/// Local z along the parent axis `axis`.
CTransform BlowingAlong(int axis, const TPoint3D& at)
{
    TAxesOrientation orientation;
    const int other = axis == 2 ? 2 : (axis == 1 ? 1 : 0);
    orientation.entry[axis] = {2, 1};
    orientation.entry[2] = {other, axis == 2 ? 1 : -1};
    return CTransform(at, orientation);
}

struct TFan
{
    int kind = PROPS_FAN;
    int axis = 1;
    double flowRate = 0.01;
    int flowInput = CProps_FANx::FLOW_INPUT_RATE;
    double velocity = 0.0;
    int failed = 0;
    bool disabled = false;
};

class CPreprocModelDataTest : public testing::Test
{
protected:
    CPreprocModelDataTest() : m_package(new CPackageObj) { m_package->Build({1.0, 1.0, 1.0}); }

    CCompObj* Add(int kind, int geom, const TPoint3D& size, const CTransform& placement)
    {
        ObjRefHolder<CCompObj> component = CreateComponent(kind, geom);
        component->GetGeometry()->SetSize(size);
        component->SetTransform(placement);
        m_package->GetInterior()->AddChild(component.Get());
        return component.Get();
    }

    void AddFan(const TFan& fan, double x)
    {
        CCompObj* component =
            Add(fan.kind, GEOM_RECT, {0.1, 0.1, 0.0}, BlowingAlong(fan.axis, {x, 0.2, 0.2}));
        auto& values = dynamic_cast<CProps_FANx&>(*component->GetProps()).Values();
        values.flowRate.SetIndependentValue(fan.flowRate);
        values.flowInput = fan.flowInput;
        values.velocity = fan.velocity;
        values.failed = fan.failed;
        if (fan.disabled)
            component->SetFlags(component->GetFlags() | NODE_DISABLED);
    }

    ObjRefHolder<CPackageObj> m_package;
    CPreprocModelData m_data;
};

TEST_F(CPreprocModelDataTest, CountsTheActiveFansAndTheirCommonAxis)
{
    struct TCase
    {
        const char* name;
        std::vector<TFan> fans;
        int count;
        int axis;
    };
    const TFan alongY;
    TFan alongX;
    alongX.axis = 0;
    TFan enclosureFan;
    enclosureFan.kind = PROPS_EFN;
    TFan stopped;
    stopped.flowRate = 0.0;
    TFan failed;
    failed.failed = 1;
    TFan disabled;
    disabled.disabled = true;
    TFan stillAir;
    stillAir.flowInput = CProps_FANx::FLOW_INPUT_VELOCITY;
    TFan moving = stillAir;
    moving.velocity = 2.0;
    TFan restart;
    restart.flowInput = CProps_FANx::FLOW_INPUT_RESTART;
    restart.flowRate = 0.0;
    const TCase cases[] = {
        {"none", {}, 0, -1},
        {"two along y", {alongY, alongY}, 2, 1},
        {"a third along x", {alongY, alongY, alongX}, 3, -1},
        {"enclosure fans count", {alongY, enclosureFan}, 2, 1},
        {"no flow, failed or disabled", {stopped, failed, disabled, alongX}, 1, 0},
        {"velocity mode", {stillAir, moving}, 1, 1},
        {"flow from the restart file", {restart}, 1, 1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_package.Assign(new CPackageObj);
        m_package->Build({1.0, 1.0, 1.0});
        double x = 0.1;
        for (const TFan& fan : c.fans)
            AddFan(fan, x += 0.1);
        m_data.Rebuild(m_package.Get());
        int axis = 7;
        EXPECT_EQ(m_data.GetActiveFans(axis), c.count);
        EXPECT_EQ(axis, c.axis);
    }
}

TEST_F(CPreprocModelDataTest, RebuildsOnlyWhenTheRootOrItsIdChanged)
{
    Add(PROPS_SBL, GEOM_BOX, {0.2, 0.2, 0.2}, CTransform());
    m_data.Rebuild(m_package.Get());
    const int id = m_data.GetObjectId();
    const std::size_t count = m_data.GetObjects().size();
    ASSERT_GT(count, 0u);

    Add(PROPS_SBL, GEOM_BOX, {0.2, 0.2, 0.2}, CTransform());
    m_data.Rebuild(m_package.Get());
    EXPECT_EQ(m_data.GetObjectId(), id);
    EXPECT_EQ(m_data.GetObjects().size(), count);

    m_package->RenewObjectId();
    m_data.Rebuild(m_package.Get());
    EXPECT_NE(m_data.GetObjectId(), id);
    EXPECT_EQ(m_data.GetObjects().size(), count + 1);

    m_data.Rebuild(nullptr);
    EXPECT_TRUE(m_data.GetObjects().empty());
    ASSERT_EQ(m_data.GetZones().size(), 1u);
    EXPECT_EQ(m_data.GetTolerance(), 0.0);
    EXPECT_EQ(m_data.GetModelScale(), 1.0);
}

TEST_F(CPreprocModelDataTest, KeepsEveryRecordInModelOrderWithItsBoxAndCodes)
{
    CCompObj* block =
        Add(PROPS_SBL, GEOM_BOX, {0.25, 0.375, 0.5}, CTransform({0.125, 0.125, 0.125}, {}));
    CCompObj* off = Add(PROPS_PLT, GEOM_RECT, {0.2, 0.2, 0.0}, CTransform());
    off->SetFlags(off->GetFlags() | NODE_DISABLED);
    m_data.Rebuild(m_package.Get());
    const auto& objects = m_data.GetObjects();
    const auto it = std::ranges::find_if(objects, [block](const auto& object)
                                         { return object->GetComponent() == block; });
    ASSERT_NE(it, objects.end());
    const CPreprocObj& record = **it;
    EXPECT_EQ(record.m_nIndex, it - objects.begin());
    EXPECT_EQ(record.m_nKind, PROPS_SBL);
    EXPECT_EQ(record.m_nGeomCode, GEOM_BOX);
    EXPECT_EQ(record.m_box,
              TBox3D(TPoint3D(0.125, 0.125, 0.125), TPoint3D(0.375, 0.5, 0.625)));
    ASSERT_EQ(record.m_pieces.size(), 1u);
    EXPECT_EQ(record.m_pieces[0].box, record.m_box);
    EXPECT_TRUE(std::ranges::none_of(objects, [off](const auto& object)
                                     { return object->GetComponent() == off; }));
    EXPECT_DOUBLE_EQ(m_data.GetTolerance(), 0.8e-6);
}

TEST_F(CPreprocModelDataTest, LeavesOutAndNamesAComponentItCannotPlace)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CCompObj* bad = Add(PROPS_SBL, GEOM_BOX, {0.2, 0.2, 0.2}, CTransform({nan, 0.0, 0.0}, {}));
    bad->SetName("Broken");
    Add(PROPS_SBL, GEOM_BOX, {0.2, 0.2, 0.2}, CTransform());
    CSessionLogRecorder log;
    m_data.Rebuild(m_package.Get());
    EXPECT_TRUE(std::ranges::none_of(m_data.GetObjects(), [bad](const auto& object)
                                     { return object->GetComponent() == bad; }));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("'Broken'"), std::string::npos);
    const TBox3D& box = m_data.GetModelBox();
    EXPECT_TRUE(std::isfinite(box.min.x) && std::isfinite(box.max.x));
}
} // namespace
