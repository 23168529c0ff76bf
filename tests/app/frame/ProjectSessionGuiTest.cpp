// A session of the modeller's own windows on the toolkit, as an engineer has it: the objects
// manager comes up in front of the main window; damaged, empty and random files are opened from
// the recent files while the manager shows the project, and after the save question the project
// stays as it was, rows and all, even while the error box lets the windows paint and update;
// every context menu opens and closes without a toolkit assertion; and the window's close button
// asks about the unsaved change.
#include "tests/app/frame/MainFrameGuiSession.h"

#include "CWxObjectsManager.h"

#include "app/frame/CObjectsManagerFrame.h"
#include "app/frame/CObjectsManagerView.h"

#include "document/CSorvikDoc.h"

#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CommandIds.h"

#include "platform/IUiService.h"

#include "tests/platform/TempFolder.h"
#include "tests/platform/wx/CPointerWatch.h"
#include "tests/platform/wx/CPopupMenuWatch.h"

#include <gtest/gtest.h>

#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <X11/Xlib.h>

#include <deque>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

/// Answers message boxes in order and, while a box is "up", lets the windows run as a modal box
/// does: events, painting, the idle pass and the update of menus and panes.
class CAnsweringUi : public IUiService
{
public:
    explicit CAnsweringUi(CAppObj& app) : m_app(app) {}
    int MessageBox(const CString& text, const CString&, unsigned int type) override
    {
        m_texts.push_back(text);
        for (wxWindow* window : wxTopLevelWindows)
        {
            window->Refresh();
            window->Update();
            window->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        }
        (void)m_app.OnIdle(0);
        Pump();
        if (m_answers.empty())
            return DefaultMessageBoxAnswer(type);
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    void Queue(std::initializer_list<int> answers) { m_answers.insert(m_answers.end(), answers); }
    std::vector<CString> Take() { return std::exchange(m_texts, {}); }

private:
    CAppObj& m_app;
    std::deque<int> m_answers;
    std::vector<CString> m_texts;
};

/// The titles of the shown top-level windows, from the bottom of the stack up. Without a
/// window manager (the test's display) they are the root window's own children.
std::vector<std::string> StackedTitles()
{
    std::vector<std::string> titles;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return titles;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes;
            char* name = nullptr;
            if (XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable && XFetchName(display, children[i], &name) &&
                name)
            {
                titles.emplace_back(name);
                XFree(name);
            }
        }
        XFree(children);
    }
    XCloseDisplay(display);
    return titles;
}

/// Whether the window titled `upper` lies above the one titled `lower`.
bool IsAbove(const std::string& upper, const std::string& lower)
{
    const std::vector<std::string> titles = StackedTitles();
    const auto find = [&](const std::string& title)
    { return std::find(titles.begin(), titles.end(), title) - titles.begin(); };
    const auto up = find(upper);
    const auto low = find(lower);
    return up < static_cast<long>(titles.size()) && low < static_cast<long>(titles.size()) &&
           up > low;
}

bool HasBlock(const CSorvikDoc& doc, const CNodeObj* block)
{
    const CGroupObj* interior = doc.GetPackageRoot() ? doc.GetPackageRoot()->GetInterior() : nullptr;
    for (int i = 0; interior && i < interior->GetChildCount(); ++i)
        if (interior->GetChild(i) == block)
            return true;
    return false;
}

