// The viewer's main strip on the toolkit: its File menu lists the recent files, newest first
// (a disabled "Recent File" while there are none), and choosing one opens it; the strip shows
// its menus and three toolbars and narrows when one is hidden; the Window menu lists the open
// frames; frames come back where they were after a restart; of dropped files the first opens,
// and one that is no result gets the document's message; help without a help file says so; the
// program's keys work in a floating frame; the toolbars' buttons carry and post their commands.
#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/WxTestApp.h"
#include "tests/programs/quenvale/ViewerGuiSupport.h"
#include "tests/viewer/reader/PlotFileSamples.h"
#include "tests/viewer/views/scene3d/ColourMatch.h"

#include "CAppObj.h"
#include "CWxFloatingFrame.h"
#include "CWxMainFrame.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"
#include "viewer/views/scene3d/CSceneComponent.h"

#include "viewer/settings/CAppProfile.h"
#include "viewer/settings/CFrameLayout.h"
#include "viewer/settings/CModelViewSettings.h"
#include "viewer/settings/CPaletteTable.h"

#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/PaletteScale.h"

#include "viewer/mainframe/CFloatingFrame.h"
#include "viewer/mainframe/CMainFrame.h"
#include "viewer/mainframe/CToolBar_Main.h"
#include "viewer/mainframe/CToolBar_Tools.h"
#include "viewer/mainframe/CToolBar_Variables.h"
#include "viewer/mainframe/IFloatingFrameWindow.h"
#include "viewer/mainframe/bars/CInfoBar.h"
#include "viewer/mainframe/bars/CSectionInfoBar.h"
#include "viewer/mainframe/bars/CVisualBar.h"

#include "viewer/dialogs/CDistanceMeasureDlg.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/ObjManRootGroups.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/wx/WxText.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/odcombo.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace plotfile_test;

namespace
{
/// A menu as the user sees it: each item's text, "-" for a separator, "(off)" after a
/// disabled one.
std::vector<std::string> MenuTexts(wxMenu& menu)
{
    std::vector<std::string> texts;
    for (const wxMenuItem* item : menu.GetMenuItems())
    {
        if (item->IsSeparator())
            texts.push_back("-");
        else
            texts.push_back(item->GetItemLabel().utf8_string() +
                            (item->IsEnabled() ? "" : " (off)"));
    }
    return texts;
}

/// The File menu's entries from the recent files on: the list, a separator and Exit.
std::vector<std::string> RecentPart(wxMenu& menu)
{
    const std::vector<std::string> texts = MenuTexts(menu);
    return std::vector<std::string>(texts.begin() + 9, texts.end());
}

class CWxMainFrameGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartWxForTests());
        SetCurrentStringTable("quenvale");
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        // Nothing of the strip outlives it: a window left over keeps the program running.
        EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.IsEmpty(); }, 5));
        if (m_viewer)
            m_viewer->ExitInstance();
    }

    std::string Write(const char* name, const TPlotFileModel& model = SmallModel())
    {
        const std::filesystem::path path = m_folder.Path() / name;
        std::string cause;
        EXPECT_TRUE(CPlotFileWriter::Write(path.string(), model, cause)) << cause;
        return path.string();
    }

    /// A viewer over the test's own configuration, with its main strip; `kept` sets up the
    /// frame layout as an earlier run left it.
    void Start(const std::function<void(CFrameLayout&)>& kept = {})
    {
        quenvale::TAppObjOptions options;
        options.configFolder = m_folder.Path() / "config";
        options.crashDataFolder = m_folder.Path() / "data";
        options.installCrashHandlers = false;
        options.socketPath = m_folder.Path() / "quenvale";
        // As the program does: the strip carries the title.
        options.setMainTitle = [this](const CString& title)
        {
            if (m_frame)
                m_frame->SetMainTitle(title);
        };
        m_viewer = std::make_unique<quenvale::CAppObj>(std::move(options));
        ASSERT_TRUE(m_viewer->InitInstance());
        if (kept)
            kept(*m_viewer->GetSettings().frameLayout);
        m_frame = new quenvale::CWxMainFrame(*m_viewer);
        m_frame->Show();
    }

    /// Closes the strip as the user would and ends the viewer, which keeps the settings.
    void Stop()
    {
        m_frame->Close(true);
        m_frame = nullptr;
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); }, 5);
        m_viewer->ExitInstance();
        m_viewer.reset();
    }

    /// A command through the menus, or straight to the strip for one they lack.
    void Run(UINT command)
    {
        if (m_frame->WxIdOf(command) == wxID_NONE)
        {
            EXPECT_TRUE(m_frame->RunCommand(command)) << command;
            return;
        }
        wxCommandEvent event(wxEVT_MENU, m_frame->WxIdOf(command));
        m_frame->GetEventHandler()->ProcessEvent(event);
    }

    TempFolder m_folder;
    std::unique_ptr<quenvale::CAppObj> m_viewer;
    quenvale::CWxMainFrame* m_frame = nullptr;
};

