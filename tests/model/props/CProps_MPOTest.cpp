// CProps_MPO: the monitor probe's curve, chosen among the curves the other probes of the model
// use, its equality (the probe index aside), copies and archive form.
#include "model/props/CProps_MPO.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/props/PropsKindTable.h"

#include "tests/model/FakeModelDocument.h"
#include "tests/model/KindTestSupport.h"

#include "platform/CStringTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace props_bytes;
using namespace kind_test;

/// A model whose probes (in nested groups) use the given curves, and a document over it.
class CProbeModel
{
public:
    // Gives the fake document a plain pointer to the root group, so probes added to m_root later
    // are seen by the document without setting it again.
    CProbeModel() { m_document.m_pModelRoot = m_root.Get(); }

    void AddProbe(const CProps_MPO::TCurve& curve, bool nested)
    {
        // The probe is handed over to a component and that to the tree, and from then on its curve
        // counts as taken.
        auto* probe = new CProps_MPO;
        probe->SetCurveStyle(curve.style);
        probe->SetCurveColor(curve.color);
        auto* component = new CCompObj;
        component->SetProps(probe);
        if (!nested)
        {
            m_root->AddChild(component);
            return;
        }
        // Wraps the component in a group of its own, one level below the root, so a search that
        // looked only at the root's direct children would miss this curve.
        auto* group = new CGroupObj;
        group->AddChild(component);
        m_root->AddChild(group);
    }

    /// A new probe given its curve by the document.
    CProps_MPO::TCurve NextCurve()
    {
        // This probe stays outside the tree, so asking for a curve does not take it. While a row
        // is free, a second call gives the same answer until AddProbe puts that curve in the
        // model.
        CProps_MPO probe;
        probe.ApplyDocumentSettings(&m_document);
        return {probe.GetCurveStyle(), probe.GetCurveColor()};
    }

private:
    // Declared before m_document, so it is destroyed after it and the document's root pointer
    // stays valid for the document's whole life.
    ObjRefHolder<CGroupObj> m_root{new CGroupObj};
    CFakeModelDocument m_document;
};

// Style and colour must both match: the first and the eighth curve share the colour 0xFF0000 and
// differ only in style, 0 against 2.
bool operator==(const CProps_MPO::TCurve& a, const CProps_MPO::TCurve& b)
{
    return a.style == b.style && a.color == b.color;
}

TEST(CProps_MPO, Defaults)
{
    const ObjRefHolder<CModelProps> made(CreateModelProps(PROPS_MPO));
    ASSERT_TRUE(made);
    const auto& probe = static_cast<const CProps_MPO&>(*made);
    EXPECT_EQ(probe.GetTypeCode(), PROPS_MPO);
    EXPECT_EQ(probe.GetCurveColor(), 0);
    EXPECT_EQ(probe.GetCurveStyle(), 0);
    EXPECT_EQ(probe.GetMonitoredVariables(), 7);
    EXPECT_EQ(probe.GetProbeIndex(), -1);
    EXPECT_TRUE(probe.HasPropertiesDialog());
    EXPECT_EQ(LoadResString(CProps_MPO::kMonitoredVariables[2].nameId), "Velocity");
    EXPECT_EQ(LoadResString(948), "Please select at least one variable");
}

TEST(CProps_MPO, CurvesGoToNewProbesInTableOrder)
{
    CProbeModel model;
    EXPECT_TRUE(model.NextCurve() == (CProps_MPO::TCurve{0, 0xFF0000}));
    // Probes take the curves one after another, wherever they stand in the tree.
    for (int row = 0; row < 7; ++row)
        model.AddProbe(CProps_MPO::kCurves[row], row % 2 == 1);
    // Rows 0 to 6 are taken, the odd ones inside groups, so the next curve is the eighth, which
    // repeats the first colour with style 2.
    EXPECT_TRUE(model.NextCurve() == (CProps_MPO::TCurve{2, 0xFF0000})) << "the eighth probe";

    // A curve given up in the middle is the next one handed out.
    CProbeModel gap;
    // Three probes hold rows 0, 1 and 3. Picking by the number of probes would give row 3, and
    // picking after the highest row would give row 4; the first free row is 2.
    for (const int row : {0, 1, 3})
        gap.AddProbe(CProps_MPO::kCurves[row], false);
    // This curve is not in the table, so it takes no row and must not shift the result.
    gap.AddProbe(CProps_MPO::TCurve{0, 0x123456}, true);
    EXPECT_TRUE(gap.NextCurve() == CProps_MPO::kCurves[2]);
}

