// Modeless property dialogs on the headless host: creation under a parent, self-deletion when
// the window goes, and the failures (no template, no parent for a child template, a window
// that ends during its own initialisation, a second creation) that leave the dialog to its
// creator.
#include "ui/CPropDlgBase.h"

#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

namespace
{
// Checks who must free a property dialog after each outcome of CreateModeless and DoModal. Every
// test makes a CTestPropDlg that refers to the fixture's m_destroyed, so the count can still be
// read once the dialog is gone. After a successful CreateModeless the end of the window frees the
// object; after a failed one, or a modal run, its creator still owns it. The templates are
// registered in SetUp, before any dialog looks one up.
constexpr UINT kPopupTemplate = 64101;
constexpr UINT kChildTemplate = 64102;
constexpr UINT kHostTemplate = 64103;
// Must stay out of RegisterTemplates, or the "no template" case would find one.
constexpr UINT kMissingTemplate = 64199;
constexpr int kNameEdit = 1001;

void RegisterTemplates()
{
    // The ids inside the raw strings repeat the constants above by hand, so change both together.
    CDialogTemplate::Register(CDialogTemplate::Parse(R"({
        "id": 64101, "caption": "Block Properties", "style": ["caption", "sysmenu"],
        "controls": [{"id": 1001, "kind": "edit"}],
        "buttons": {"side": "bottom", "controls": [
            {"id": 1, "kind": "button", "text": "OK", "style": ["default"]},
            {"id": 2, "kind": "button", "text": "Cancel"}]}})",
                                                     "popup"));
    CDialogTemplate::Register(CDialogTemplate::Parse(
        R"({"id": 64102, "style": ["child"], "controls": [{"id": 1001, "kind": "edit"}]})",
        "child"));
    CDialogTemplate::Register(CDialogTemplate::Parse(
        R"({"id": 64103, "caption": "Host", "controls": [{"id": 1002, "kind": "edit"}]})", "host"));
}

/// Counts its destructions, so that tests see who deleted it.
class CTestPropDlg : public CPropDlgBase
{
public:
    CTestPropDlg(UINT nIDTemplate, int& destroyed, CWnd* parent = nullptr)
        : CPropDlgBase(nIDTemplate, nullptr, parent), m_destroyed(destroyed)
    {
    }
    ~CTestPropDlg() override { ++m_destroyed; }

    // Set this before CreateModeless, because OnInitDialog reads it while that call is still
    // running.
    bool m_endDuringInit = false;
    bool m_modelessAtInit = false;

protected:
    BOOL OnInitDialog() override
    {
        // Sampled first, since a failed creation has cleared the mark by the time CreateModeless
        // returns.
        m_modelessAtInit = IsModeless();
        if (m_endDuringInit)
        {
            // Ends the window while CreateModeless is still on the stack. The object has to
            // survive this, as the test goes on to query and delete it.
            DestroyWindow();
            return FALSE;
        }
        return CPropDlgBase::OnInitDialog();
    }

private:
    // A reference to the fixture's counter, which must outlive the dialog because the destructor
    // writes to it.
    int& m_destroyed;
};

class CPropDlgBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTemplates();
        m_host.Install();
    }
    CHeadlessHost m_host;
    int m_destroyed = 0;
};

TEST_F(CPropDlgBaseTest, ModelessDialogOwnsItselfOnceCreated)
{
    // Made with new because it deletes itself; a local object would be destroyed a second time at
    // the end of its scope.
    auto* dlg = new CTestPropDlg(kPopupTemplate, m_destroyed);
    ASSERT_TRUE(dlg->CreateModeless());
    EXPECT_TRUE(dlg->IsModeless());
    EXPECT_TRUE(dlg->m_modelessAtInit) << "the mark is set before the window is made";
    EXPECT_NE(dlg->GetSafeHwnd(), nullptr);
    EXPECT_NE(dlg->GetDlgItem(kNameEdit), nullptr);
    EXPECT_FALSE(dlg->IsModal());
    EXPECT_TRUE(dlg->IsKindOf(RUNTIME_CLASS(CPropDlgBase)));

    // The pointer dangles from here on, so only the fixture's counter may be read.
    dlg->DestroyWindow();
    EXPECT_EQ(m_destroyed, 1);
}

TEST_F(CPropDlgBaseTest, ModelessDialogIsCreatedUnderItsParent)
{
    CDialog host(kHostTemplate);
    ASSERT_TRUE(host.Create(kHostTemplate));
    auto* dlg = new CTestPropDlg(kChildTemplate, m_destroyed, &host);
    ASSERT_TRUE(dlg->CreateModeless());
    EXPECT_EQ(dlg->GetParent(), &host);
    // Destroying the parent takes the child dialog, which deletes itself.
    host.DestroyWindow();
    EXPECT_EQ(m_destroyed, 1);
}

TEST_F(CPropDlgBaseTest, FailedCreationLeavesTheDialogToItsCreator)
{
    const struct
    {
        const char* name;
        UINT tpl;
        bool endDuringInit;
    } cases[] = {
        {"no template", kMissingTemplate, false},
        {"child template without a parent", kChildTemplate, false},
        {"window ends in its initialisation", kPopupTemplate, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts each row at 0, so that the 0 before the delete and the 1 after it belong to this
        // dialog alone.
        m_destroyed = 0;
        auto* dlg = new CTestPropDlg(c.tpl, m_destroyed);
        dlg->m_endDuringInit = c.endDuringInit;
        EXPECT_FALSE(dlg->CreateModeless());
        EXPECT_FALSE(dlg->IsModeless());
        EXPECT_EQ(dlg->GetSafeHwnd(), nullptr);
        EXPECT_EQ(m_destroyed, 0) << "not deleted behind the caller's back";
        delete dlg;
        EXPECT_EQ(m_destroyed, 1);
    }
    // The missing template was reported.
    ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
}

TEST_F(CPropDlgBaseTest, SecondCreationFailsAndKeepsTheFirstWindow)
{
    auto* dlg = new CTestPropDlg(kPopupTemplate, m_destroyed);
    ASSERT_TRUE(dlg->CreateModeless());
    const HWND first = dlg->GetSafeHwnd();
    // The refused call must leave both the window and the modeless mark alone, and the later
    // DestroyWindow still deletes the dialog exactly once.
    EXPECT_FALSE(dlg->CreateModeless());
    EXPECT_EQ(dlg->GetSafeHwnd(), first);
    EXPECT_TRUE(dlg->IsModeless());
    dlg->DestroyWindow();
    EXPECT_EQ(m_destroyed, 1);
}

TEST_F(CPropDlgBaseTest, ModalDialogIsLeftToItsCreator)
{
    {
        // The inner scope runs the destructor before the last check. The count of 0 after DoModal
        // shows that closing the window did not delete this local object.
        CTestPropDlg dlg(kPopupTemplate, m_destroyed);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_FALSE(dlg.IsModeless());
        EXPECT_EQ(m_destroyed, 0);
    }
    EXPECT_EQ(m_destroyed, 1);
}
} // namespace