TEST_F(CWxMainFrameGuiTest, FileMenuListsAndOpensTheRecentFiles)
{
    const std::string first = Write("first.plt");
    const std::string second = Write("second.plt");
    Start();
    // The items name the files by their names alone when they lie in the current folder.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(m_folder.Path());

    wxMenu& menu = m_frame->GetFileMenu();
    EXPECT_EQ(RecentPart(menu), (std::vector<std::string>{"Recent File (off)", "-", "E&xit"}));
    ASSERT_TRUE(m_viewer->OpenDocumentFile(first.c_str()));
    ASSERT_TRUE(m_viewer->OpenDocumentFile(second.c_str()));
    // The menu is filled as it opens.
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, &menu);
    m_frame->GetEventHandler()->ProcessEvent(open);
    EXPECT_EQ(RecentPart(menu),
              (std::vector<std::string>{"&1 second.plt", "&2 first.plt", "-", "E&xit"}));

    // Choosing the second entry opens it and moves it to the head.
    wxCommandEvent choose(wxEVT_MENU, menu.FindItemByPosition(10)->GetId());
    m_frame->GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ(m_viewer->GetDocument()->GetPathName(), first.c_str());
    m_frame->RefreshRecentFiles();
    EXPECT_EQ(RecentPart(menu),
              (std::vector<std::string>{"&1 first.plt", "&2 second.plt", "-", "E&xit"}));
    std::filesystem::current_path(before);
}

TEST_F(CWxMainFrameGuiTest, TheVariableListsAreMadeWhenAResultFillsThemAndFollowTheirRules)
{
    Start();
    // Before a result the bar holds greyed slots, no lists.
    for (const TVariableComboRow& row : CToolBar_Variables::GetRows())
        EXPECT_EQ(m_frame->FindWindow(static_cast<int>(row.id)), nullptr) << row.id;
    const int emptyHeight = m_frame->GetToolBar(33080)->GetSize().GetHeight();

    ASSERT_TRUE(m_viewer->OpenDocumentFile(Write("case.plt", RichModel(1)).c_str()));
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    for (const TVariableComboRow& row : CToolBar_Variables::GetRows())
    {
        auto* list =
            dynamic_cast<wxOwnerDrawnComboBox*>(m_frame->FindWindow(static_cast<int>(row.id)));
        ASSERT_NE(list, nullptr) << row.id;
        const CToolBarCombo* combo = m_frame->GetVariablesBar().GetCombo(row.id);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(static_cast<int>(list->GetCount()), combo->GetCount()) << row.id;
        EXPECT_EQ(list->GetSelection(), combo->GetCurSel()) << row.id;
        // Without a section or a streamline nothing but the surface list applies; none of them
        // may look offered when it is not.
        EXPECT_EQ(list->IsEnabled(), m_frame->GetVariablesBar().IsEnabled(row.id)) << row.id;
    }
    // The slots stood where the lists now are: the strip keeps its height within a few pixels.
    EXPECT_NEAR(m_frame->GetToolBar(33080)->GetSize().GetHeight(), emptyHeight, 6);
}

TEST_F(CWxMainFrameGuiTest, BarsHiddenAtStartAreMadeWhenFirstNeededWhereTheyWereKept)
{
    Start(
        [](CFrameLayout& layout)
        {
            layout.GetInfoBarPlacement()->SetNormal(300, 200, 500, 300);
            layout.GetMeasureDialogPlacement()->SetNormal(620, 260, 820, 360);
        });
    const auto made = [this]
    {
        return std::vector<bool>{
            m_frame->GetInfoBar() != nullptr,      m_frame->GetSectionBar() != nullptr,
            m_frame->GetTransientBar() != nullptr, m_frame->GetProbeBar() != nullptr,
            m_frame->GetVisualBar() != nullptr,    m_frame->GetMeasurePanel() != nullptr};
    };
    const auto corner = [](const CWnd& bar)
    {
        CRect rect;
        bar.GetWindowRect(&rect);
        return rect.TopLeft();
    };
    EXPECT_EQ(made(), std::vector<bool>(6, false));
    // Their commands are offered as before.
    for (const UINT command : {kInfoBarCommand, kMeasureCommand, kProbeBarCommand})
    {
        const TCommandState state = m_frame->GetFrame().GetCommandState(command);
        EXPECT_TRUE(state.enabled) << command;
        EXPECT_FALSE(state.checked) << command;
    }

    // Shown, a bar is made at the place it kept, and its command shows it checked.
    Run(kInfoBarCommand);
    ASSERT_TRUE(m_frame->GetInfoBar());
    EXPECT_TRUE(m_frame->IsBarShown(EDialogBar::Info));
    EXPECT_EQ(corner(*m_frame->GetInfoBar()), CPoint(300, 200));
    EXPECT_TRUE(m_frame->GetFrame().GetCommandState(kInfoBarCommand).checked);
    EXPECT_EQ(made(), (std::vector<bool>{true, false, false, false, false, false}));

    // The first update of the document makes the others before it reaches them: a result of
    // three steps brings the time-step bar up by itself.
    ASSERT_TRUE(m_viewer->OpenDocumentFile(Write("steps.plt", RichModel(3)).c_str()));
    EXPECT_EQ(made(), std::vector<bool>(6, true));
    EXPECT_TRUE(WaitFor([this] { return m_frame->IsBarShown(EDialogBar::Transient); }, 5));
    EXPECT_FALSE(m_frame->IsBarShown(EDialogBar::Measure));
    Run(kMeasureCommand);
    EXPECT_TRUE(m_frame->IsBarShown(EDialogBar::Measure));
    EXPECT_EQ(corner(*m_frame->GetMeasurePanel()), CPoint(620, 260));
}

