// The optimiser's model state around a case: the values of every property a case touches and
// the tolerances of every object grid come back exactly, values an object cannot give are left
// alone, and the open optimiser sheet hears of changed cases.
#include "studies/COptCenter.h"

#include "document/CSorvikDoc.h"

#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CObjectGrid.h"
#include "model/tree/NodeTree.h"
#include "studies/CGridSettingsUpdater.h"

#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "tests/document/DocCommandTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

#include <array>
#include <map>

namespace
{
/// A node whose properties 7 and 8 hold plain values; property 9 it cannot give.
class TValueNode : public CGroupObj
{
public:
    bool GetParamValue(int type, double& value) const override
    {
        const auto found = values.find(type);
        if (found == values.end())
            return false;
        value = found->second;
        return true;
    }
    bool SetParamValue(int type, double value) override
    {
        ++sets;
        values[type] = value;
        return true;
    }
    std::map<int, double> values{{7, 1.5}, {8, -2.25}};
    int sets = 0;
};

std::unique_ptr<COptCenterCase> CaseOver(std::initializer_list<std::pair<CNodeObj*, int>> parts)
{
    auto item = std::make_unique<COptCenterCase>();
    for (const auto& [object, property] : parts)
    {
        auto part = std::make_unique<COptCenterCasePart>();
        part->object = object;
        part->property = property;
        item->parts.push_back(std::move(part));
    }
    return item;
}

/// Gives the group an object grid whose tolerances are the given ones.
CGridGenSettings& AddGrid(CGroupObj* group, double a, double e, int isotropic)
{
    group->SetObjectGrid(std::make_unique<CObjectGrid>(group, GRID_ZONE));
    CGridGenSettings& settings = dynamic_cast<CObjectGrid*>(group->GetObjectGrid())->GetSettings();
    settings.ATolerance = {{a, a * 2, a * 3}, isotropic};
    settings.ETolerance = {{e, e / 2, e / 4}, 1 - isotropic};
    return settings;
}

class COptCenterModelStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.InitNewDocument();
        CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
        first = Add(interior, new TValueNode);
        inner = Add(first, new TValueNode);
        second = Add(interior, new TValueNode);
        study.SetDocument(&doc);
        doc.AddListener(&recorder);
    }
    void TearDown() override { doc.RemoveListener(&recorder); }

    template <class T> T* Add(CGroupObj* parent, T* node)
    {
        ObjRefHolder<CNodeObj> held(node);
        parent->AddChild(node);
        return node;
    }

    CQuietDoc doc;
    CHintRecorder recorder;
    COptCenter study;
    TValueNode* first = nullptr;
    TValueNode* inner = nullptr;
    TValueNode* second = nullptr;
};

TEST_F(COptCenterModelStateTest, TouchedValuesAndGridTolerancesComeBackExactly)
{
    CGridGenSettings& firstGrid = AddGrid(first, 1e-7, 0.003, 1);
    CGridGenSettings& innerGrid = AddGrid(inner, 0.1 / 3, 1.0 / 7, 0);
    const CGridGenSettings firstBefore = firstGrid;
    const CGridGenSettings innerBefore = innerGrid;

    // A property named twice is recorded twice and put back twice.
    const auto item = CaseOver({{first, 7}, {inner, 8}, {second, 7}, {first, 7}});
    study.SaveModelState(*item);
    ASSERT_EQ(study.GetSavedGrids().size(), 2u);
    EXPECT_EQ(study.GetSavedGrids()[0].group, first);
    EXPECT_EQ(study.GetSavedGrids()[1].group, inner);

    // The case changes the values and a study's grid refinement changes the tolerances.
    first->values[7] = 100.0;
    inner->values[8] = 1.0 / 3;
    second->values[7] = 1e300;
    firstGrid.ATolerance = {{0.5, 0.5, 0.5}, 0};
    innerGrid.ETolerance = {{0.25, 0.25, 0.25}, 1};
    recorder.hints.clear();

    study.RestoreModelState();
    EXPECT_EQ(first->values[7], 1.5);
    EXPECT_EQ(inner->values[8], -2.25);
    EXPECT_EQ(second->values[7], 1.5);
    EXPECT_TRUE(firstGrid.HasSameValues(firstBefore));
    EXPECT_TRUE(innerGrid.HasSameValues(innerBefore));
    EXPECT_EQ(firstGrid.ATolerance, firstBefore.ATolerance);
    EXPECT_EQ(innerGrid.ETolerance, innerBefore.ETolerance);
    ASSERT_FALSE(recorder.hints.empty());
    EXPECT_NE(recorder.Last() & kHintTreeChanged, 0u);
}

