// IC packages in a project: the Components menu's inserts (two-resistor and BGA packages made by
// class name), a project that saves byte for byte the same after a reopen, and the upgrade of
// older projects reaching the resistor set that a two-resistor package's layout keeps.
#include "objects/packages/CChipObj.h"
#include "objects/packages/CChipObjLayout_Bga.h"
#include "objects/packages/CChipObjLayout_RES.h"

#include "document/CRMUpdater.h"
#include "document/CSorvikDoc.h"

#include "model/props/CProps_RES.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeTree.h"

#include "platform/window/CHeadlessHost.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PackageDocumentTest : public CDocWithObjectsTestBase
{
protected:
    void SetUp() override { windows.Install(); }
    void TearDown() override { windows.Uninstall(); }

    void Run(UINT id) { doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    CChipObj* Current() const { return dynamic_cast<CChipObj*>(doc.GetCurrentObject()); }

    CHeadlessHost windows;
    TempFolder folder{"sorvik-packages"};
};

TEST_F(PackageDocumentTest, InsertsMakeThePackageOfTheirType)
{
    const struct
    {
        UINT command;
        int type;
        int generated;
        int menuChoice;
        TPoint3D size;
    } cases[] = {{32965, 0, 1, 0, {0.04, 0.04, 0.003}},
                 {33022, 0, 1, 7, {0.04, 0.04, 0.003}},
                 {33023, 3, 6 + 32, 7, {0.007874, 0.01905, 0.003683}},
                 {33024, 2, 7, 7, {0.027, 0.027, 0.00292}},
                 {33025, 4, 6 + 132, 7, {0.0132, 0.0132, 0.00225}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.command);
        Run(c.command);
        CChipObj* package = Current();
        ASSERT_NE(package, nullptr);
        EXPECT_EQ(package->GetParent(), doc.GetPackageRoot()->GetInterior());
        ASSERT_NE(package->GetChipLayout(), nullptr);
        EXPECT_EQ(package->GetChipLayout()->GetType(), c.type);
        EXPECT_EQ(package->GetGeneratedCount(), c.generated);
        EXPECT_FALSE(package->GetName().IsEmpty());
        if (c.type == 0)
        {
            EXPECT_EQ(package->GetChild(0)->GetName(), package->GetName());
        }
        EXPECT_NEAR(package->GetSize().x, c.size.x, 1e-15);
        EXPECT_NEAR(package->GetSize().y, c.size.y, 1e-15);
        EXPECT_NEAR(package->GetSize().z, c.size.z, 1e-15);
        if (c.menuChoice)
        {
            EXPECT_EQ(host.choices[c.menuChoice], static_cast<int>(c.command));
        }
    }
}

TEST_F(PackageDocumentTest, ASavedProjectReopensToTheSameBytes)
{
    Run(33024);
    ASSERT_NE(Current(), nullptr);
    Run(33022);
    ASSERT_NE(Current(), nullptr);
    const std::string first = folder / "first.hcc";
    const std::string second = folder / "second.hcc";
    ASSERT_TRUE(doc.DoSave(first.c_str()));

    CQuietDoc reopened;
    ASSERT_TRUE(reopened.OpenDocumentFile(first.c_str()));
    EXPECT_TRUE(reopened.messages.empty());
    ASSERT_TRUE(reopened.DoSave(second.c_str()));
    EXPECT_EQ(ReadBytes(first), ReadBytes(second));
}

TEST(PackageUpgradeTest, BodyResistorInAPackageLayoutBecomesANetworkOnce)
{
    ObjRefHolder<CChipObj> package(new CChipObj(0));
    package->SetDefaults(nullptr);
    auto* layout = dynamic_cast<CChipObjLayout_RES*>(package->GetLayout());
    layout->Width = 0.02;
    layout->Length = 0.01;
    layout->Thickness = 0.002;
    package->Regenerate();
    CProps_RES* resistor = layout->GetResistorProps();
    resistor->SetModelType(RESISTOR_MODEL_BODY);
    resistor->SetBodyConductivity(2.0);
    // As the document walks its trees on loading, groups included; the package's block is gone
    // from this one, so only the layout holds the set.
    package->RemoveGeneratedChildren();
    CRMUpdater updater;
    NodeTraversalSetup setup;
    setup.processor = &updater;
    setup.visitGroups = true;
    (void)TraverseNodeTree(setup, package.Get());
    EXPECT_EQ(resistor->GetModelType(), RESISTOR_MODEL_NETWORK);
    EXPECT_EQ(resistor->GetNetworkType(), 5);
    // z / (2 x y k) and x / (2 y z k), from the package's size.
    EXPECT_DOUBLE_EQ(resistor->GetResistanceJB(), 2.5);
    EXPECT_DOUBLE_EQ(resistor->GetResistanceJC(), 2.5);
    EXPECT_DOUBLE_EQ(resistor->GetResistanceJS(), 250.0);
}

} // namespace
