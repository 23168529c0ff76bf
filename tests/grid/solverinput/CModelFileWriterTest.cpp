// The model file's tree: which nodes are written, their link ids from a counter of each
// writing, the sub-model's left-out sides, the limit of the 16-bit ids, the type codes, and the
// looks with their texture names and faces.
#include "grid/solverinput/CModelFileWriter.h"

#include "tests/model/LookTestHelpers.h"
#include "tests/platform/TempFolder.h"

#include "external/zuvdata/CZuvData.h"
#include "model/looks/CVisualPropsFaced.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"

#include "platform/CFileReplacement.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace
{
// The local holder lets go on return; the pointer stays good because the parent keeps its own
// reference to the child.
CCompObj* Add(CGroupObj& parent, int kind, const char* name)
{
    ObjRefHolder<CCompObj> component = CreateComponent(kind, GEOM_BOX);
    component->SetName(name);
    parent.AddChild(component.Get());
    return component.Get();
}

CGroupObj* AddGroup(CGroupObj& parent, const char* name)
{
    ObjRefHolder<CGroupObj> group(new CGroupObj);
    group->SetName(name);
    parent.AddChild(group.Get());
    return group.Get();
}

/// The names and link ids of the components below `node`, depth first.
void Collect(const CZuvNode* node, std::vector<std::pair<std::string, int>>& out)
{
    // A tree without written components has a null root, which gives an empty list here.
    if (!node)
        return;
    if (node->GetKind() == CZuvNode::EKind::Component)
    {
        out.emplace_back(node->GetName(), static_cast<const CZuvNodeComponent*>(node)->GetLinkId());
        return;
    }
    // What is not a component is taken for a group without a further check, so a new kind of node
    // would need its own branch before this cast.
    const auto* group = static_cast<const CZuvNodeGroup*>(node);
    for (int i = 0; i < group->GetCount(); ++i)
        Collect(group->GetAt(i), out);
}

class CModelFileWriterTest : public testing::Test
{
protected:
    CModelFileWriterTest() : m_root(new CGroupObj) { m_root->SetName("Model"); }

    // Returns names with link ids and leaves m_ids filled for the case to look into. The names are
    // copied into the list because the data is released before the return.
    std::vector<std::pair<std::string, int>> Build(const TModelFileContext& context)
    {
        CZuvData* data = nullptr;
        std::string error;
        EXPECT_TRUE(CModelFileWriter::BuildData(m_root.Get(), context, m_ids, &data, error));
        std::vector<std::pair<std::string, int>> out;
        // The check above does not end the case, so data can still be null here after a failed
        // build.
        if (data)
        {
            Collect(data->GetRootObject(), out);
            data->Release();
        }
        return out;
    }

    ObjRefHolder<CGroupObj> m_root;
    TPropertyIdMap m_ids;
};

using TNamedIds = std::vector<std::pair<std::string, int>>;

// The cutout and the disabled block are not written, and their group goes with them. They use up
// no number either: b is 2, right after a.
TEST_F(CModelFileWriterTest, ComponentsAreNumberedInModelOrderAndEmptyGroupsVanish)
{
    CCompObj* a = Add(*m_root, PROPS_SBL, "a");
    CGroupObj* empty = AddGroup(*m_root, "empty");
    Add(*empty, PROPS_CUT, "cutout");
    Add(*empty, PROPS_SBL, "off")->ModifyFlags(NODE_DISABLED, 0);
    CGroupObj* board = AddGroup(*m_root, "board");
    Add(*board, PROPS_HS3, "b");
    CCompObj* probe = Add(*board, PROPS_MPO, "probe");
    Add(*m_root, PROPS_PLT, "c");

    const TNamedIds first = Build({});
    EXPECT_EQ(first, (TNamedIds{{"a", 1}, {"b", 2}, {"probe", 3}, {"c", 4}}));
    EXPECT_EQ(m_ids.at(a), 1);
    EXPECT_EQ(m_ids.at(probe), 3);
    // Four written components, four entries: the skipped ones must not appear in the map with some
    // leftover id.
    EXPECT_EQ(m_ids.size(), 4u);
    // A second writing numbers alike.
    EXPECT_EQ(Build({}), first);
}

TEST_F(CModelFileWriterTest, LooksGoWithTheirTextureNamesAndFaces)
{
    CTestTextureLibrary textures;
    CTestTexture* wood = textures.Add("Standard/Wood");
    // Solid blocks of a box have looks that can paint their faces.
    auto* plain =
        dynamic_cast<CVisualPropsFaced*>(Add(*m_root, PROPS_SBL, "plain")->GetVisualProps());
    auto* solid =
        dynamic_cast<CVisualPropsFaced*>(Add(*m_root, PROPS_SBL, "solid")->GetVisualProps());
    auto* faced =
        dynamic_cast<CVisualPropsFaced*>(Add(*m_root, PROPS_SBL, "faced")->GetVisualProps());
    // The casts give null if a look cannot paint faces. Ending the case here keeps the calls below
    // from going through a null pointer.
    ASSERT_TRUE(plain && solid && faced);
    plain->SetColor(0x123456);
    solid->SetColor(0x00FF00);
    solid->SetTexture(wood, 2);
    faced->SetColor(0x0000FF);
    // The faces are addressed by axis and side and stored in one row at 2 * axis + side. So (0, 1)
    // is checked below as faces[1] and (2, 1) as faces[5].
    faced->SetFaceColor(0, 1, 0xFF0000);
    faced->SetFaceTexture(2, 1, wood, 1);
    // A face whose texture is not at hand goes as its colour.
    faced->SetFaceTexture(2, 0, nullptr, 3);

    CZuvData* data = nullptr;
    std::string error;
    ASSERT_TRUE(CModelFileWriter::BuildData(m_root.Get(), {}, m_ids, &data, error)) << error;
    const auto* root = static_cast<const CZuvNodeGroup*>(data->GetRootObject());
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetCount(), 3);
    const auto look = [&](int i)
    { return static_cast<const CZuvNodeComponent*>(root->GetAt(i))->GetVisualProps(); };

    TZuvLook expected;
    expected.color = 0x123456;
    EXPECT_EQ(look(0), expected);

    expected = TZuvLook{};
    expected.color = 0x00FF00;
    expected.textured = 1;
    expected.textureMode = 2;
    expected.textureName = "Standard/Wood";
    EXPECT_EQ(look(1), expected);

    expected = TZuvLook{};
    expected.color = 0x0000FF;
    expected.perFace = 1;
    // Once one face differs, every face is written with a look of its own, and those without a
    // colour set take the colour of the whole. This also covers faces[4], whose texture is null.
    for (TZuvFaceLook& face : expected.faces)
        face.color = 0x0000FF;
    expected.faces[1].color = 0xFF0000;
    // A textured face still carries its colour, here the one of the whole look, beside the
    // texture's name and mode.
    expected.faces[5] = {1, 0x0000FF, "Standard/Wood", 1};
    EXPECT_EQ(look(2), expected);
    data->Release();
}

