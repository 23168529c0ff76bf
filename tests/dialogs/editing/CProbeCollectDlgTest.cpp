// The probe picker on a real document: the monitored objects and gauges by path, the current
// object left out, and the path of exactly one selected row as the answer.
#include "dialogs/editing/CProbeCollectDlg.h"

#include "tests/document/EditTestSupport.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/NodePaths.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The fixture puts two probes and a gauge into the interior of a real document and keeps them in
// m_nodes in the order they were added. The test makes the last probe current, opens the picker
// once per case, selects rows in the handler and compares the answer after OK. Rows 0 and 1
// therefore match m_nodes[0] and m_nodes[1].
class CProbeCollectDlgTest : public CEditTestBase
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_host.Install();
        CGroupObj* interior = doc.GetPackageRoot()->GetInterior();
        for (const auto& [kind, name] :
             std::vector<std::pair<int, const char*>>{{PROPS_MPO, "Probe A"},
                                                      {PROPS_GAU, "Gauge"},
                                                      {PROPS_MPO, "Probe B"}})
        {
            ObjRefHolder<CCompObj> made = CreateComponent(kind, GEOM_BOX);
            made->SetName(name);
            interior->AddChild(made.Get());
            // The raw pointer stays usable after the holder goes out of scope, because the
            // interior keeps the child.
            m_nodes.push_back(made.Get());
        }
    }
    // Undoes the Install made in SetUp, so the host does not stay in place for later tests.
    void TearDown() override { m_host.Uninstall(); }

    // Asks GetBoundNodePath for the expected text, so the test does not spell out the path format;
    // a node that has no path fails the test.
    std::string PathOf(CNodeObj* node)
    {
        CString path;
        EXPECT_TRUE(GetBoundNodePath(doc, *node, path));
        return path.GetString();
    }

    CHeadlessHost m_host;
    std::vector<CNodeObj*> m_nodes;
};
} // namespace

TEST_F(CProbeCollectDlgTest, OneSelectedRowGivesItsPathOthersNone)
{
    // Probe B becomes the current object, which leaves Probe A and Gauge as the two rows.
    ASSERT_EQ(doc.SetCurrentObject(m_nodes[2], false, true, true), 1);
    struct TCase
    {
        const char* name;
        std::vector<int> rows;
        std::string path;
    };
    // Row 1 is the gauge, so a single selection answers with the gauge's path. No row or two rows
    // give an empty path.
    const TCase cases[] = {
        {"one", {1}, PathOf(m_nodes[1])},
        {"none", {}, ""},
        {"two", {0, 1}, ""},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProbeCollectDlg dialog(&doc);
        std::vector<std::string> listed;
        std::vector<int> images;
        m_host.OnModal(
            [&](CDialog& d)
            {
                CListCtrl& list = dialog.GetList();
                for (int i = 0; i < list.GetItemCount(); ++i)
                {
                    listed.emplace_back(list.GetItemText(i, 0).GetString());
                    images.push_back(list.GetItemImage(i));
                }
                // Selection states are added one by one, so {0, 1} leaves both rows selected.
                for (int row : c.rows)
                    list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
                CHeadlessHost::Click(d, IDOK);
            });
        // OK closes the dialog in all three cases; an unusable selection shows only in the empty
        // path.
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(std::string(dialog.GetPath().GetString()), c.path);
        // The current probe is not offered; probes and gauges have their own pictures.
        EXPECT_EQ(listed, (std::vector<std::string>{PathOf(m_nodes[0]), PathOf(m_nodes[1])}));
        EXPECT_EQ(images, (std::vector<int>{CProbeCollectDlg::kProbeImage,
                                            CProbeCollectDlg::kOtherImage}));
    }
}