TEST_F(CWxMainFrameGuiTest, TheVisualizationBarBesideThePaletteMakesRoomForTheSectionBar)
{
    // The visualization bar goes below the section bar beside the palette while the section
    // bar is not made yet: the room left for it is the height it has once it is made.
    Start();
    ASSERT_TRUE(m_frame->GetFrame().CreateModelFrame());
    ASSERT_TRUE(m_frame->GetFrame().CreatePaletteFrame());
    ASSERT_TRUE(m_frame->GetVisualBar());
    EXPECT_EQ(m_frame->GetSectionBar(), nullptr) << "made only to be measured";
    CRect visual;
    m_frame->GetVisualBar()->GetWindowRect(&visual);
    CRect palette;
    for (CFloatingFrame* frame : m_frame->GetFrame().GetFrames().GetCreationOrder())
        if (frame->GetKind() == EFloatingFrameKind::Palette)
            palette = frame->GetWindow()->GetWindowRect();
    ASSERT_FALSE(palette.IsRectEmpty());

    const std::optional<int> measured = m_frame->NeedBarHeight(EDialogBar::Section);
    ASSERT_TRUE(measured);
    EXPECT_EQ(m_frame->GetSectionBar(), nullptr);
    Run(kSectionBarCommand);
    ASSERT_TRUE(m_frame->GetSectionBar());
    CRect section;
    m_frame->GetSectionBar()->GetWindowRect(&section);
    EXPECT_EQ(*measured, section.Height());
    EXPECT_EQ(section.TopLeft(), CPoint(palette.right + 12, palette.top + 6));
    EXPECT_EQ(visual.TopLeft(), CPoint(section.left, section.bottom + 10));
}

TEST_F(CWxMainFrameGuiTest, TheStripShowsItsMenusAndBarsAndNarrowsWithoutThem)
{
    Start();
    ASSERT_TRUE(m_viewer->OpenDocumentFile(Write("case.plt", RichModel(1)).c_str()));
    EXPECT_EQ(m_frame->GetTitle().utf8_string(), "case.plt - Quenvale");
    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i)
        titles.push_back(bar->GetMenuLabel(i).utf8_string());
    EXPECT_EQ(titles,
              (std::vector<std::string>{"&File", "&View", "&Sections", "Vis&ualization", "&XY Plot",
                                        "&Reports", "&Tools", "&Window", "&Help"}));
    for (const UINT id : {0xE800u, 33080u, 33189u})
    {
        ASSERT_NE(m_frame->GetToolBar(id), nullptr) << id;
        EXPECT_TRUE(m_frame->GetToolBar(id)->IsShown()) << id;
    }
    // The variables toolbar lists the file's variables.
    EXPECT_GT(m_frame->GetVariablesBar().GetCombo(1288)->GetCount(), 1);
    // Every button of the standard toolbar tells what it does.
    wxAuiToolBar* standard = m_frame->GetToolBar(0xE800u);
    for (std::size_t i = 0; i < standard->GetToolCount(); ++i)
        if (const wxAuiToolBarItem* item = standard->FindToolByIndex(static_cast<int>(i));
            item && item->GetKind() != wxITEM_SEPARATOR)
            EXPECT_FALSE(item->GetShortHelp().empty()) << "button " << i;
    EXPECT_EQ(standard->GetToolShortHelp(standard->FindToolByIndex(0)->GetId()), "Open");

    // Without the standard and variables toolbars the strip is as wide as the tools toolbar.
    const wxSize full = m_frame->GetSize();
    Run(33080);
    EXPECT_FALSE(m_frame->GetToolBar(33080)->IsShown());
    const wxSize narrower = m_frame->GetSize();
    EXPECT_LT(narrower.GetHeight(), full.GetHeight());
    Run(33189);
    EXPECT_LT(m_frame->GetSize().GetHeight(), narrower.GetHeight());
}