TEST(ProjectSessionGuiTest, DamagedFilesKeepTheProjectMenusOpenCleanlyAndCloseAsks)
{
    ASSERT_TRUE(StartWxForTests());
    const TempFolder testFolder("project-session-gui");
    const fs::path folder = testFolder.Path();
    CWxAssertCounter asserts;
    CMainFrameGuiSession session;
    session.Start(folder);
    if (!session.IsUp())
        return;
    CAppObj& app = *session.GetApp();
    CWxMainFrame* frame = session.GetFrame();
    CObjectsManagerFrame* manager = frame->GetMainFrameWnd().GetObjectsManager();
    ASSERT_NE(manager, nullptr);
    auto* window = dynamic_cast<CWxObjectsManager*>(manager->GetWindow());
    ASSERT_NE(window, nullptr);

    // The manager was made before the main window was first shown, and is in front of it.
    EXPECT_TRUE(WaitFor(
        [&]
        {
            return IsAbove(window->GetTitle().ToStdString(), frame->GetTitle().ToStdString());
        },
        10))
        << "stacked: " << testing::PrintToString(StackedTitles());

    CAnsweringUi ui(app);
    TScopedRegistration<IUiService> uiRegistration(ui);
    wxTreeCtrl& tree = *window->GetTree();
    CObjectsManagerView& view = manager->GetView();

    // A change not saved yet, its row chosen in the manager.
    CSorvikDoc* doc = app.GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    auto* block = new CCompObj;
    block->SetName("Unsaved Block");
    doc->GetPackageRoot()->GetInterior()->AddChild(block);
    doc->SetModifiedFlag(TRUE);
    doc->NotifyUpdate(nullptr, 0x400, nullptr);
    ASSERT_TRUE(
        WaitFor([&] { return FindWxItem(tree, tree.GetRootItem(), "Unsaved Block").IsOk(); }));
    ASSERT_TRUE(view.SelectItem(view.FindItem(block)));
    CPackageObj* const package = doc->GetPackageRoot();
    const CString question = "Save changes to " + doc->GetTitle() + "?";

    // Files that cannot be read, opened from the recent files as the menu does.
    const std::string noise = NoiseBytes(3000);
    const struct
    {
        const char* name;
        std::string bytes;
    } files[] = {
        {"empty.hcc", ""},
        {"random.hcc", noise},
        {"damaged.hcc", "Sorvik Project File  7.00.0036" + noise},
    };
    const int recentId = frame->WxIdOf(ID_FILE_MRU_FILE1);
    ASSERT_NE(recentId, wxID_NONE);
    auto openRecent = [&](const fs::path& path)
    {
        app.GetRecentFileList().Add(path.c_str());
        wxCommandEvent event(wxEVT_MENU, recentId);
        frame->ProcessWindowEvent(event);
        Pump();
    };
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.name);
        const fs::path path = folder / file.name;
        std::ofstream(path, std::ios::binary) << file.bytes;

        // Cancel: nothing is opened.
        ui.Queue({IDCANCEL});
        openRecent(path);
        EXPECT_EQ(ui.Take(), std::vector<CString>{question});

        // No: the file is tried, refused with a box, and the project stays whole.
        ui.Queue({IDNO, IDOK});
        openRecent(path);
        const std::vector<CString> boxes = ui.Take();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0], question);
        EXPECT_GE(boxes[1].Find(file.name), 0) << boxes[1].GetString();
        EXPECT_EQ(doc->GetPackageRoot(), package);
        EXPECT_TRUE(HasBlock(*doc, block));
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(view.GetCurrentRow(), block);
        EXPECT_TRUE(FindWxItem(tree, tree.GetRootItem(), "Unsaved Block").IsOk());
    }

    // Every context menu opens and closes: the rows of each kind, the library menu and the
    // type menus.
    CPopupMenuWatch menus;
    window->Raise();
    ASSERT_TRUE(WaitFor([window] { return window->IsShownOnScreen(); }));
    int opened = 0;
    const std::string model = doc->GetPackageRoot()->GetName().str();
    {
        CPointerWatch pointer(tree);
        wxUIActionSimulator input;
        for (const char* row :
             {"Unsaved Block", "Global Settings", "Environment", "Mates", model.c_str()})
        {
            SCOPED_TRACE(row);
            const wxTreeItemId item = FindWxItem(tree, tree.GetRootItem(), row);
            ASSERT_TRUE(item.IsOk());
            tree.EnsureVisible(item);
            Pump();
            wxRect r;
            ASSERT_TRUE(tree.GetBoundingRect(item, r, true));
            ASSERT_TRUE(pointer.MoveTo(input, tree.ClientToScreen(r.GetPosition() +
                                                                  wxPoint(r.width / 2,
                                                                          r.height / 2))));
            input.MouseClick(wxMOUSE_BTN_RIGHT);
            ++opened;
            EXPECT_TRUE(WaitFor([&] { return menus.GetOpened() == opened; }));
        }
    }
    ASSERT_TRUE(app.GetCommandRoute().OnCmdMsg(10281, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(menus.GetOpened(), ++opened);
    CWnd* button = &frame->GetMainFrameWnd();
    EXPECT_EQ(app.GetMenus().TrackPowerTypeMenu(0, 1, button), 0u);
    EXPECT_EQ(app.GetMenus().TrackFlowRateTypeMenu(0, 1, button), 0u);
    EXPECT_EQ(app.GetMenus().TrackHtcTypeMenu(0, 1, button), 0u);
    opened += 3;
    EXPECT_EQ(menus.GetOpened(), opened);
    EXPECT_EQ(asserts.GetCount(), 0);

    // The close button asks about the unsaved change: Cancel keeps the window.
    ui.Queue({IDCANCEL});
    EXPECT_FALSE(frame->Close());
    EXPECT_EQ(ui.Take(), std::vector<CString>{question});
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(HasBlock(*doc, block));

    // No closes it.
    ui.Queue({IDNO});
    session.AskOnClose();
    session.Finish();
    EXPECT_EQ(ui.Take(), std::vector<CString>{question});
    EXPECT_EQ(asserts.GetCount(), 0);
}
} // namespace