TEST_F(COptCenterModelStateTest, CloseGridLinesWidenTheirZonesToleranceUpToATenthOfTheModel)
{
    CGridGenSettings& firstGrid = AddGrid(first, 1e-6, 0.003, 0);
    CGridGenSettings& innerGrid = AddGrid(inner, 1e-6, 0.003, 1);
    CGridGenSettings& secondGrid = AddGrid(second, 0.05, 0.003, 1);
    first->SetName("First");
    inner->SetName("Inner");
    second->SetName("Second");
    const auto item = CaseOver({{first, 7}});
    study.SaveModelState(*item);
    const CNodeObj* root = doc.GetModelRoot();
    const CString firstPath = GetNodePath(first, root, true);
    const CString innerPath = GetNodePath(inner, root, true);
    const CString secondPath = GetNodePath(second, root, true);
    ASSERT_NE(firstPath, innerPath);
    ASSERT_NE(firstPath, secondPath);
    const std::vector<TCloseGridLines> close = {
        // Two pairs in the first zone: the wider gap counts; the order of a pair does not.
        {firstPath, 0, 0.10, 0.10002},
        {firstPath, 2, 0.30005, 0.30},
        // The inner zone's gap is above a tenth of the model's size: the tenth counts.
        {innerPath, 1, 0.0, 0.5},
        // The second zone's tolerance is already wider than its gap.
        {secondPath, 0, 0.2, 0.2001},
        // A zone no saved grid belongs to, and a gap that is not a number.
        {"Elsewhere", 0, 0.0, 1e-5},
        {firstPath, 1, 0.0, std::numeric_limits<double>::quiet_NaN()},
    };
    EXPECT_TRUE(WidenCloseGridTolerances(study.GetSavedGrids(), close, root, 2.0));
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(firstGrid.ATolerance.Data[axis], 5e-5, 1e-12) << axis;
        EXPECT_NEAR(innerGrid.ATolerance.Data[axis], 0.2, 1e-12) << axis;
    }
    EXPECT_EQ(firstGrid.ATolerance.Isotropic, 1);
    EXPECT_EQ(secondGrid.ATolerance.Data[0], 0.05);
    // Put back after the case as they were.
    study.RestoreModelState();
    EXPECT_EQ(firstGrid.ATolerance.Data[1], 2e-6);
    EXPECT_EQ(firstGrid.ATolerance.Isotropic, 0);
    EXPECT_FALSE(WidenCloseGridTolerances(study.GetSavedGrids(), {}, root, 2.0));
}

TEST_F(COptCenterModelStateTest, ValuesAnObjectCannotGiveAreNotWrittenBack)
{
    const auto item = CaseOver({{second, 9}, {second, 8}, {nullptr, 7}});
    study.SaveModelState(*item);
    ASSERT_EQ(study.GetSavedValues().size(), 1u);
    second->values[8] = 4.0;
    study.RestoreModelState();
    EXPECT_EQ(second->values.count(9), 0u);
    EXPECT_EQ(second->values[8], -2.25);
    EXPECT_EQ(second->sets, 1);
}

TEST_F(COptCenterModelStateTest, AGridRemovedDuringTheCaseIsSkipped)
{
    AddGrid(first, 0.01, 0.02, 1);
    AddGrid(second, 0.03, 0.04, 1);
    study.SaveModelState(*CaseOver({}));
    ASSERT_EQ(study.GetSavedGrids().size(), 2u);
    first->SetObjectGrid(nullptr);
    CGridGenSettings& secondGrid = dynamic_cast<CObjectGrid*>(second->GetObjectGrid())->GetSettings();
    secondGrid.ATolerance.Data[0] = 9.0;
    study.RestoreModelState();
    EXPECT_EQ(first->GetObjectGrid(), nullptr);
    EXPECT_EQ(secondGrid.ATolerance.Data[0], 0.03);
}

TEST_F(COptCenterModelStateTest, ADeletedNodeLeavesTheRecords)
{
    AddGrid(second, 0.03, 0.04, 1);
    study.SaveModelState(*CaseOver({{second, 7}, {first, 8}}));
    ASSERT_EQ(study.GetSavedValues().size(), 2u);
    // The document tells the study before the node goes.
    study.OnUpdate(&doc, kHintNodeDeleted, second);
    EXPECT_EQ(study.GetSavedValues().size(), 1u);
    EXPECT_TRUE(study.GetSavedGrids().empty());
    first->values[8] = 0.0;
    study.RestoreModelState();
    EXPECT_EQ(first->values[8], -2.25);
    EXPECT_EQ(second->sets, 0);
}

/// Keeps what the study told it.
class TDialogRecorder : public IOptCenterDialog
{
public:
    void OnCaseChanged(int status, int caseIndex, bool wholeTable) override
    {
        calls.push_back({status, caseIndex, wholeTable ? 1 : 0});
    }
    std::vector<std::array<int, 3>> calls;
};

TEST(COptCenterDialogTest, OnlyAnOpenSheetIsTold)
{
    COptCenter study;
    study.NotifyDialog(2, 0, false);
    TDialogRecorder sheet;
    study.SetDialog(&sheet);
    study.NotifyDialog(4, 3, false);
    study.NotifyDialog(0, -1, true);
    study.SetDialog(nullptr);
    study.NotifyDialog(2, 1, false);
    EXPECT_EQ(sheet.calls, (std::vector<std::array<int, 3>>{{4, 3, 0}, {0, -1, 1}}));
}
} // namespace