TEST_F(CWxMainFrameGuiTest, TheWindowMenuListsTheFramesThatComeBackAfterARestart)
{
    const std::string path = Write("case.plt", RichModel(1));
    Start();
    ASSERT_TRUE(m_viewer->OpenDocumentFile(path.c_str()));
    m_frame->GetFrame().CloseFloatingFrames();
    Run(33062);
    Run(33073);
    const std::vector<CFloatingFrame*>& created =
        m_frame->GetFrame().GetFrames().GetCreationOrder();
    ASSERT_EQ(created.size(), 2u);
    m_frame->RefreshWindowMenu();
    const std::vector<std::string> texts = MenuTexts(m_frame->GetWindowMenu());
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[3], "&0 case.plt - Quenvale \tAlt+0");
    EXPECT_EQ(texts[4], "&1 case.plt - Objects Manager");
    EXPECT_EQ(texts[5], "&2 case.plt - Section");

    // Move the objects manager; after a restart it comes back there.
    IFloatingFrameWindow* window = created[0]->GetWindow();
    window->ShowAt(CRect(200, 300, 700, 800));
    m_frame->GetFrame().OnFloatingFramePlaced(created[0]);
    Stop();
    Start();
    Run(33062);
    const std::vector<CFloatingFrame*>& again = m_frame->GetFrame().GetFrames().GetCreationOrder();
    ASSERT_EQ(again.size(), 1u);
    const CRect rect = again[0]->GetWindow()->GetWindowRect();
    EXPECT_EQ(rect.left, 200);
    EXPECT_EQ(rect.top, 300);
}

TEST_F(CWxMainFrameGuiTest, AnOpenedFileShowsItsResultWindowsOnce)
{
    CScriptedUiService boxes;
    const TScopedRegistration<IUiService> registration(boxes);
    Start();
    const std::vector<CFloatingFrame*>& created =
        m_frame->GetFrame().GetFrames().GetCreationOrder();
    // A file that does not read brings up nothing but its message.
    const std::string bad = Write("notes.txt") + ".none";
    EXPECT_FALSE(m_viewer->OpenDocumentFile(bad.c_str()));
    EXPECT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_TRUE(created.empty());

    const auto kinds = [&created]
    {
        std::vector<EFloatingFrameKind> kinds;
        for (const CFloatingFrame* frame : created)
            kinds.push_back(frame->GetKind());
        return kinds;
    };
    const std::vector<EFloatingFrameKind> shown = {
        EFloatingFrameKind::Model, EFloatingFrameKind::Section, EFloatingFrameKind::Palette};
    ASSERT_TRUE(m_viewer->OpenDocumentFile(Write("first.plt", RichModel(1)).c_str()));
    EXPECT_EQ(kinds(), shown);
    // The next file reuses them; a window the user closed comes back, the others stay single.
    Run(33073);
    ASSERT_TRUE(m_viewer->OpenDocumentFile(Write("second.plt", RichModel(1)).c_str()));
    EXPECT_EQ(kinds(), (std::vector<EFloatingFrameKind>{EFloatingFrameKind::Model,
                                                        EFloatingFrameKind::Palette,
                                                        EFloatingFrameKind::Section}));
}

TEST_F(CWxMainFrameGuiTest, OfDroppedFilesTheFirstOpens)
{
    const std::string first = Write("first.plt");
    const std::string second = Write("second.plt");
    Start();
    // The event owns its list of names.
    auto* files = new wxString[3]{wxString::FromUTF8(first), wxString::FromUTF8(second),
                                  wxString::FromUTF8(first + ".none")};
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 3, files);
    m_frame->GetEventHandler()->ProcessEvent(drop);
    ASSERT_TRUE(WaitFor([this] { return !m_viewer->GetDocument()->GetPathName().IsEmpty(); }, 5));
    EXPECT_EQ(m_viewer->GetDocument()->GetPathName(), first.c_str());
}
TEST_F(CWxMainFrameGuiTest, KeysInAFloatingFrameCycleAndEndTheProgram)
{
    Start();
    ASSERT_TRUE(m_viewer->OpenDocumentFile(Write("case.plt").c_str()));
    m_frame->GetFrame().CloseFloatingFrames();
    Run(33062);
    Run(33073);
    const std::vector<CFloatingFrame*>& created =
        m_frame->GetFrame().GetFrames().GetCreationOrder();
    ASSERT_EQ(created.size(), 2u);
    auto* objects = dynamic_cast<wxWindow*>(created[0]->GetWindow());
    ASSERT_NE(objects, nullptr);
    const auto press = [objects](int key, int modifiers)
    {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key;
        event.m_altDown = (modifiers & wxMOD_ALT) != 0;
        event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        event.SetEventObject(objects);
        objects->GetEventHandler()->ProcessEvent(event);
    };
    // Ctrl+Tab reaches the frames in creation order, then the main frame.
    press(WXK_TAB, wxMOD_CONTROL);
    EXPECT_EQ(m_frame->GetFrame().GetFrames().GetCycleIndex(), 0);
    press(WXK_TAB, wxMOD_CONTROL);
    press(WXK_TAB, wxMOD_CONTROL);
    EXPECT_EQ(m_frame->GetFrame().GetFrames().GetCycleIndex(), -1);
    press(WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(m_frame->GetFrame().GetFrames().GetCycleIndex(), 1);

    // Alt+F4 in a floating frame closes the main strip with every frame: the program ends.
    press(WXK_F4, wxMOD_ALT);
    EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.IsEmpty(); }, 5));
    m_frame = nullptr;
}

