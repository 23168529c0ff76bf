// Shared ground of the IC package dialog tests: the parametric dialog tests' document and host
// with the package dialogs registered, an IC package inserted through the document and its
// "IC Package" dialog, and helpers that type into a page by id.
#pragma once

#include "dialogs/packages/CChipObjPropsDlg.h"
#include "dialogs/packages/CChipPropsTabs.h"
#include "dialogs/packages/CPackageDialogs.h"

#include "tests/dialogs/parametric/ParametricDialogTestSupport.h"

#include "objects/packages/CChipObj.h"
#include "objects/packages/CChipObjLayout.h"

#include "foundation/CommandIds.h"

#include <string>

/// One change on a page of the current panel: a text typed, a list entry chosen (`select`),
/// or a button clicked (null text).
struct TPageEdit
{
    int page;
    int id;
    const char* text;
    int select = -1;
};

class CChipDialogTest : public CParametricDialogTest
{
protected:
    CChipObj* InsertPackage()
    {
        auto* chip = dynamic_cast<CChipObj*>(Insert(ID_INSERT_RES));
        EXPECT_NE(chip, nullptr);
        if (chip)
            m_name = chip->GetName().str();
        return chip;
    }
    CChipObj& Chip() const { return *dynamic_cast<CChipObj*>(Interior(m_name.c_str())); }
    CChipObjPropsDlg* OpenChip()
    {
        auto* dialog = dynamic_cast<CChipObjPropsDlg*>(OpenProperties());
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    /// Chooses the package type in the dialog's combo box.
    static void ChooseType(CChipObjPropsDlg& dialog, int type)
    {
        ASSERT_TRUE(CHeadlessHost::Select(dialog, CChipObjPropsDlg::IDC_TYPE, type));
        ASSERT_EQ(dialog.GetCurrentType(), type);
    }
    static void Edit(CChipObjPropsDlg& dialog, const TPageEdit& edit)
    {
        CChipPropsTabs* panel = dialog.GetCurrentPanel();
        ASSERT_NE(panel, nullptr);
        CChipEditPage* page = panel->GetPage(edit.page);
        ASSERT_NE(page, nullptr);
        panel->GetAdaptor().SelectPage(edit.page);
        if (edit.select >= 0)
        {
            ASSERT_TRUE(CHeadlessHost::Select(*page, edit.id, edit.select));
            return;
        }
        if (!edit.text)
        {
            ASSERT_TRUE(CHeadlessHost::Click(*page, edit.id));
            return;
        }
        if (!CHeadlessHost::Type(*page, edit.id, edit.text))
            page->SetDlgItemText(edit.id, edit.text);
    }
    /// The window with the focus is the control `id` of the panel's page `page`.
    static bool HasFocus(CChipObjPropsDlg& dialog, int page, int id)
    {
        CChipEditPage* shown = dialog.GetCurrentPanel()->GetPage(page);
        CWnd* focus = CWnd::GetFocus();
        return shown && focus && focus == shown->GetDlgItem(id);
    }

    CPackageDialogs m_packageDialogs;
    TScopedRegistration<IParametricDialogs> m_packageRegistration{m_packageDialogs};
    std::string m_name;
};
