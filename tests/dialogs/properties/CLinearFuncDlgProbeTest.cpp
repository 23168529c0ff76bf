// The table editor's temperature source on a real document: probe paths are looked up below
// the model root and bound on OK when they name a probe (or a gauge); a path that names
// anything else is refused with its message and leaves the source as it was; a bound probe's
// path is shown and found again.
#include "dialogs/properties/CLinearFuncDlg.h"

#include "tests/document/EditTestSupport.h"
#include "tests/model/FakeDocumentSource.h"

#include "model/props/CDependentPropObjImpl.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"

#include "foundation/CPieceLinearFuncEditor.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Runs the editor modally against a document that holds one probe and one gauge, and checks what
// reaches the CDependentPropObjImpl passed to it. Accept types a mode and two paths, presses OK
// and reports whether the dialog closed; the tests then look at the source's bound nodes, mode and
// constant. The table stays empty throughout, since only the source matters. The document has to
// be the active one while paths are looked up, which m_source and m_active see to.
class CLinearFuncDlgProbeTest : public CEditTestBase
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_host.Install();
        // m_active registered m_source when the fixture was constructed; the document it hands out
        // is set only here.
        m_source.m_pDocument = &doc;
        CGroupObj* interior = doc.GetPackageRoot()->GetInterior();
        probe = Add(interior, PROPS_MPO, "Probe");
        gauge = Add(interior, PROPS_GAU, "Gauge");
        m_func.Assign(new CPieceLinearFunc);
        m_editor.Assign(new CPieceLinearFunc::CEditorSortByArgument);
        m_editor->SetFunc(m_func.Get());
    }
    void TearDown() override { m_host.Uninstall(); }

    // The local holder lets go on return, so the raw pointer handed back relies on the parent
    // keeping its new child.
    static CCompObj* Add(CGroupObj* parent, int kind, const char* name)
    {
        ObjRefHolder<CCompObj> made = CreateComponent(kind, GEOM_BOX);
        made->SetName(name);
        parent->AddChild(made.Get());
        return made.Get();
    }
    /// The path the dialog shows for a node.
    CString PathOf(CNodeObj* node)
    {
        // A throwaway source with the node in slot 0 yields the path, so the tests never spell out
        // the path format themselves.
        CDependentPropObjImpl bound;
        bound.SetBoundNode(0, node);
        return GetDependentPropNodePath(bound, 0);
    }
    /// Runs the editor on the source: mode and paths typed, then OK; whether it closed.
    bool Accept(CDependentPropObjImpl& source, bool fromProbe, const CString& t1,
                const CString& t2, std::string* shownT1 = nullptr)
    {
        CLinearFuncDlg dialog(nullptr, m_editor.Get(), &source);
        dialog.SetColumns("Power", "T1 - T2", 19, "Power", 14, false);
        m_host.OnModal(
            [&](CDialog& d)
            {
                // Read before anything is typed, so it is the text the dialog itself put there.
                if (shownT1)
                    *shownT1 = d.GetDlgItemText(CLinearFuncDlg::IDC_T1_PATH).GetString();
                // The mode is set first because it decides which of the T2 controls is enabled.
                CHeadlessHost::Click(d, fromProbe ? CLinearFuncDlg::IDC_T2_FROM
                                                  : CLinearFuncDlg::IDC_T2_CONSTANT);
                CHeadlessHost::Type(d, CLinearFuncDlg::IDC_T1_PATH, t1);
                CHeadlessHost::Type(d, CLinearFuncDlg::IDC_T2_PATH, t2);
                if (!fromProbe)
                    CHeadlessHost::Type(d, CLinearFuncDlg::IDC_T2_VALUE, "310");
                CHeadlessHost::Click(d, IDOK);
            });
        // A refused OK leaves the dialog open when the script ends, and DoModal then returns
        // something other than IDOK; false therefore means refused.
        return dialog.DoModal() == IDOK;
    }

    CHeadlessHost m_host;
    CFakeDocumentSource m_source;
    // Has to stay below m_source: members are built in this order and destroyed in reverse, so the
    // registration never outlives what it refers to.
    TScopedRegistration<IActiveDocumentSource> m_active{m_source};
    CCompObj* probe = nullptr;
    CCompObj* gauge = nullptr;
    ObjRefHolder<CPieceLinearFunc> m_func;
    ObjRefHolder<CPieceLinearFunc::CEditor> m_editor;
};
} // namespace

TEST_F(CLinearFuncDlgProbeTest, ProbesAreBoundOnlyWhenBothAreRight)
{
    const CString probePath = PathOf(probe);
    ASSERT_FALSE(probePath.IsEmpty());
    struct TCase
    {
        const char* name;
        bool fromProbe;
        CString t1;
        CString t2;
        bool accepted;
        CNodeObj* node0;
        CNodeObj* node1;
    };
    // Slot 0 takes T1 and slot 1 takes T2. In "T2 is no probe" T1 is valid, yet slot 0 is expected
    // to stay null: both paths have to pass before either is bound. An empty path is refused like
    // a wrong one.
    const TCase cases[] = {
        {"constant T2", false, probePath, "", true, probe, nullptr},
        {"a gauge and a probe", true, PathOf(gauge), probePath, true, gauge, probe},
        {"T2 is no probe", true, probePath, PathOf(block), false, nullptr, nullptr},
        {"T1 missing", false, "/Nowhere", "", false, nullptr, nullptr},
        {"T1 empty", true, "", probePath, false, nullptr, nullptr},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_host.ClearMessageBoxes();
        CDependentPropObjImpl source;
        // Unlike the 310 that Accept types in constant mode, so the value afterwards tells whether
        // the dialog wrote the constant.
        source.SetConstC(300.0);
        EXPECT_EQ(Accept(source, c.fromProbe, c.t1, c.t2), c.accepted);
        EXPECT_EQ(source.GetBoundNode(0), c.node0);
        EXPECT_EQ(source.GetBoundNode(1), c.node1);
        EXPECT_EQ(m_host.GetMessageBoxes().size(), c.accepted ? 0u : 1u);
        if (c.accepted)
        {
            EXPECT_EQ(source.GetArgumentMode(), c.fromProbe ? CDependentPropObjImpl::kBothNodes
                                                            : CDependentPropObjImpl::kNodeAndConstant);
            // With both nodes bound the constant is left at 300; only the constant mode stores the
            // typed 310.
            EXPECT_EQ(source.GetConstC(), c.fromProbe ? 300.0 : 310.0);
        }
        else
            EXPECT_EQ(source.GetConstC(), 300.0);
    }
}

TEST_F(CLinearFuncDlgProbeTest, ABoundProbeIsShownAndFoundAgain)
{
    CDependentPropObjImpl source;
    source.SetBoundNode(0, probe);
    source.SetArgumentMode(CDependentPropObjImpl::kNodeAndConstant);
    std::string shown;
    // The path typed is the one already shown, so OK has to resolve it back to the same node.
    ASSERT_TRUE(Accept(source, false, PathOf(probe), "", &shown));
    EXPECT_EQ(shown, std::string(PathOf(probe).GetString()));
    EXPECT_EQ(source.GetBoundNode(0), probe);
}