TEST(CProps_MPO, AllCurvesTakenGivesOneAtRandom)
{
    CProbeModel model;
    for (const CProps_MPO::TCurve& curve : CProps_MPO::kCurves)
        model.AddProbe(curve, true);
    const CProps_MPO::TCurve next = model.NextCurve();
    // The pick is random once every row is taken, so the test can check only that it comes from
    // the table, not which row it is.
    EXPECT_TRUE(std::any_of(CProps_MPO::kCurves.begin(), CProps_MPO::kCurves.end(),
                            [&](const CProps_MPO::TCurve& curve) { return curve == next; }));
}

TEST(CProps_MPO, EqualityAndCopies)
{
    CProps_MPO probe;
    probe.SetCurveColor(0x00FF00);
    probe.SetCurveStyle(2);
    probe.SetMonitoredVariables(CProps_MPO::MONITOR_PRESSURE);
    probe.SetProbeIndex(4);

    const ObjRefHolder<CModelProps> clone(probe.Clone());
    const auto& copy = static_cast<const CProps_MPO&>(*clone);
    EXPECT_TRUE(copy.IsEqual(probe)) << "the probe index is not compared";
    // The source has index 4 and the clone -1, yet they compare equal: the index is neither copied
    // nor compared.
    EXPECT_EQ(copy.GetProbeIndex(), -1);
    EXPECT_EQ(copy.GetMonitoredVariables(), CProps_MPO::MONITOR_PRESSURE);

    const struct
    {
        const char* name;
        void (*change)(CProps_MPO&);
    } changes[] = {
        {"colour", [](CProps_MPO& p) { p.SetCurveColor(0xFF0000); }},
        {"style", [](CProps_MPO& p) { p.SetCurveStyle(0); }},
        {"variables", [](CProps_MPO& p) { p.SetMonitoredVariables(7); }},
    };
    for (const auto& c : changes)
    {
        SCOPED_TRACE(c.name);
        // Starts from the copy constructor and is restored by CopyFrom below, so each case covers
        // both ways of copying.
        CProps_MPO changed(probe);
        c.change(changed);
        EXPECT_FALSE(changed.IsEqual(probe));
        changed.CopyFrom(probe);
        EXPECT_TRUE(changed.IsEqual(probe));
    }
}

TEST(CProps_MPO, ArchiveForm)
{
    CProps_MPO probe;
    probe.SetCurveColor(0x0000FF);
    probe.SetCurveStyle(2);
    probe.SetMonitoredVariables(5);
    probe.SetProbeIndex(3);
    // The fields follow the base class tag in the order colour, style, variables. The index 3 set
    // above has no place in the bytes, which is why it reads back as -1.
    const Bytes bytes =
        Cat({NewClass("CProps_MPO", 0), NewClass("CModelProps", 0), Int(0x0000FF), Int(2), Int(5)});
    EXPECT_EQ(StoreProps(probe), bytes);
    const ObjRefHolder<CProps_MPO> read = ReadProps<CProps_MPO>(bytes);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->IsEqual(probe));
    EXPECT_EQ(read->GetProbeIndex(), -1);

    EXPECT_EQ(ReadFailure<CProps_MPO>(Cat(
                  {NewClass("CProps_MPO", 1), NewClass("CModelProps", 0), Int(0), Int(0), Int(7)})),
              CArchiveException::badSchema);
    // With no base tag, the zero bytes of the first field stand where a class tag is due, so
    // reading stops there instead of taking shifted fields.
    EXPECT_EQ(ReadFailure<CProps_MPO>(Cat({NewClass("CProps_MPO", 0), Int(0), Int(0), Int(7)})),
              CArchiveException::badIndex)
        << "the form always has the tag";
}
} // namespace
