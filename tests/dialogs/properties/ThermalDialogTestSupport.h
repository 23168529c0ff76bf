// Shared ground of the thermal dialog tests: a real document in package mode with an inserted
// solid block made current, the program's kind dialogs behind the Properties command, a
// property-dialog host whose type menu and material picker answer from a script, the
// document's heat transfer, radiation, solar and transient switches, and helpers that find
// controls in the dialog or in one of its panels.
#pragma once

#include "dialogs/properties/CPropsDialogs.h"
#include "dialogs/properties/IPropDialogHost.h"

#include "tests/document/EditTestSupport.h"

#include "ui/IDialogServices.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/materials/MaterialNameLookup.h"

#include "platform/CStringTable.h"
#include "platform/window/CDialog.h"
#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// The range messages of the dialogs, with "%g" for the limit.
inline constexpr const char* kGreater = "Please enter a number greater than %g.";
inline constexpr const char* kGreaterOrEqual =
    "Please enter a number greater than or equal to %g.";
inline constexpr const char* kLess = "Please enter a number less than %g.";
inline constexpr const char* kLessOrEqual = "Please enter a number less than or equal to %g.";

/// A range message as the dialogs show it for the limit.
inline std::string Expected(const char* format, double limit)
{
    char text[128];
    std::snprintf(text, sizeof text, format, limit);
    return text;
}

/// The host of the tests: menus and pickers answer from queues.
class CScriptedPropDialogHost : public IPropDialogHost
{
public:
    UINT TrackTypeMenu(ETypeMenu menu, int currentIndex, int mode, CWnd*) override
    {
        menus.push_back({menu, currentIndex, mode});
        if (menuAnswers.empty())
            return 0;
        const UINT answer = menuAnswers.front();
        menuAnswers.pop_front();
        return answer;
    }
    bool HasMaterialPicker() const override { return picker != nullptr; }
    bool PickMaterial(CMaterialObj& material, CWnd*) override
    {
        bool unused = false;
        return picker && picker(material, nullptr, unused);
    }
    bool PickMaterialAndSurface(CMaterialObj& solid, CMaterialObj& surface, bool& solidChosen,
                                bool& surfaceChosen, CWnd*) override
    {
        solidChosen = surfaceChosen = false;
        if (!picker || !picker(solid, &surface, surfaceChosen))
            return false;
        solidChosen = true;
        return true;
    }
    bool HasProbePicker() const override { return false; }
    bool PickProbe(CString&, CWnd*) override { return false; }
    bool HasObjectPicker() const override { return objectPicker != nullptr; }
    bool PickLibraryObjects(CContainerObj& content, std::vector<CNodeObj*>& chosen,
                            CWnd*) override
    {
        return objectPicker && objectPicker(content, chosen);
    }
    CString FindSolidName(double kx, double ky, double kz, double density,
                          double heatCapacity) const override
    {
        return ::FindSolidName(kx, ky, kz, density, heatCapacity);
    }
    CString GetLibraryFolder() const override { return libraryFolder; }
    COLORREF* GetCustomColors() override { return colors; }
    bool IsSolverRunning() const override { return solverRunning; }
    void UpdateAll(std::uint64_t hint) override { broadcasts.push_back(hint); }
    void CountCommandUse(UINT) override {}

    struct TMenuCall
    {
        ETypeMenu menu;
        int current;
        int mode;
    };
    std::vector<TMenuCall> menus;
    std::deque<UINT> menuAnswers;
    /// Fills the material (and the surface, when given, setting the flag); false cancels.
    std::function<bool(CMaterialObj&, CMaterialObj*, bool&)> picker;
    std::vector<std::uint64_t> broadcasts;
    CString libraryFolder;
    /// Chooses among the library's objects; false cancels.
    std::function<bool(CContainerObj&, std::vector<CNodeObj*>&)> objectPicker;
    COLORREF colors[16] = {};
    bool solverRunning = false;
};

class CThermalDialogTest : public CEditTestBase
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_host.Install();
        m_units = TRegistry<IDialogServices>::Get().GetUnitsTable();
        ASSERT_NE(m_units, nullptr);
        m_temperatureUnit = m_units->GetQuantity(19)->GetSelectedIndex();
        SetSwitches(true, false, false, false);
        ASSERT_EQ(doc.SetCurrentObject(block, true, true, true), 1);
    }
    void TearDown() override
    {
        if (CDialog* open = doc.GetEditDialog())
            open->DestroyWindow();
        m_units->GetQuantity(19)->SetSelectedIndex(m_temperatureUnit);
        m_host.Uninstall();
    }
    /// Heat transfer, radiation (with the advanced model when `advanced`), transient run.
    void SetSwitches(bool heatTransfer, bool radiation, bool advanced, bool transient,
                     bool solar = false)
    {
        CGlobalSettings* settings = doc.GetGlobalSettingsObject();
        ASSERT_NE(settings, nullptr);
        settings->bEnableHeatTransfer = heatTransfer ? 1 : 0;
        settings->bEnableRadiation = radiation ? 1 : 0;
        settings->nRadiationModel = advanced ? 1 : 0;
        settings->bSolarEnabled = solar ? 1 : 0;
        ASSERT_NE(doc.GetSolverSettings(), nullptr);
        doc.GetSolverSettings()->nTemporalMode = transient ? 1 : 0;
    }
    /// 0 K, 1 C, 2 F.
    void SelectTemperatureUnit(int unit)
    {
        ASSERT_TRUE(m_units->GetQuantity(19)->SetSelectedIndex(unit));
    }
    /// The Properties command, as the menu sends it; the dialog it opened, or null.
    CDialog* OpenProperties()
    {
        EXPECT_TRUE(doc.OnCmdMsg(32798, CN_COMMAND, nullptr, nullptr));
        return doc.GetEditDialog();
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_host.GetMessageBoxes())
            texts.emplace_back(box.text.GetString());
        return texts;
    }
    /// The window (the dialog or one of its child panels) that holds control `id`.
    static CWnd* Holder(CWnd& dialog, int id, std::initializer_list<CWnd*> panels)
    {
        for (CWnd* panel : panels)
            if (panel && panel->GetSafeHwnd() && panel->GetDlgItem(id))
                return panel;
        return dialog.GetDlgItem(id) ? &dialog : nullptr;
    }
    static bool Enabled(CWnd& holder, int id) { return IsDlgItemEnabled(holder.GetSafeHwnd(), id); }
    /// The control's own visibility flag (the headless dialogs are not shown).
    static bool Shown(CWnd& holder, int id)
    {
        CWnd* item = holder.GetDlgItem(id);
        return item && (item->GetStyle() & WS_VISIBLE) != 0;
    }
    static std::string Text(CWnd& holder, int id)
    {
        return holder.GetDlgItemText(id).GetString();
    }

    CHeadlessHost m_host;
    CScriptedPropDialogHost m_propHost;
    TScopedRegistration<IPropDialogHost> m_propHostRegistration{m_propHost};
    CPropsDialogs m_dialogs;
    TScopedRegistration<IPropsDialogs> m_dialogsRegistration{m_dialogs};
    CUnitsTable* m_units = nullptr;
    int m_temperatureUnit = 0;
};