TEST_F(CModelFileWriterTest, ATreeWithoutWrittenComponentsHasNoRoot)
{
    Add(*AddGroup(*m_root, "g"), PROPS_CUT, "cutout");
    CZuvData* data = nullptr;
    std::string error;
    ASSERT_TRUE(CModelFileWriter::BuildData(m_root.Get(), {}, m_ids, &data, error));
    // An empty model is not an error: the build succeeds, and readers of the data have to allow
    // for a null root.
    EXPECT_EQ(data->GetRootObject(), nullptr);
    data->Release();
}

// The sides left out take no number here, so Door is 1 and Chip is 2. The elements file differs:
// its record numbers keep the gaps.
TEST_F(CModelFileWriterTest, ASubModelLeavesOutItsAutomaticSidesAndNumbersOn)
{
    Add(*m_root, PROPS_EWP, FormatSideKindName(PROPS_EWP).GetString());
    Add(*m_root, PROPS_EWP, "Door");
    Add(*m_root, PROPS_EVT, "Vent");
    Add(*m_root, PROPS_SBL, "Chip");
    TModelFileContext submodel;
    // The flag is the negative: false means that a sub-model is written. The default context
    // writes all four components, as the last check shows.
    submodel.noSubmodel = false;
    EXPECT_EQ(Build(submodel), (TNamedIds{{"Door", 1}, {"Chip", 2}}));
    EXPECT_EQ(Build({}).size(), 4u);
}

TEST_F(CModelFileWriterTest, MoreComponentsThanTheIdsCanNumberAreRefused)
{
    // One component more than the limit. The ids end at 65534, and 65535 is what the elements file
    // writes for a component without an id, so it cannot be given out.
    for (int i = 0; i < kMaxPropertyIds + 1; ++i)
        Add(*m_root, PROPS_NUL, "n");
    TempFolder folder;
    const std::string path = folder / "zuv.dat";
    WriteTextFile(path, "old");
    std::string error;
    EXPECT_FALSE(CModelFileWriter::WriteModelFile(path, m_root.Get(), {}, m_ids, error));
    EXPECT_NE(error.find("65535 components"), std::string::npos) << error;
    EXPECT_NE(error.find("65534"), std::string::npos) << error;
    EXPECT_EQ(ReadTextFile(path), "old");
    // A refused writing leaves no part of the numbering behind, so the map cannot be mistaken for
    // that of a written file.
    EXPECT_TRUE(m_ids.empty());
}

TEST_F(CModelFileWriterTest, AFileThatCannotBeWrittenIsNamed)
{
    Add(*m_root, PROPS_SBL, "a");
    TempFolder folder;
    const std::string path = folder / "zuv.dat";
    CReplacementFailurePoint failure(CFileReplacement::Step::Write, ENOSPC);
    std::string error;
    EXPECT_FALSE(CModelFileWriter::WriteModelFile(path, m_root.Get(), {}, m_ids, error));
    EXPECT_NE(error.find("\"" + path + "\""), std::string::npos) << error;
}

TEST_F(CModelFileWriterTest, TypeCodesFollowKindAndGeometry)
{
    // For some kinds the code depends on the geometry too: PROPS_SBL gives 17, 52 or 1. Different
    // kinds can also share a code, as PROPS_SBL and PROPS_PVR do with 52 for geometry 12, so a
    // code does not lead back to one kind.
    const struct
    {
        int kind;
        int geometry;
        int code;
    } cases[] = {
        {PROPS_SBL, 3, 17}, {PROPS_SBL, 12, 52}, {PROPS_SBL, 0, 1},  {PROPS_PVR, 12, 52},
        {PROPS_PVR, 0, 2},  {PROPS_PLT, 2, 16},  {PROPS_PLT, 10, 40}, {PROPS_FAN, 2, 59},
        {PROPS_HS2, 0, 7},  {PROPS_CLP, 0, 15},  {PROPS_SMO, 0, 32}, {PROPS_MPO, 0, 50},
        {PROPS_CTR, 0, 35}, {PROPS_THV, 0, 39},  {PROPS_RGN, 0, 43}, {PROPS_NUL, 0, 0},
        {PROPS_PCM, 1, 57},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(CModelFileWriter::ComponentTypeCode(c.kind, c.geometry), c.code);
    }
    EXPECT_EQ(CModelFileWriter::GroupTypeCode(*m_root), 18);
}
} // namespace