TEST_F(CWxMainFrameGuiTest, HelpWithoutAHelpFileSaysSo)
{
    CScriptedUiService boxes;
    const TScopedRegistration<IUiService> registration(boxes);
    Start();
    // No help lies beside the test program.
    Run(57667);
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes().back().text, LoadResStringOr(361, ""));
    EXPECT_FALSE(boxes.GetBoxes().back().text.IsEmpty());
    // The viewer goes while the boxes it reports to are still there.
    Stop();
}

TEST_F(CWxMainFrameGuiTest, AboutAndTextureLibrariesOpenModallyFromTheirMenuRows)
{
    Start();
    struct TSeen
    {
        wxString title;
        wxString product;
        bool hasList = false;
        bool mainEnabled = true;
    };
    // Looks at the modal dialog once it is up, then closes it as the user would.
    const auto look = [this](TSeen& seen, int closeId)
    {
        std::function<void()> answer = [&seen, &answer, closeId, this]
        {
            wxDialog* open = nullptr;
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
                    open = dialog;
            if (!open)
            {
                wxTheApp->CallAfter(answer);
                return;
            }
            seen.title = open->GetTitle();
            if (wxWindow* product = open->FindWindow(1028))
                seen.product = product->GetLabel();
            seen.hasList = open->FindWindow(1317) != nullptr;
            seen.mainEnabled = m_frame->IsEnabled();
            if (closeId == wxID_NONE)
            {
                open->Close();
                return;
            }
            wxCommandEvent press(wxEVT_BUTTON, closeId);
            press.SetEventObject(open->FindWindow(closeId));
            open->FindWindow(closeId)->GetEventHandler()->ProcessEvent(press);
        };
        wxTheApp->CallAfter(answer);
    };
    TSeen about;
    look(about, IDOK);
    Run(57664);
    EXPECT_TRUE(about.product.StartsWith("Quenvale " + ToWx(m_viewer->GetVersionText())))
        << about.product;

    // The texture libraries have no button to end them: the window's close box does.
    TSeen libraries;
    look(libraries, wxID_NONE);
    Run(33126);
    EXPECT_EQ(libraries.title, "Texture Libraries");
    EXPECT_TRUE(libraries.hasList);
    EXPECT_FALSE(libraries.mainEnabled) << "the views wait while libraries may close";
    EXPECT_TRUE(m_frame->IsEnabled());
    Stop();
}

TEST_F(CWxMainFrameGuiTest, ADroppedFolderOrOtherFileGetsTheDocumentsMessage)
{
    CScriptedUiService boxes;
    const TScopedRegistration<IUiService> registration(boxes);
    const std::string first = Write("first.plt");
    Start();
    ASSERT_TRUE(m_viewer->OpenDocumentFile(first.c_str()));
    for (const std::string& dropped : {m_folder.Path().string(), Write("notes.txt") + ".none"})
    {
        SCOPED_TRACE(dropped);
        const std::size_t before = boxes.GetBoxes().size();
        auto* files = new wxString[1]{wxString::FromUTF8(dropped)};
        wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, files);
        m_frame->GetEventHandler()->ProcessEvent(drop);
        // The open reports it, once, as an open from the menu would.
        EXPECT_TRUE(WaitFor([&] { return boxes.GetBoxes().size() > before; }, 5));
        EXPECT_EQ(boxes.GetBoxes().size(), before + 1);
    }
    EXPECT_TRUE(m_frame->IsShown());
    Stop();
}

