// The document's component tree from the file's component-data block: through the real
// library beside the test with the components' looks, the flat list and its default look when
// the library is missing, and a file whose tree leaves a plot component without a node refused.
#include "viewer/document/CPlot3DDoc.h"

#include "tests/common/textures/TexturesTestSupport.h"
#include "tests/platform/TempFolder.h"
#include "tests/viewer/document/ComponentTreeBlock.h"
#include "tests/viewer/reader/PlotFileSamples.h"

#include "viewer/componentdata/CZuvLibraryLoader.h"

#include "viewer/treenodes/CObjManComp.h"

#include "viewer/fields/CPlotComponent.h"

#include "external/plotfile/CPlotFileWriter.h"
#include "external/zuvdata/CZuvData.h"

#include "common/looks/IColorLookupTable.h"
#include "common/textures/CTexturesLib.h"
#include "common/textures/CTexturesLibsContainer.h"

#include "model/looks/CVisualPropsFaced.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"

#include <gtest/gtest.h>

using namespace plotfile_test;
using textures_test::CScratchFolder;
using textures_test::WritePicture;

namespace
{

// The documents are locals of the tests, each with its own component factory, and so are destroyed
// before the folder and the UI service here. Write makes the input file, and m_ui collects the
// message boxes shown while it is opened.
class CPlot3DDocComponentsTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }

    /// Two components on nodes 1 and 2 of the tree (with `block3` a third on node 3); with
    /// `deviceParams` each step gives both an average temperature (code 3) and the step has a
    /// monitor point after them.
    std::string Write(const std::string& block, bool deviceParams = false, bool block3 = false)
    {
        TPlotFileModel model = SmallModel();
        TPlotComponentRecord wall = Component(6, 1, "wall"); // an enclosure wall patch
        // The link is a node number as text. It ties this plot component to the tree entry with
        // the same number, such as {"Wall", 1}.
        wall.link = "1";
        TPlotComponentRecord fan = Component(4, 1, "fan");
        fan.link = "2";
        if (deviceParams)
        {
            // The count has to agree with the number of records that the step holds for the
            // component below.
            wall.deviceParamCount = 1;
            fan.deviceParamCount = 1;
            // One list for each component, in the order wall, fan, holding pairs of code and
            // value. The two values differ, so a record that reached the wrong component would
            // show.
            model.steps[0].deviceParams = {{{3, 301.5f}}, {{3, 302.5f}}};
            model.steps[0].monitorPoints = {{"probe", {0.1f, 0.2f, 0.3f}, {1.0f, 2.0f, 3.0f}}};
        }
        // Copies both records, so their links and counts have to be set by now.
        model.components = {wall, fan};
        // The third component gets no device parameters; no test asks for both flags.
        if (block3)
        {
            TPlotComponentRecord third = Component(6, 1, "block");
            third.link = "3";
            model.components.push_back(third);
        }
        model.componentData = block;
        const std::string path = (m_folder.Path() / "case.plt").string();
        std::string cause;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(CPlotFileWriter::Write(path, model, cause)) << cause;
        return path;
    }

    TempFolder m_folder;
    CScriptedUiService m_ui;
    TScopedRegistration<IUiService> m_registration{m_ui};
};
} // namespace

// The names show where the nodes come from: the block says Wall and Fan, while the plot components
// are called wall and fan.
TEST_F(CPlot3DDocComponentsTest, TreeOfTheBlockThroughTheLibrary)
{
    CPlot3DDoc doc;
    doc.SetComponentDataFactory(MakeZuvLibraryFactory(ZUVDATA_FOLDER));
    // The factory has to be set before this call, because the tree is built while the file is
    // opened.
    ASSERT_TRUE(doc.OpenDocumentFile(Write(TreeBlock({{"Wall", 1}, {"Fan", 2}})).c_str()));
    const CObjManGroupComp* root = doc.GetComponentsRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName(), "Model");
    EXPECT_TRUE(root->IsBoard());
    EXPECT_TRUE(doc.HasBoards());
    ASSERT_EQ(root->GetChildCount(), 2);
    const auto* wall = dynamic_cast<const CObjManComp*>(root->GetChild(0));
    const auto* fan = dynamic_cast<const CObjManComp*>(root->GetChild(1));
    ASSERT_TRUE(wall && fan);
    EXPECT_EQ(wall->GetName(), "Wall");
    EXPECT_EQ(fan->GetName(), "Fan");
    // Node 2 has received the plot component whose link is "2", under the component's own name.
    ASSERT_EQ(fan->GetParts().size(), 1u);
    EXPECT_EQ(fan->GetParts()[0]->GetName(), "fan");
    double power = 0.0;
    EXPECT_TRUE(fan->GetTotalPower(power));
    EXPECT_EQ(power, 2.0);
    EXPECT_TRUE(m_ui.GetBoxes().empty());
}

