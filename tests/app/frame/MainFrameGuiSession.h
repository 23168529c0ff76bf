// What the main window's GUI tests share: one program session with the real main window on
// the toolkit, the pumping of its events, and a screen capture of a window.
#pragma once

#include "tests/app/AppTestSupport.h"
#include "tests/platform/wx/WxTestApp.h"

#include "CWxMainFrame.h"

#include "app/frame/CParametersBar.h"
#include "app/frame/CPckgModeBar.h"

#include "document/CSorvikDoc.h"

#include "model/props/PropsKindTable.h"

#include "platform/wx/CWxHost.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"
#include "foundation/ObjRefHolder.h"
#include "foundation/UpdateHints.h"

#include <gtest/gtest.h>

#include <wx/treectrl.h>
#include <wx/wx.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

/// Lets the toolkit deliver what is pending, a few rounds.
inline void Pump()
{
    for (int i = 0; i < 20; ++i)
    {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

/// Chooses the menu item (or toolbar command) `item` of the frame as the user would.
inline void ChooseCommand(wxFrame& frame, int item)
{
    wxCommandEvent command(wxEVT_MENU, item);
    command.SetEventObject(&frame);
    frame.GetEventHandler()->ProcessEvent(command);
    Pump();
}

/// Clicks the button `id` of a dialog as the user would (its handler runs now).
inline void Press(wxWindow& dialog, int id)
{
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

/// Picks the radio button `id` of a dialog as the user would.
inline void ChooseRadio(wxWindow& dialog, int id)
{
    auto* radio = wxDynamicCast(dialog.FindWindow(id), wxRadioButton);
    ASSERT_NE(radio, nullptr) << id;
    radio->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, id);
    click.SetEventObject(radio);
    click.SetInt(1);
    radio->GetEventHandler()->ProcessEvent(click);
}

/// The first item below `from` (depth first) with the text; not OK when there is none.
inline wxTreeItemId FindWxItem(wxTreeCtrl& tree, const wxTreeItemId& from, const wxString& text)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree.GetFirstChild(from, cookie); c.IsOk();
         c = tree.GetNextChild(from, cookie))
    {
        if (tree.GetItemText(c) == text)
            return c;
        if (const wxTreeItemId found = FindWxItem(tree, c, text); found.IsOk())
            return found;
    }
    return wxTreeItemId();
}

/// The modal dialog on top; null when none is shown.
inline wxDialog* TopModal()
{
    wxDialog* found = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
    {
        // The language's own cast: wx's checks the class by its own records and then casts
        // unchecked, which the undefined-behaviour checks report for windows being destroyed.
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog && dialog->IsModal() && dialog->IsShownOnScreen())
            found = dialog;
    }
    return found;
}

/// One program session with the real main window on the toolkit: Start brings up the
/// application (its options first passed to `adjust`) and the window, Finish closes both.
class CMainFrameGuiSession
{
public:
    CMainFrameGuiSession() = default;
    CMainFrameGuiSession(const CMainFrameGuiSession&) = delete;
    CMainFrameGuiSession& operator=(const CMainFrameGuiSession&) = delete;
    /// A session the test left early (a failed assertion) or did not finish is finished
    /// here: the window must never outlive the application it refers to.
    ~CMainFrameGuiSession()
    {
        if (m_frame || m_app)
            Finish();
    }

    void Start(const std::filesystem::path& folder,
               const std::function<void(TAppObjOptions&)>& adjust = {})
    {
        TAppObjOptions options = TestAppOptions(folder);
        if (adjust)
            adjust(options);
        options.createMainWindow = [this](CAppObj& app)
        {
            m_frame = new CWxMainFrame(app);
            m_frame->Show();
            return TRUE;
        };
        m_app = std::make_unique<CAppObj>(options);
        ASSERT_TRUE(m_app->InitInstance());
        ASSERT_NE(m_frame, nullptr);
        m_up = true;
        WaitFor([this] { return m_frame->IsShownOnScreen(); });
        // What the start queued for later (the first document, the bars' first states) runs
        // when the program is first idle, as it does before a user can click anything.
        // Bounded: a window that keeps asking for idle time must not hang the session.
        for (int round = 0; round < 1000 && (wxTheApp->Pending() || wxTheApp->ProcessIdle());
             ++round)
            wxTheApp->Dispatch();
    }
    void Finish()
    {
        if (m_frame)
        {
            // What the test changed is not kept: closing would ask about it with a box
            // nobody answers, unless the test answers the question itself.
            if (CSorvikDoc* document = m_app ? m_app->GetCurrentDocument() : nullptr;
                document && !m_bAskOnClose)
                document->SetModifiedFlag(FALSE);
            EXPECT_TRUE(m_frame->Close());
            m_frame = nullptr;
        }
        Pump();
        if (m_app)
        {
            EXPECT_EQ(m_app->ExitInstance(), 0);
        }
        m_app.reset();
        m_up = false;
    }