TEST_F(CWxMainFrameGuiTest, ToolbarButtonsPostTheirCommandsAndUnitsStaysPressedWhileItRuns)
{
    Start();
    ASSERT_TRUE(m_viewer->OpenDocumentFile(Write("case.plt").c_str()));
    m_frame->GetFrame().CloseFloatingFrames();
    wxAuiToolBar* standard = m_frame->GetToolBar(CToolBar_Main::kToolBarMainId);
    wxAuiToolBar* tools = m_frame->GetToolBar(kToolsBarCommand);
    ASSERT_TRUE(standard && tools);
    // Every button is a tool under its command's id: the standard ones with a picture, an
    // arrow where they open a pop-up; the tools ones with their text.
    for (const UINT command : CToolBar_Main::GetButtons())
    {
        if (command == 0)
            continue;
        SCOPED_TRACE(command);
        const wxAuiToolBarItem* tool = standard->FindTool(m_frame->WxIdOf(command));
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->HasDropDown(), CToolBar_Main::GetDropDownPopup(command) != nullptr);
        EXPECT_EQ(tool->GetBitmap().GetSize(),
                  wxSize(CToolBar_Main::kImageWidth, CToolBar_Main::kImageHeight));
    }
    for (const TTextButton& button : CToolBar_Tools::GetButtons())
    {
        if (button.command == 0)
            continue;
        const wxAuiToolBarItem* tool = tools->FindTool(m_frame->WxIdOf(button.command));
        ASSERT_NE(tool, nullptr) << button.text;
        EXPECT_EQ(tool->GetLabel().utf8_string(),
                  CToolBar_Tools::FormatButtonText(button.text).GetString());
    }
    const auto click = [this](wxAuiToolBar* bar, UINT command)
    {
        wxCommandEvent event(wxEVT_TOOL, m_frame->WxIdOf(command));
        event.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(event);
    };
    // A text button posts its command: Palette opens the palette frame and closes it again.
    const std::vector<CFloatingFrame*>& created =
        m_frame->GetFrame().GetFrames().GetCreationOrder();
    click(tools, 33064);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]->GetKind(), EFloatingFrameKind::Palette);
    click(tools, 33064);
    EXPECT_TRUE(created.empty());
    // So does a picture button.
    click(standard, 33062);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]->GetKind(), EFloatingFrameKind::ObjectsManager);

    // Units: the units dialog opens with the button pressed; confirming it saves the table
    // where both programs read it.
    const int unitsId = m_frame->WxIdOf(kUnitsCommand);
    const std::filesystem::path units = m_folder.Path() / "config";
    const auto fileCount = [&units]
    {
        std::size_t count = 0;
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(units, error);
             it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            count += it->is_regular_file() ? 1 : 0;
        return count;
    };
    const std::size_t filesBefore = fileCount();
    int pressedWhileOpen = -1;
    std::function<void()> answer = [&]
    {
        wxDialog* open = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
                open = dialog;
        if (!open)
        {
            wxTheApp->CallAfter(answer);
            return;
        }
        pressedWhileOpen = tools->GetToolToggled(unitsId) ? 1 : 0;
        wxWindow* ok = open->FindWindow(IDOK);
        ASSERT_NE(ok, nullptr);
        wxCommandEvent press(wxEVT_BUTTON, IDOK);
        press.SetEventObject(ok);
        ok->GetEventHandler()->ProcessEvent(press);
    };
    wxTheApp->CallAfter(answer);
    click(tools, kUnitsCommand);
    EXPECT_EQ(pressedWhileOpen, 1);
    EXPECT_FALSE(tools->GetToolToggled(unitsId));
    EXPECT_GT(fileCount(), filesBefore);
    Stop();
}

} // namespace

namespace
{
/// The colour of a pixel of the X screen (root window), 0xBBGGRR.
COLORREF ScreenPixel(int x, int y)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0xFFFFFFFF;
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    COLORREF colour = 0xFFFFFFFF;
    if (image)
    {
        const unsigned long p = XGetPixel(image, 0, 0);
        colour = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return colour;
}

/// The root window as a binary PPM, to look at.
void SaveScreen(const std::string& path)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image)
    {
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << attributes.width << " " << attributes.height << "\n255\n";
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
            {
                const unsigned long p = XGetPixel(image, x, y);
                out.put(static_cast<char>((p >> 16) & 0xFF));
                out.put(static_cast<char>((p >> 8) & 0xFF));
                out.put(static_cast<char>(p & 0xFF));
            }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
}

/// A block in the middle cell of a 3 x 3 x 3 domain with T on its faces.
TPlotFileModel MiddleBlockModel()
{
    TPlotFileModel model = SmallModel();
    model.grids[0].axes = {std::vector<float>{0, 1, 2, 3}, std::vector<float>{0, 1, 2, 3},
                           std::vector<float>{0, 1, 2, 3}};
    model.steps[0].fields = {{1, {{1, NodeValues(4, 4, 4, 300.0f)}}}};
    TPlotComponentRecord block = Component(0, 1, "block");
    block.box = {2, 3, 2, 3, 2, 3};
    block.surfaceVariableCount = 1;
    model.components = {block};
    model.steps[0].surfaceValues = {{{1, std::vector<float>(24, 350.0f)}}};
    model.steps[0].deviceParams = {{}};
    return model;
}

} // namespace

TEST_F(CWxMainFrameGuiTest, TheThreeDFrameShowsItsBackgroundWithoutGLUntilAResultComes)
{
    Start();
    CModelViewSettings& settings = *m_viewer->GetSettings().profile->m_pModelView;
    settings.m_backgroundColor = RGB(30, 120, 60);
    const quenvale_gui::TModelFrame model = quenvale_gui::CreateModelFrame(*m_frame);
    ASSERT_TRUE(model.view && model.canvas);
    CPlot3DViewScene* view = model.view;
    wxWindow* canvas = model.canvas;
    const wxPoint origin = canvas->GetScreenPosition();
    const auto centre = [&]
    { return ScreenPixel(origin.x + canvas->GetSize().x / 2, origin.y + canvas->GetSize().y / 2); };
    // The toolkit paints the empty view: no context is made for it.
    EXPECT_TRUE(WaitFor(
        [&]
        {
            canvas->Refresh();
            wxYield();
            return canvas->IsShownOnScreen() && centre() == settings.m_backgroundColor;
        },
        10))
        << std::hex << centre();
    if (const char* shot = std::getenv("QUENVALE_SHOT"))
        SaveScreen(shot);
    EXPECT_FALSE(view->HasContext());
    // The first file makes the context, and the scene shows.
    ASSERT_TRUE(m_viewer->OpenDocumentFile(Write("block.plt", MiddleBlockModel()).c_str()));
    EXPECT_TRUE(view->HasContext());
    EXPECT_TRUE(WaitFor(
        [&]
        {
            canvas->Refresh();
            wxYield();
            return view->HasScene() && centre() != settings.m_backgroundColor;
        },
        10))
        << std::hex << centre();
}

