// Bound probe nodes are found by path below a root and named from the document's model root;
// paths of the oldest files (no leading slash, backslashes) name the same nodes.
#include "model/tree/NodePaths.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeNotes.h"
#include "model/tree/NodeFlags.h"

#include "tests/model/FakeModelDocument.h"

#include <gtest/gtest.h>

namespace
{
// Builds a three-level tree, Package over Board over Chip, and checks lookup by path, naming by
// path and membership against it. Lookup takes any start node, while naming and membership measure
// from the document's m_pModelRoot, which SetUp points at the same root. Tests for failure preset
// the output string, so they also see whether a refused call left it alone.
class NodePathsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root->SetName("Package");
        m_group->SetName("Board");
        m_probe = CreateComponent(0, 1);
        m_probe->SetName("Chip");
        m_group->AddChild(m_probe.Get());
        m_root->AddChild(m_group.Get());
        m_document.m_pModelRoot = m_root.Get();
    }

    CFakeModelDocument m_document;
    ObjRefHolder<CGroupObj> m_root{new CGroupObj};
    ObjRefHolder<CGroupObj> m_group{new CGroupObj};
    ObjRefHolder<CCompObj> m_probe;
};

TEST_F(NodePathsTest, FindsNodesByEveryStoredPathForm)
{
    const struct
    {
        const char* path;
        bool found;
    } cases[] = {
        {"/Board/Chip", true},  {"Board/Chip", true},    {"\\Board\\Chip", true},
        {"Board\\Chip", true},  {"/Board/Other", false}, {"/Chip", false},
        {"Board//Chip", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        // The search begins among the children of the start node, so "/Chip" fails: Chip lies one
        // level further down, under Board.
        EXPECT_EQ(FindBoundNodeByPath(*m_root, c.path), c.found ? m_probe.Get() : nullptr);
    }
    // Started at Board, the same probe is just "Chip"; paths are relative to the node passed in.
    EXPECT_EQ(FindBoundNodeByPath(*m_group, "Chip"), m_probe.Get());
}

TEST_F(NodePathsTest, NamesAndPlacesOnlyNodesOfTheModel)
{
    CString path = "untouched";
    EXPECT_TRUE(GetBoundNodePath(m_document, *m_probe, path));
    EXPECT_EQ(path, "/Board/Chip");
    EXPECT_EQ(FindBoundNodeByPath(*m_root, path), m_probe.Get());
    EXPECT_TRUE(IsNodeInModel(m_document, *m_probe));
    EXPECT_TRUE(IsNodeInModel(m_document, *m_root));

    // Made with the same arguments as the probe, so only its missing place under the root can
    // account for the refusal.
    ObjRefHolder<CCompObj> outside = CreateComponent(0, 1);
    path = "untouched";
    EXPECT_FALSE(GetBoundNodePath(m_document, *outside, path));
    EXPECT_EQ(path, "untouched");
    EXPECT_FALSE(IsNodeInModel(m_document, *outside));

    // The probe still hangs under m_root here, but without a model root in the document no node
    // counts as part of the model.
    m_document.m_pModelRoot = nullptr;
    EXPECT_FALSE(GetBoundNodePath(m_document, *m_probe, path));
    EXPECT_FALSE(IsNodeInModel(m_document, *m_probe));
}

TEST_F(NodePathsTest, HiddenLevelsAreLeftOutOfTheName)
{
    m_group->ModifyFlags(NODE_PATH_HIDDEN, 0);
    CString path;
    EXPECT_TRUE(GetBoundNodePath(m_document, *m_probe, path));
    EXPECT_EQ(path, "/Chip");
    EXPECT_TRUE(IsNodeInModel(m_document, *m_probe)) << "hidden levels still hold model nodes";
}

TEST_F(NodePathsTest, ObjectsThatAreNoTreeNodes)
{
    // Model objects outside the tree (notes, say) neither hold nor are probe nodes.
    const ObjRefHolder<CNodeNotes> notes(new CNodeNotes);
    EXPECT_EQ(FindBoundNodeByPath(*notes, "/Board/Chip"), nullptr);
    // Even a path that asks for no level below the start gives null when the start is no tree
    // node.
    EXPECT_EQ(FindBoundNodeByPath(*notes, ""), nullptr);
    CString path = "untouched";
    EXPECT_FALSE(GetBoundNodePath(m_document, *notes, path));
    EXPECT_EQ(path, "untouched");
    EXPECT_FALSE(IsNodeInModel(m_document, *notes));
}
} // namespace
