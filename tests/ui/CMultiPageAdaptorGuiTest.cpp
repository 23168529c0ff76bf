// The page adaptor on the wxWidgets back end: the pages lie where the placeholder was laid out
// and only the chosen one is shown.
#include "ui/CMultiPageAdaptor.h"

#include "dialogs/properties/CDlgPanelBase.h"
#include "ui/CTabPageSelector.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/wx/CWxHost.h"

#include "tests/platform/wx/WxTestApp.h"

#include <gtest/gtest.h>

#include <wx/window.h>

#include <array>

namespace
{
// Builds a dialog with a tab control and a placeholder frame, lays two pages over the frame and
// compares the native windows with what the adaptor reports. OnInitDialog ties the tabs to their
// control, attaches the adaptor, then creates each page before adding it. The test registers both
// templates, opens the dialog, and checks position and visibility before and after a switch to the
// second page.
class CGuiPagesDlg : public CDialog
{
public:
    CTabPageSelector m_tabs;
    CMultiPageAdaptor m_adaptor;
    std::array<CDlgPanelBase, 2> m_pages;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_tabs.SubclassDlgItem(1401, this);
        // Attach comes before AddPage because it gives the adaptor the tabs and the placeholder
        // that the pages are laid on. FALSE means that the dialog is not told of page changes.
        m_adaptor.Attach(&m_tabs, this, 1402, FALSE);
        for (auto& page : m_pages)
        {
            if (!page.CreatePanel(64402, this))
                return FALSE;
        }
        m_adaptor.AddPage("One", &m_pages[0]);
        m_adaptor.AddPage("Two", &m_pages[1]);
        return TRUE;
    }
};
} // namespace

TEST(CMultiPageAdaptorGuiTest, PagesLieOnThePlaceholder)
{
    ASSERT_TRUE(StartWxForTests());
    // Both templates are registered before the dialog is created, since Create and CreatePanel
    // find them by number alone.
    CDialogTemplate::Register(CDialogTemplate::Parse(
        R"({"id": 64401, "caption": "Pages", "grid": {"columns": 1}, "controls": [
              {"id": 1401, "kind": "tab", "size": [160, 14]},
              {"id": 1402, "kind": "frame", "size": [160, 80]}]})",
        "gui-pages-host"));
    CDialogTemplate::Register(CDialogTemplate::Parse(
        R"({"id": 64402, "controls": [{"id": 1410, "kind": "edit"}]})", "gui-pages-page"));
    CGuiPagesDlg dlg;
    ASSERT_TRUE(dlg.Create(64401));
    dlg.ShowWindow(SW_SHOW);
    const CRect place = dlg.m_adaptor.GetPlaceholderRect();
    EXPECT_GT(place.Width(), 100);
    EXPECT_GT(place.Height(), 50);
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const wxWindow* page = CWxHost::WindowOf(dlg.m_pages[i].GetPeer());
        ASSERT_NE(page, nullptr);
        const wxRect rect = page->GetRect();
        // wxRect holds a position and a size while CRect holds edges, so the far edges are sums: x
        // 10 and width 160 give right 170. Both rectangles are relative to the dialog.
        EXPECT_EQ(CRect(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height), place);
        EXPECT_EQ(page->IsShown(), i == 0);
    }
    dlg.m_adaptor.SelectPage(1);
    EXPECT_FALSE(CWxHost::WindowOf(dlg.m_pages[0].GetPeer())->IsShown());
    EXPECT_TRUE(CWxHost::WindowOf(dlg.m_pages[1].GetPeer())->IsShown());
    EXPECT_EQ(dlg.m_tabs.GetCurSel(), 1);
    dlg.DestroyWindow();
}