TEST_F(CWxMainFrameGuiTest, TheThreeDFrameShowsTheBlockInItsAppearance)
{
    Start();
    ASSERT_TRUE(m_viewer->OpenDocumentFile(Write("block.plt", MiddleBlockModel()).c_str()));
    // The section the file opens with would stand in front of the block's faces.
    if (CObjManGroup* sections = m_viewer->GetDocument()->GetSections())
        for (int i = 0; i < sections->GetChildCount(); ++i)
            sections->GetChild(i)->ModifyFlags(0, CObjManNode::kHidden);
    const quenvale_gui::TModelFrame model = quenvale_gui::CreateModelFrame(*m_frame);
    ASSERT_TRUE(model.view && model.canvas);
    CPlot3DViewScene* view = model.view;
    wxWindow* canvas = model.canvas;
    // The canvas takes its context once it is on the screen; the scene is built then.
    ASSERT_TRUE(WaitFor(
        [&]
        {
            canvas->Refresh();
            wxYield();
            return canvas->IsShownOnScreen() && canvas->GetSize().x > 100 && view->HasScene();
        },
        10));
    // The block lies at the scene's centre, which every camera keeps in the window's middle;
    // the default camera puts its nearest corner there, with its left face below and left.
    const wxPoint origin = canvas->GetScreenPosition();
    const int cx = origin.x + canvas->GetSize().x / 2 - 40;
    const int cy = origin.y + canvas->GetSize().y / 2 + 30;
    const COLORREF background = m_viewer->GetSettings().profile->m_pModelView->m_backgroundColor;
    const COLORREF typeColour = RGB(174, 64, 174);
    const auto shows = [&](const std::function<bool(COLORREF)>& test)
    {
        return WaitFor(
            [&]
            {
                canvas->Refresh();
                wxYield();
                return test(ScreenPixel(cx, cy));
            },
            10);
    };
    // The flat components list starts in the component-type colours.
    EXPECT_TRUE(
        shows([&](COLORREF c) { return scene3d_test::ColourDistance(c, typeColour) < 0.02; }))
        << std::hex << ScreenPixel(cx, cy);
    if (const char* shot = std::getenv("QUENVALE_SHOT"))
        SaveScreen(shot);
    const auto click = [this](UINT command)
    {
        wxAuiToolBar* standard = m_frame->GetToolBar(CToolBar_Main::kToolBarMainId);
        wxCommandEvent event(wxEVT_TOOL, m_frame->WxIdOf(command));
        event.SetEventObject(standard);
        standard->GetEventHandler()->ProcessEvent(event);
    };
    // The standard toolbar's appearance buttons: wireframe leaves the middle to the background,
    // the variable colour paints the block in the palette's colour of 350.
    click(33127);
    EXPECT_TRUE(shows([&](COLORREF c) { return c == background; }))
        << std::hex << ScreenPixel(cx, cy);
    click(33130);
    const TPaletteEntry* palette = m_viewer->GetPalettes().GetCurrentPalette();
    CSVarDescriptor* t = m_viewer->GetDocument()->FindScalarVariable("T");
    ASSERT_TRUE(palette && t);
    const TPaletteEntry& entry = palette[PaletteIndex(350, t->m_paletteMin, t->m_paletteMax)];
    const COLORREF valueColour = RGB(entry.red, entry.green, entry.blue);
    EXPECT_TRUE(shows(
        [&](COLORREF c)
        {
            return scene3d_test::ColourDistance(c, valueColour) <
                   scene3d_test::ColourDistance(c, typeColour);
        }))
        << std::hex << ScreenPixel(cx, cy);
    // F5 reads the file again: the scene is built anew, whole, and the view state comes back
    // from the automatic configuration file, the block's appearance with it.
    Run(33016);
    EXPECT_EQ(view->GetComponents().size(), 1u);
    EXPECT_TRUE(shows(
        [&](COLORREF c)
        {
            return scene3d_test::ColourDistance(c, valueColour) <
                   scene3d_test::ColourDistance(c, typeColour);
        }))
        << std::hex << ScreenPixel(cx, cy);
}