TEST_F(CPlot3DDocComponentsTest, LooksOfTheBlockBecomeTheNodesLooks)
{
    CScratchFolder scratch;
    // Declared before the document and so destroyed after it, since the nodes' looks refer to
    // textures held here.
    CTexturesLibsContainer textures(nullptr, nullptr);
    textures.SetTempFolder(scratch.Get().c_str());
    CTexturesLib* library = textures.NewLibrary();
    ASSERT_TRUE(library);
    CTexture* wood = library->ImportImage(library, WritePicture(scratch, "wood", 8, 8, 1).c_str());
    ASSERT_TRUE(wood);
    // The block names a texture by its full name, so the name is taken from the imported texture
    // and not written out by hand.
    CString woodName;
    wood->GetFullName(woodName);

    TZuvLook plain;
    plain.color = 0x123456;
    TZuvLook solid;
    solid.textured = 1;
    solid.textureMode = 2;
    solid.textureName = woodName.GetString();
    TZuvLook faced;
    faced.perFace = 1;
    // All six faces get one colour first, so the faces not overwritten below show that a change to
    // one face leaves the others alone.
    for (TZuvFaceLook& face : faced.faces)
        face.color = 0x0000FF;
    faced.faces[1].color = 0xFF0000;
    faced.faces[5] = {1, 0, woodName.GetString(), 1};
    // A texture no library has.
    faced.faces[4] = {1, 0, "Elsewhere/Stone", 3};

    CPlot3DDoc doc;
    doc.SetComponentDataFactory(MakeZuvLibraryFactory(ZUVDATA_FOLDER));
    // The last argument adds the plot component linked to node 3, the node of the faced look.
    ASSERT_TRUE(doc.OpenDocumentFile(
        Write(TreeBlock({{"Wall", 1, plain}, {"Fan", 2, solid}, {"Block", 3, faced}}), false, true)
            .c_str()));
    const CObjManGroupComp* root = doc.GetComponentsRoot();
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetChildCount(), 3);
    const CVisualProps* looks[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        const auto* node = dynamic_cast<const CObjManComp*>(root->GetChild(i));
        ASSERT_TRUE(node);
        looks[i] = node->GetVisualProps();
        ASSERT_TRUE(looks[i]) << i;
    }

    // The As functions return the look itself when it is of the kind asked for.
    EXPECT_EQ(looks[0]->AsPlainColor(), looks[0]);
    EXPECT_EQ(looks[0]->GetColor(), 0x123456u);

    const CVisualPropsSolid* textured = looks[1]->AsTextured();
    ASSERT_TRUE(textured);
    // The same pointer, so the name in the block was resolved to the texture already in the
    // library and no second one was made.
    EXPECT_EQ(textured->GetTexture(), wood);
    EXPECT_EQ(textured->GetTextureMode(), 2);

    const CVisualPropsFaced* perFace = looks[2]->AsPerFace();
    ASSERT_TRUE(perFace);
    // Face n of the block is asked for as (n / 2, n % 2): face 1 is (0, 1), face 4 is (2, 0) and
    // face 5 is (2, 1).
    EXPECT_FALSE(perFace->IsFaceTextured(0, 0));
    EXPECT_EQ(perFace->GetFaceColor(0, 0), 0x0000FFu);
    EXPECT_EQ(perFace->GetFaceColor(0, 1), 0xFF0000u);
    EXPECT_TRUE(perFace->IsFaceTextured(2, 1));
    EXPECT_EQ(perFace->GetFaceTexture(2, 1), wood);
    EXPECT_EQ(perFace->GetFaceTextureMode(2, 1), 1);
    // The missing texture leaves the face textured without a texture.
    EXPECT_TRUE(perFace->IsFaceTextured(2, 0));
    EXPECT_EQ(perFace->GetFaceTexture(2, 0), nullptr);
    EXPECT_EQ(perFace->GetFaceTextureMode(2, 0), 3);
}