    /// Finish closes the window as the user would: unsaved changes are asked about.
    void AskOnClose() { m_bAskOnClose = true; }
    /// Whether Start brought up the application and its window.
    bool IsUp() const { return m_up; }
    CAppObj* GetApp() const { return m_app.get(); }
    CWxMainFrame* GetFrame() const { return m_frame; }

private:
    std::unique_ptr<CAppObj> m_app;
    CWxMainFrame* m_frame = nullptr;
    bool m_up = false;
    bool m_bAskOnClose = false;
};

/// Runs one program session: start-up (its options first passed to `adjust`), the main
/// window, `act` on it, close and exit.
inline void RunSession(const std::filesystem::path& folder,
                       const std::function<void(CAppObj&, CWxMainFrame&)>& act,
                       const std::function<void(TAppObjOptions&)>& adjust = {})
{
    CMainFrameGuiSession session;
    session.Start(folder, adjust);
    if (!session.IsUp())
        return;
    act(*session.GetApp(), *session.GetFrame());
    session.Finish();
}

/// Chooses the enabled menu item as the user would; false when it is missing or disabled.
inline bool ChooseMenu(CWxMainFrame& frame, const char* menu, const char* item)
{
    wxMenuBar* bar = frame.GetMenuBar();
    if (!bar)
        return false;
    const int id = bar->FindMenuItem(menu, item);
    if (id == wxNOT_FOUND)
        return false;
    frame.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    bar->UpdateMenus();
    if (!bar->IsEnabled(id))
        return false;
    ChooseCommand(frame, id);
    return true;
}

/// Clicks the Properties button of the main window's package mode bar and lets the window
/// answer; false when the bar or its button is missing.
inline bool ClickPropertiesButton(CWxMainFrame& frame)
{
    Pump();
    CParametersBar* bar = frame.GetMainFrameWnd().GetParametersBarWnd();
    if (!bar)
        return false;
    CPckgModeBar& modeBar = bar->GetPackageModeBar();
    if (!modeBar.GetDlgItem(ID_EDIT_PROPERTIES))
        return false;
    modeBar.SendMessage(WM_COMMAND, MAKEWPARAM(ID_EDIT_PROPERTIES, BN_CLICKED), 0);
    Pump();
    return true;
}

/// Brings the window up, lets it paint and saves what the screen shows of it.
inline void SaveScreenshot(wxWindow& window, const char* path)
{
    window.Raise();
    Pump();
    CaptureWindow(window, path);
}

/// Saves a picture of a window of the window layer.
inline void Shoot(CWnd& window, const std::filesystem::path& path)
{
    if (wxWindow* shown = CWxHost::WindowOf(window.GetPeer()))
        SaveScreenshot(*shown, path.c_str());
}

/// How a text field looks in a saved picture of its dialog: pixels dark enough for text and
/// pixels light enough for the field's face.
struct TFieldInk
{
    int dark = 0;
    int light = 0;
};

/// Brings the dialog's window up, saves it to `path` (a PNG) and counts the dark and light
/// pixels of the picture where `field` lies.
inline TFieldInk CaptureFieldInk(wxWindow& window, const wxWindow& field, const char* path)
{
    TFieldInk ink;
    SaveScreenshot(window, path);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_PNG))
        return ink;
    const wxRect area(field.GetScreenPosition() - window.GetScreenPosition(), field.GetSize());
    for (int y = area.GetTop(); y < area.GetBottom(); ++y)
        for (int x = area.GetLeft(); x < area.GetRight(); ++x)
        {
            if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
                continue;
            const int sum = image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
            ink.dark += sum < 200 ? 1 : 0;
            ink.light += sum > 600 ? 1 : 0;
        }
    return ink;
}

/// Pixels of a colour (within `tolerance` on every channel) in an area of a picture, and the
/// rectangle they span.
struct TColorInk
{
    int count = 0;
    wxRect bounds;
};

inline TColorInk FindColorInk(const wxImage& image, const wxRect& area, COLORREF color,
                              int tolerance)
{
    TColorInk ink;
    for (int y = std::max(0, area.GetTop()); y <= area.GetBottom() && y < image.GetHeight(); ++y)
        for (int x = std::max(0, area.GetLeft()); x <= area.GetRight() && x < image.GetWidth();
             ++x)
        {
            if (std::abs(image.GetRed(x, y) - GetRValue(color)) <= tolerance &&
                std::abs(image.GetGreen(x, y) - GetGValue(color)) <= tolerance &&
                std::abs(image.GetBlue(x, y) - GetBValue(color)) <= tolerance)
            {
                ++ink.count;
                ink.bounds = ink.count == 1 ? wxRect(x, y, 1, 1) : ink.bounds.Union({x, y, 1, 1});
            }
        }
    return ink;
}

/// A 40 cm block in the middle of the project's enclosure, shown in the views.
inline void AddMiddleBlock(CSorvikDoc& doc)
{
    ObjRefHolder<CCompObj> block = CreateComponent(0, 1);
    block->SetSize(TPoint3D(0.4, 0.4, 0.4));
    block->GetTransform().SetTranslation(TPoint3D(0.3, 0.3, 0.3));
    doc.GetPackageRoot()->GetInterior()->AddChild(block.Get());
    doc.NotifyUpdate(nullptr, kHintProjectLoaded | kHintTreeChanged, nullptr);
    Pump();
}