TEST_F(CWxMainFrameGuiTest, TheThreeDAndPaletteFramesCarryTheirOwnBars)
{
    Start();
    ASSERT_TRUE(m_viewer->OpenDocumentFile(Write("block.plt", MiddleBlockModel()).c_str()));
    quenvale::CWxFloatingFrame* model = nullptr;
    quenvale::CWxFloatingFrame* palette = nullptr;
    for (CFloatingFrame* frame : m_frame->GetFrame().GetFrames().GetCreationOrder())
    {
        auto* window = dynamic_cast<quenvale::CWxFloatingFrame*>(frame->GetWindow());
        if (frame->GetKind() == EFloatingFrameKind::Model)
            model = window;
        else if (frame->GetKind() == EFloatingFrameKind::Palette)
            palette = window;
        else if (window)
        {
            EXPECT_EQ(window->GetFrameBar(), nullptr) << window->GetTitle();
        }
    }
    ASSERT_TRUE(model && palette);
    // Each bar holds its buttons in order, with their pictures, along its edge of the frame,
    // and the view keeps the rest of the client; the view stays the frame's first child.
    const struct
    {
        quenvale::CWxFloatingFrame* frame;
        std::vector<UINT> commands;
        bool bottom;
    } kBars[] = {
        {model, {33154, 33155, 33156, 33157, 33158, 33159, 33160}, false},
        {palette, {33051, 33053, 33050, 33054, 33049}, true},
    };
    for (const auto& row : kBars)
    {
        SCOPED_TRACE(row.frame->GetTitle().utf8_string());
        wxAuiToolBar* bar = row.frame->GetFrameBar();
        ASSERT_TRUE(bar);
        ASSERT_EQ(bar->GetToolCount(), static_cast<int>(row.commands.size()));
        for (std::size_t i = 0; i < row.commands.size(); ++i)
        {
            const wxAuiToolBarItem* tool = bar->FindToolByIndex(static_cast<int>(i));
            ASSERT_TRUE(tool);
            EXPECT_EQ(tool->GetId(), m_frame->WxIdOf(row.commands[i])) << i;
            EXPECT_EQ(tool->GetBitmapBundle().GetDefaultSize(),
                      wxSize(CToolBar_Main::kImageWidth, CToolBar_Main::kImageHeight));
            EXPECT_FALSE(tool->GetShortHelp().empty()) << i;
        }
        wxWindow* view = row.frame->GetChildren().front();
        ASSERT_NE(view, bar);
        const wxSize client = row.frame->GetClientSize();
        const wxRect barRect = bar->GetRect();
        const wxRect viewRect = view->GetRect();
        EXPECT_EQ(barRect.GetWidth(), client.x);
        EXPECT_EQ(barRect.GetHeight(), CToolBar_Main::kHeight);
        if (row.bottom)
        {
            EXPECT_EQ(barRect.GetBottom(), client.y - 1);
            EXPECT_EQ(viewRect.GetTop(), 0);
            EXPECT_EQ(viewRect.GetBottom() + 1, barRect.GetTop());
        }
        else
        {
            EXPECT_EQ(barRect.GetTop(), 0);
            EXPECT_EQ(viewRect.GetTop(), barRect.GetBottom() + 1);
            EXPECT_EQ(viewRect.GetBottom(), client.y - 1);
        }
    }
    // A click runs the command as the strip does: Front turns the camera, and its button
    // shows pressed while the camera looks from the front.
    const auto click = [this](wxAuiToolBar* bar, UINT command)
    {
        wxCommandEvent event(wxEVT_TOOL, m_frame->WxIdOf(command));
        event.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(event);
        bar->UpdateWindowUI();
        wxYield();
    };
    CPlot3DViewScene* scene = model->GetSceneView();
    ASSERT_TRUE(scene);
    wxAuiToolBar* views = model->GetFrameBar();
    click(views, 33154);
    EXPECT_TRUE(scene->GetCommandState(33154).checked);
    EXPECT_TRUE(WaitFor(
        [&]
        {
            views->UpdateWindowUI();
            wxYield();
            return views->GetToolToggled(m_frame->WxIdOf(33154)) &&
                   !views->GetToolToggled(m_frame->WxIdOf(33160));
        },
        5));
    // The 3-D frame's own status bar names the variable on the component surfaces; the
    // palette frame shows none.
    ASSERT_TRUE(model->HasStatusLine());
    EXPECT_FALSE(palette->HasStatusLine());
    EXPECT_TRUE(WaitFor(
        [&]
        {
            wxYield();
            return model->GetStatusLine().GetLayout() == 1 &&
                   model->GetStatusLine().GetText(1).Find(": T") >= 0;
        },
        5))
        << model->GetStatusLine().GetText(1).GetString();

    // Default Range gives the range view's variable its whole range back.
    CSVarDescriptor* t = m_viewer->GetDocument()->FindScalarVariable("T");
    ASSERT_TRUE(t);
    m_viewer->GetDocument()->GetVariablePart().ShowVariableInRangeView(t);
    m_viewer->GetDocument()->GetVariablePart().SetVariablePaletteRange(t, 320, 330);
    click(palette->GetFrameBar(), 33049);
    EXPECT_EQ(t->m_paletteMin, t->m_domainMin);
    EXPECT_EQ(t->m_paletteMax, t->m_domainMax);
}