TEST_F(CPlot3DDocComponentsTest, FlatListNodesTakeTheDefaultLook)
{
    // Only id 0 gives the grey expected below, so a default look that asked for another id would
    // come out as 0x010203 and fail.
    class CColours : public IColorLookupTable
    {
    public:
        COLORREF GetColor(int id) const override { return id == 0 ? 0xC0C0C0 : 0x010203; }
    } colours;
    // Has to stand before the file is opened, as the nodes take their colours then.
    const TScopedRegistration<const IColorLookupTable> registration(colours);
    CPlot3DDoc doc;
    doc.SetComponentDataFactory([] { return nullptr; });
    ASSERT_TRUE(doc.OpenDocumentFile(Write(TreeBlock({{"Wall", 1}, {"Fan", 2}})).c_str()));
    const CObjManGroupComp* root = doc.GetComponentsRoot();
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetChildCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        const auto* node = dynamic_cast<const CObjManComp*>(root->GetChild(i));
        ASSERT_TRUE(node && node->GetVisualProps());
        EXPECT_EQ(node->GetVisualProps()->AsPlainColor(), node->GetVisualProps());
        EXPECT_EQ(node->GetVisualProps()->GetColor(), 0xC0C0C0u);
    }
}

TEST_F(CPlot3DDocComponentsTest, DeviceParametersOfComponentsOnTheTreeAreRead)
{
    // The steps hold records only for components on a node: the tree must stand before they
    // are read, or every record after the first is read out of place.
    CPlot3DDoc doc;
    doc.SetComponentDataFactory(MakeZuvLibraryFactory(ZUVDATA_FOLDER));
    ASSERT_TRUE(doc.OpenDocumentFile(Write(TreeBlock({{"Wall", 1}, {"Fan", 2}}), true).c_str()));
    EXPECT_TRUE(m_ui.GetBoxes().empty());
    ASSERT_EQ(doc.GetPlotComponentCount(), 2);
    // Both values are exact in single precision, so they come back from the file's floats
    // unchanged and can be compared without a tolerance.
    for (const auto& [index, expected] : {std::pair{0, 301.5}, std::pair{1, 302.5}})
    {
        SCOPED_TRACE(index);
        const CDeviceParamValues* params = doc.GetPlotComponent(index)->GetDeviceParams(0);
        ASSERT_NE(params, nullptr);
        double value = 0.0;
        EXPECT_TRUE(params->FindValue(3, value));
        EXPECT_EQ(value, expected);
    }
    // The monitor point follows the device parameters in the step, so it comes out right only if
    // exactly their length was read.
    ASSERT_EQ(doc.GetData().m_monitorPoints.size(), 1u);
    EXPECT_EQ(doc.GetData().m_monitorPoints[0].m_name, "probe");
}

// The file holds the same tree block as in the library test, but without the library its names and
// levels are not used: the root has a name of its own.
TEST_F(CPlot3DDocComponentsTest, MissingLibraryGivesTheFlatList)
{
    CPlot3DDoc doc;
    doc.SetComponentDataFactory([] { return nullptr; });
    ASSERT_TRUE(doc.OpenDocumentFile(Write(TreeBlock({{"Wall", 1}, {"Fan", 2}})).c_str()));
    const CObjManGroupComp* root = doc.GetComponentsRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName(), "Components list");
    ASSERT_EQ(root->GetChildCount(), 2);
    // The flat list keeps the order of the file's components, wall and then fan, and only the
    // enclosure wall starts hidden.
    EXPECT_TRUE(root->GetChild(0)->HasFlags(CObjManNode::kHidden)); // the enclosure wall
    EXPECT_FALSE(root->GetChild(1)->HasFlags(CObjManNode::kHidden));
}

TEST_F(CPlot3DDocComponentsTest, MissingLibraryReadsPastTheDeviceParameters)
{
    // The solver wrote the components' records; without the library they have no node and
    // their values are dropped, but the file still opens with what follows them.
    CPlot3DDoc doc;
    doc.SetComponentDataFactory([] { return nullptr; });
    ASSERT_TRUE(doc.OpenDocumentFile(Write(TreeBlock({{"Wall", 1}, {"Fan", 2}}), true).c_str()));
    EXPECT_TRUE(m_ui.GetBoxes().empty());
    // Finding the point intact shows that the dropped values were still read past.
    ASSERT_EQ(doc.GetData().m_monitorPoints.size(), 1u);
    EXPECT_EQ(doc.GetData().m_monitorPoints[0].m_name, "probe");
}

TEST_F(CPlot3DDocComponentsTest, PlotComponentWithoutANodeRefusesTheFile)
{
    CPlot3DDoc doc;
    doc.SetComponentDataFactory(MakeZuvLibraryFactory(ZUVDATA_FOLDER));
    // The fan's link is "2", but the block has only node 1. One component without a node is enough
    // to refuse the whole file.
    EXPECT_FALSE(doc.OpenDocumentFile(Write(TreeBlock({{"Wall", 1}})).c_str()));
    EXPECT_FALSE(doc.IsDataLoaded());
    // Checked with ASSERT because the next line reads the first box.
    ASSERT_EQ(m_ui.GetBoxes().size(), 1u);
    EXPECT_EQ(m_ui.GetBoxes()[0].text, "Invalid Quenvale file format");
}
