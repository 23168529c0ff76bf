// CWxMainFrame: the viewer's main strip and the host of its floating frames on the toolkit.
#include "CWxMainFrame.h"

#include "CAboutDlg.h"
#include "CAppObj.h"
#include "CWxFloatingFrame.h"

#include "viewer/commands/ViewerCommandIds.h"
#include "viewer/views/objman/CObjectsManagerView.h"
#include "viewer/views/section/CPlot3DViewSection.h"
#include "viewer/views/section/CSectionViewWnd.h"

#include "viewer/dialogs/CAddTableDlg.h"
#include "viewer/dialogs/CAviCompressionDlg.h"
#include "viewer/dialogs/CAviFileDlg.h"
#include "viewer/dialogs/CDCComponentsDlg.h"
#include "viewer/dialogs/CDistanceMeasureDlg.h"
#include "viewer/dialogs/CFindObjectDlg.h"
#include "viewer/dialogs/CImageSizeDlg.h"
#include "viewer/dialogs/CNoticeDlg.h"
#include "viewer/dialogs/CPcbComponentsDlg.h"
#include "viewer/dialogs/COptionsDlg.h"
#include "viewer/dialogs/CReportFileDlg.h"
#include "viewer/views/xyplot/CXyPlotViewPlot.h"
#include "viewer/dialogs/CSelectVariableDialog.h"
#include "viewer/dialogs/CTexLibsDlg.h"
#include "viewer/dialogs/CStreamlinePatternDlg.h"
#include "viewer/dialogs/CVariableRangeDlg.h"

#include "viewer/mainframe/CFloatingFrame.h"
#include "viewer/mainframe/CToolBar_Main.h"
#include "viewer/mainframe/CToolBar_Tools.h"
#include "viewer/mainframe/FramePlacement.h"
#include "viewer/mainframe/ViewerMenus.h"
#include "viewer/mainframe/bars/CInfoBar.h"
#include "viewer/mainframe/bars/CProbeWnd.h"
#include "viewer/mainframe/bars/CSectionInfoBar.h"
#include "viewer/mainframe/bars/CTransientInfoBar.h"
#include "viewer/mainframe/bars/CVisualBar.h"

#include "viewer/document/CPlot3DDoc.h"

#include "common/textures/CTexturesLibsContainer.h"

#include "viewer/settings/CAppProfile.h"
#include "viewer/settings/CFrameLayout.h"
#include "viewer/settings/CImageSize.h"
#include "viewer/settings/CMiscSettings.h"

#include "common/wx/CWxStatusBar.h"

#include "foundation/dialogs/CUnitsSetupDlg.h"

#include "platform/CResourceStore.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/gl/CGLOutlineFont.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/FrameworkCommandIds.h"
#include "platform/wx/CWxDialogBuilder.h"
#include "platform/wx/TWxKeptLook.h"
#include "platform/wx/WxFileChooser.h"
#include "platform/wx/WxText.h"

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/choicdlg.h>
#include <wx/odcombo.h>
#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>

namespace quenvale
{
namespace
{
/// The report windows the document opens: modeless, deleting themselves, their layout kept in
/// the profile's frame layout.
TReportDialogFactories MakeReportDialogFactories(CPlot3DDoc& doc, CFrameLayout& layout)
{
    // Both lambdas keep references to the document and the layout, so the factories must not be
    // called after either is gone. The dialogs are handed out as plain pointers that the caller
    // does not delete: once its window exists, a dialog deletes itself when it is closed.
    TReportDialogFactories factories;
    factories.dataCenter = [&doc,
                            &layout](std::shared_ptr<const ITableData> table) -> IDataCenterDialog*
    {
        auto* dialog = new CDCComponentsDlg(doc, std::move(table), &layout);
        if (!dialog->CreateModeless())
        {
            // A dialog whose window was never made has no closing that would delete it, so it is
            // deleted by hand here, and the caller learns of the failure from the null result.
            delete dialog;
            return nullptr;
        }
        return dialog;
    };
    factories.pcb = [&doc, &layout](CObjManNode* board, CWnd* parent) -> IPcbComponentsDialog*
    {
        auto* dialog = new CPcbComponentsDlg(doc, board, &layout, parent);
        if (!dialog->CreateModeless())
        {
            delete dialog;
            return nullptr;
        }
        return dialog;
    };
    return factories;
}

// String-table ids. The first three are read through LoadText, which has a built-in English text
// for a missing entry; the film filter is read with LoadResString and has no such fallback.
constexpr unsigned int kPlotFileFilterId = 207;
constexpr unsigned int kOpenTitleId = 61441;
constexpr unsigned int kVariablesTextId = 178;
constexpr unsigned int kAviFilterId = 205;
// Commands of the File and View menus handled here.
// Help topics, help (F1) and the default topic; the message when no help can be shown.
constexpr unsigned int kNoHelpTopic = 361;
// The document's show-window commands.

/// The rows the 3-D view decides about while it exists.
bool IsSceneViewCommand(UINT command)
{
    // The ranges count on the command ids of a group being consecutive: an id put between the
    // first and the last of a group is taken as a scene command too. OnUpdateMenu asks this before
    // it asks the 3-D view, whose state query has no way to say that a command is not its own.
    return command == kFitObjectCommand || command == kHideSelectedCommand ||
           command == kUnhideAllCommand ||
           (command >= kAppearanceWireframeCommand && command <= kAppearanceVariableMaxCommand) ||
           command == kShowOverheatedCommand || command == kFogCommand ||
           command == kMeshDisplayCommand ||
           (command >= kAllWireframeCommand && command <= kAllVariableMaxCommand) ||
           command == kZoomModeCommand || command == kRotateModeCommand ||
           command == kMoveModeCommand || command == kScreenshotModeCommand ||
           command == kResetViewCommand || command == kPreviousViewCommand ||
           command == kNextViewCommand ||
           (command >= kFrontViewCommand && command <= kIsometricViewCommand) ||
           command == kStartAnimationCommand;
}
// Taken from CToolBar_Main so that the strip's bars and the floating frames' bars cut their
// picture strips in the same steps and share one height.
constexpr int kImageWidth = CToolBar_Main::kImageWidth;
constexpr int kImageHeight = CToolBar_Main::kImageHeight;
constexpr int kToolBarHeight = CToolBar_Main::kHeight;
/// A command's tooltip: its prompt in the string table ends with it after a line break.
wxString CommandToolTip(UINT command, const char* fallback)
{
    const CString prompt = LoadResStringOr(command, "");
    // For a prompt such as "Opens a file\nOpen" the break is found at 12, and the tip is the text
    // from 13 on, "Open". A prompt without a break, or no prompt at all, gives the fallback.
    const int tip = prompt.Find('\n');
    return tip >= 0 ? ToWx(prompt.Mid(tip + 1)) : wxString(fallback);
}
/// How much of a bar, at the least, a move leaves on the screen: its title and first row.
constexpr int kBarRowsKeptOnScreen = 100;
/// The height of a greyed list slot in the variables bar: a list's own on this toolkit.
constexpr int kListSlotHeight = 34;
constexpr int kMenuHeight = 20;

wxString LoadText(unsigned int id, const char* fallback)
{
    return ToWx(LoadResStringOr(id, fallback));
}

/// A toolbar's pictures side by side, the light grey they are drawn on shown through.
wxImage LoadPictureStrip(const char* name)
{
    // Adding the PNG handler is needed once in the program, and this is called for each toolbar,
    // so it is looked for first. The toolkit owns the handler from then on.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    // The image stays invalid when the resource is missing or cannot be read as PNG. Callers need
    // no check of their own, as ToolPicture gives a bitmap of the right size for an invalid strip.
    wxImage strip;
    if (const auto data = CResourceStore::Find(name))
    {
        wxMemoryInputStream stream(data->data(), data->size());
        if (strip.LoadFile(stream, wxBITMAP_TYPE_PNG))
            strip.SetMaskColour(GetRValue(CToolBar_Main::kTransparent),
                                GetGValue(CToolBar_Main::kTransparent),
                                GetBValue(CToolBar_Main::kTransparent));
    }
    return strip;
}

wxBitmap ToolPicture(const wxImage& strip, int index)
{
    if (!strip.IsOk() || (index + 1) * kImageWidth > strip.GetWidth())
        return wxBitmap(kImageWidth, kImageHeight);
    return wxBitmap(strip.GetSubImage(wxRect(index * kImageWidth, 0, kImageWidth, kImageHeight)));
}
/// The variables bar's look: a slot that stands for a list not made yet is painted as a
/// greyed drop-down list.
class CListSlotArt : public wxAuiDefaultToolBarArt
{
public:
    // Put in an item's user data to mark it as a slot. Ordinary labels keep the toolkit's value of
    // 0 and are drawn in the default way.
    static constexpr long kListSlot = 1;

    // The toolkit copies an art provider through Clone. Without this override a copy would be a
    // plain default one, and the slots would be drawn as empty labels.
    wxAuiToolBarArt* Clone() override { return new CListSlotArt; }
    wxSize GetLabelSize(wxDC& dc, wxWindow* window, const wxAuiToolBarItem& item) override
    {
        if (item.GetUserData() != kListSlot)
            return wxAuiDefaultToolBarArt::GetLabelSize(dc, window, item);
        // The width is the one CreateVariablesBar gave the slot as its minimum size. The slot has
        // no text, so measuring it as a label would not give the room a list needs.
        return wxSize(item.GetMinSize().GetWidth(), kListSlotHeight);
    }
    void DrawLabel(wxDC& dc, wxWindow* window, const wxAuiToolBarItem& item,
                   const wxRect& rect) override
    {
        if (item.GetUserData() != kListSlot)
        {
            wxAuiDefaultToolBarArt::DrawLabel(dc, window, item, rect);
            return;
        }
        // The box is at most as tall as a list and is centred in the item: in an item 40 high it
        // is 34 high and starts 3 below the top; in one 28 high it fills the whole height.
        const int height = std::min(rect.height, kListSlotHeight);
        const wxRect box(rect.x, rect.y + (rect.height - height) / 2, rect.width, height);
        // A read-only list: its box and, at its right, a greyed drop arrow. Plain lines: the
        // toolkit's own renderer costs more to ask for each slot than the list it stands for.
        const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
        dc.SetPen(wxPen(grey));
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
        dc.DrawRoundedRectangle(box, 3);
        // The arrow's part is a square as high as the box, but never more than half its width. For
        // a box 120 by 34 at the origin the right edge is 119, so the dividing line stands at 85
        // and the arrow's middle at 102, 17. The arrow then runs from 98 to 106 across and from 15
        // down to 19.
        const int button = std::min(box.height, box.width / 2);
        const int x = box.GetRight() - button;
        dc.DrawLine(x, box.y + 4, x, box.GetBottom() - 3);
        const int cx = x + button / 2;
        const int cy = box.y + box.height / 2;
        const wxPoint arrow[] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}};
        // The brush changes from the button face to the grey here, because the polygon is filled
        // with the current brush while the box above had to keep the face colour.
        dc.SetBrush(wxBrush(grey));
        dc.DrawPolygon(3, arrow);
    }
};
} // namespace

// Sets the window up in an order that matters: the document gets its callbacks, the menus are
// built and their keys collected, the sizer is set, the frame logic creates its parts, and only
// then are events bound and the variable lists and recent files filled. The style has no resize
// border, since FitToBars decides the size from the bars shown.
CWxMainFrame::CWxMainFrame(CAppObj& viewer)
    : wxFrame(nullptr, wxID_ANY, ToWx(viewer.GetMainTitle()), wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN),
      m_viewer(viewer), m_frame(*this, *viewer.GetSettings().frameLayout),
      m_variableSource(*viewer.GetDocument()), m_variablesBar(m_variableSource)
{
    if (CPlot3DDoc* doc = viewer.GetDocument())
    {
        // Starts from the two modeless report windows and adds what needs this window or a modal
        // dialog. The modal ones report true only when the user confirms with OK.
        TReportDialogFactories factories =
            MakeReportDialogFactories(*doc, *viewer.GetSettings().frameLayout);
        factories.editTable = [doc](CObjManTable& table)
        {
            CAddTableDlg dialog(*doc, table);
            return dialog.DoModal() == IDOK;
        };
        factories.projectReport = [doc]
        {
            CReportFileDlg dialog(*doc);
            return dialog.DoModal() == IDOK;
        };
        factories.findObject = [this, doc]
        {
            quenvale::CFindObjectDlg dialog(*doc, nullptr, m_viewer.GetUnitsTable());
            (void)dialog.DoModal();
        };
        factories.showObjectsManager = [this] { ShowFrame(EFloatingFrameKind::ObjectsManager); };
        // View 0 is the 3-D view; any other number means the section view last used. The result is
        // false when that view does not exist, so the document can tell that no picture was
        // written.
        factories.saveImage = [this](int view, const char* path, CSize size)
        {
            return view == 0 ? m_pSceneView && m_pSceneView->SaveImage(path, size)
                             : SaveSectionPicture(path, size);
        };
        doc->GetReportWindowPart().SetReportDialogFactories(std::move(factories));
        doc->GetReportPart().SetReportSettings(viewer.GetSettings().profile->m_pReports.get());
        // A file opened gets its views before its configuration is restored into them.
        doc->SetViewFramesMaker([this] { ShowDocumentFrames(); });
        doc->SetViewFramesEnabler(
            [this](bool enable)
            {
                // Requests to disable may be nested, so they are counted. Two disables and two
                // enables take the count through 1, 2, 1, 0: the disabler is made at the first
                // step and released at the last, which gives the windows their input back. An
                // enable without a matching disable changes nothing, so the count cannot go below
                // zero.
                if (!enable && m_viewFramesDisabled++ == 0)
                    m_pViewFramesDisabler = std::make_unique<wxWindowDisabler>();
                else if (enable && m_viewFramesDisabled > 0 && --m_viewFramesDisabled == 0)
                    m_pViewFramesDisabler.reset();
            });
    }
    const std::vector<TMenuNode> menu = LoadViewerMainMenu();
    // Kept as a member because OnDropDown builds the toolbar's drop-down menus from it each time
    // one is opened.
    m_contextMenus = LoadViewerContextMenus();
    auto* bar = new wxMenuBar;
    for (const TMenuNode& popup : menu)
    {
        // File and Window are remembered because their contents are rebuilt whenever they open.
        // They are recognised by their exact text, ampersand included, so these comparisons must
        // follow any change of the menu resource. The menu bar takes ownership of each menu
        // appended to it.
        wxMenu* built = BuildMenu(popup.items);
        if (popup.text == "&File")
            m_pFileMenu = built;
        else if (popup.text == "&Window")
            m_pWindowMenu = built;
        bar->Append(built, ToWx(popup.text));
    }
    SetMenuBar(bar);
    // The keys the items show work from every window of the program, as the 3-D frame and
    // the bars are windows of their own.
    const std::function<void(const wxMenu&)> collectKeys = [&](const wxMenu& menu)
    {
        for (const wxMenuItem* item : menu.GetMenuItems())
        {
            if (const wxMenu* sub = item->GetSubMenu())
            {
                collectKeys(*sub);
                continue;
            }
            if (const std::unique_ptr<wxAcceleratorEntry> key(item->GetAccel()); key)
                m_menuKeys.push_back({key->GetFlags(), key->GetKeyCode(), item->GetId()});
        }
    };
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i)
        collectKeys(*bar->GetMenu(i));
    // The resource's "Recent File" item marks where the list goes.
    for (const wxMenuItem* item : m_pFileMenu->GetMenuItems())
    {
        // Counts the items in front of the marker, so that a marker at index 5 moves the position
        // on by five. The marker is destroyed and the loop left at once, because the list being
        // walked has just lost the current item. RefreshRecentFiles inserts at this position from
        // then on.
        if (CommandOf(item->GetId()) == ID_FILE_MRU_FILE1)
        {
            m_pFileMenu->Destroy(item->GetId());
            break;
        }
        ++m_recentPosition;
    }

    // The sizer has to exist before the frame logic is created, because CreatePart adds the
    // toolbars to it and FitToBars measures it.
    SetSizer(new wxBoxSizer(wxVERTICAL));
    // While this call runs m_created is not yet set, so CanMakeBar refuses every dialog bar and
    // CreateVariableLists does not refit the window. A failed creation keeps it that way.
    m_created = m_frame.Create();

    DragAcceptFiles(true);
    Bind(wxEVT_DROP_FILES, &CWxMainFrame::OnDropFiles, this);
    Bind(wxEVT_CHAR_HOOK, &CWxMainFrame::FilterKey, this);
    Bind(wxEVT_MENU, &CWxMainFrame::OnMenu, this);
    Bind(wxEVT_TOOL, &CWxMainFrame::OnMenu, this);
    Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &CWxMainFrame::OnDropDown, this);
    Bind(wxEVT_UPDATE_UI, &CWxMainFrame::OnUpdateMenu, this);
    Bind(wxEVT_MENU_OPEN, &CWxMainFrame::OnMenuOpen, this);
    Bind(wxEVT_CLOSE_WINDOW, &CWxMainFrame::OnCloseWindow, this);
    Bind(wxEVT_ACTIVATE,
         [this](wxActivateEvent& event)
         {
             // Skipped so that the toolkit still does its own work on activation, such as
             // restoring the focus.
             event.Skip();
             if (event.GetActive())
                 m_frame.OnMainFrameActivated();
         });
    wxTheApp->Bind(wxEVT_ACTIVATE_APP,
                   [this](wxActivateEvent& event)
                   {
                       event.Skip();
                       m_frame.OnActivateApp(event.GetActive());
                   });

    // The handler is set before the Refill below, so that a change reported by that first filling
    // already reaches ShowVariableCombos.
    m_variablesBar.SetChangedHandler([this] { ShowVariableCombos(); });
    m_frame.SetVariablesToolBar(&m_variablesBar);
    m_frame.SetDocument(viewer.GetDocument());
    m_viewer.SetDocumentOpenedHandler([this] { ShowDocumentFrames(); });
    m_variablesBar.Refill();
    RefreshRecentFiles();
    if (m_created)
        FitToBars();

    // Moved last, when the bars have given the window its size. Without a stored place the
    // position chosen by the desktop is kept.
    if (const std::optional<CPoint> place = m_frame.PreCreateWindow())
        Move(place->x, place->y);
}

// Takes apart what the constructor and the bar factories connected. It repeats part of
// OnCloseWindow on purpose, since a window may be destroyed without a close event; the bar
// functions skip whatever is already gone, so running both does no harm.
CWxMainFrame::~CWxMainFrame()
{
    // Set first, so that CanMakeBar refuses from here on and a late request for a bar's size or
    // height cannot create a new window during the teardown.
    m_closing = true;
    // A strip destroyed without being closed would otherwise leave the hidden panel behind
    // as a top-level window that keeps the program's event loop alive.
    DestroyMeasurePanel();
    DestroyVisualBar();
    DestroySectionBars();
    // The Options window, a top-level window of its own, goes with the main window.
    if (CPlot3DDoc* doc = m_viewer.GetDocument())
        doc->CloseOptionsDialog();
    // These handlers capture this window. They are emptied while the viewer and the document still
    // exist, so that a file opened later does not call into a destroyed object.
    m_viewer.SetDocumentOpenedHandler({});
    if (CPlot3DDoc* doc = m_viewer.GetDocument())
    {
        doc->SetViewFramesMaker({});
        doc->SetViewFramesEnabler({});
    }
    m_frame.SetDocument(nullptr);
    m_frame.SetVariablesToolBar(nullptr);
    m_variablesBar.SetChangedHandler({});
}

// Reached from two sides, the document's frame maker and the viewer's opened handler. ShowFrame
// leaves a frame that exists alone, so the second call does not toggle the frames away again.
void CWxMainFrame::ShowDocumentFrames()
{
    ShowFrame(EFloatingFrameKind::Model);
    ShowFrame(EFloatingFrameKind::Section);
    ShowFrame(EFloatingFrameKind::Palette);
}

// The three functions here translate between the program's command numbers and the toolkit's item
// ids. Whatever puts a command on a menu or a toolbar must go through AssignWxId, otherwise
// CommandOf cannot lead its event back to the command.
int CWxMainFrame::AssignWxId(UINT command)
{
    return m_ids.Assign(command);
}

// Gives wxID_NONE for a command that was never assigned an id. Callers test for that before they
// look for a menu item or a tool.
int CWxMainFrame::WxIdOf(UINT command) const
{
    return m_ids.WxIdOf(command);
}

// Gives 0 for an id that stands for no command. OnMenu and OnUpdateMenu then pass the event on, so
// 0 cannot be used as a command number.
UINT CWxMainFrame::CommandOf(int wxId) const
{
    return m_ids.CommandOf(wxId);
}

// Builds one menu level and calls itself for each popup, so any depth of nesting works. A submenu
// belongs to the menu it is appended to; the outermost one belongs to the caller, which is the
// menu bar in the constructor and a unique_ptr in OnDropDown.
wxMenu* CWxMainFrame::BuildMenu(const std::vector<TMenuNode>& items)
{
    auto* menu = new wxMenu;
    for (const TMenuNode& item : items)
    {
        if (item.separator)
            menu->AppendSeparator();
        else if (item.IsPopup())
            menu->AppendSubMenu(BuildMenu(item.items), ToWx(item.text));
        else
        {
            // The bars' commands show whether their bar is shown.
            static constexpr UINT kChecked[] = {
                ID_VIEW_STATUS_BAR, kToolsBarCommand,   kVariablesBarCommand,
                kInfoBarCommand,    kSectionBarCommand, kMeasureCommand,
                kProbeBarCommand,   kVisualBarCommand,  kTransientBarCommand};
            // The kind must be right when the item is made, because OnUpdateMenu sets a check mark
            // only on checkable items. A command that shows an on or off state but is neither
            // marked in the resource nor listed above would never show its mark.
            const bool checkable =
                item.checked ||
                std::find(std::begin(kChecked), std::end(kChecked), item.id) != std::end(kChecked);
            // The toolkit reads the key after the tab and takes no blank before it.
            wxString label = ToWx(item.text);
            label.Replace("\t ", "\t");
            wxMenuItem* added = menu->Append(AssignWxId(item.id), label, wxString(),
                                             checkable ? wxITEM_CHECK : wxITEM_NORMAL);
            if (item.checked)
                added->Check(true);
        }
    }
    return menu;
}

void CWxMainFrame::CreateStandardBar()
{
    // The toolkit's own toolbar makes a widget of every button; this one draws its buttons
    // itself, which makes the strip much quicker to show.
    m_pStandardBar = new TWxKeptLook<wxAuiToolBar>(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                   wxAUI_TB_HORIZONTAL | wxAUI_TB_PLAIN_BACKGROUND);
    m_pStandardBar->SetName(LoadText(CToolBar_Main::kTextId, "Standard"));
    m_pStandardBar->SetToolBitmapSize(wxSize(kImageWidth, kImageHeight));
    m_pStandardBar->SetToolSeparation(CToolBar_Main::kSeparatorWidth);
    const wxImage strip = LoadPictureStrip(CToolBar_Main::kPictures);
    // Counts buttons, not entries. With the entries open, separator, save, the two buttons take
    // pictures 0 and 1, since the strip has no picture for a separator.
    int picture = 0;
    for (const UINT command : CToolBar_Main::GetButtons())
    {
        if (command == 0)
        {
            m_pStandardBar->AddSeparator();
            continue;
        }
        const int id = AssignWxId(command);
        m_pStandardBar->AddTool(id, wxString(), ToolPicture(strip, picture++),
                                CommandToolTip(command, ""));
        // A button with a popup gets an arrow part. Clicks on such a button arrive in OnDropDown
        // first.
        if (CToolBar_Main::GetDropDownPopup(command))
            m_pStandardBar->SetToolDropDown(id, true);
    }
    // A width of -1 leaves the width to the contents and fixes only the least height, so the bar
    // stays as high as the others when its pictures need less.
    m_pStandardBar->SetMinSize(wxSize(-1, kToolBarHeight));
    // Realize works out the positions and sizes of the items. It has to follow the last tool
    // added, or the bar would be measured without it.
    m_pStandardBar->Realize();
}

void CWxMainFrame::CreateVariablesBar()
{
    m_pVariablesBar =
        new TWxKeptLook<wxAuiToolBar>(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxAUI_TB_HORIZONTAL | wxAUI_TB_PLAIN_BACKGROUND);
    m_pVariablesBar->SetName(LoadText(kVariablesTextId, "Variables"));
    // The bar owns the art provider from here on. It has to be set before the bar is realized, so
    // that the slots are measured with its sizes and not as empty labels.
    m_pVariablesBar->SetArtProvider(new CListSlotArt);
    // Until a result fills them the lists hold at most "None" and none applies: the bar paints
    // greyed slots in their places, which costs nothing to make, where five empty lists would be a
    // good part of the viewer's start.
    for (const TVariableComboRow& row : CToolBar_Variables::GetRows())
    {
        m_pVariablesBar->AddLabel(wxID_ANY, row.label);
        // The slot carries the row's own id, the same one the real list gets in
        // CreateVariableLists. These ids do not go through AssignWxId, as the lists report choices
        // through handlers of their own and not as menu commands.
        wxAuiToolBarItem* slot =
            m_pVariablesBar->AddLabel(static_cast<int>(row.id), wxString(), row.width);
        slot->SetUserData(CListSlotArt::kListSlot);
        slot->SetMinSize(wxSize(row.width, kListSlotHeight));
    }
    m_pVariablesBar->Realize();
}

// Replaces the greyed slots by real lists and fills nothing in; ShowVariableCombos does that right
// after. It is called once, while m_choices is empty. The lists are children of the bar, which
// destroys them, so m_choices holds plain pointers.
void CWxMainFrame::CreateVariableLists()
{
    m_pVariablesBar->Clear();
    for (const TVariableComboRow& row : CToolBar_Variables::GetRows())
    {
        m_pVariablesBar->AddLabel(wxID_ANY, row.label);
        auto* list = new wxOwnerDrawnComboBox(m_pVariablesBar, static_cast<int>(row.id), wxString(),
                                              wxDefaultPosition, wxSize(row.width, -1), 0, nullptr,
                                              wxCB_READONLY);
        list->SetPopupMaxHeight(row.dropHeight);
        // Here the tip is the part of the prompt before the line break, whereas CommandToolTip
        // takes the part after it.
        list->SetToolTip(ToWx(CString(row.prompt).Left(CString(row.prompt).Find('\n'))));
        // The row's id is copied into the handlers, as they run long after this loop has ended.
        // The choice is passed on as an index, which agrees with the entries because
        // ShowVariableCombos adds the texts in the same order.
        list->Bind(wxEVT_COMBOBOX, [this, id = row.id](wxCommandEvent& event)
                   { m_variablesBar.OnChoose(id, event.GetSelection()); });
        list->Bind(wxEVT_UPDATE_UI, [this, id = row.id](wxUpdateUIEvent& event)
                   { event.Enable(m_variablesBar.IsEnabled(id)); });
        // Esc gives the focus back to the frame; Down opens a closed list. Both are consumed.
        list->Bind(wxEVT_KEY_DOWN,
                   [this, list](wxKeyEvent& event)
                   {
                       if (event.GetKeyCode() == WXK_ESCAPE && !list->IsPopupShown())
                           SetFocus();
                       else if (event.GetKeyCode() == WXK_DOWN && !list->IsPopupShown())
                           list->Popup();
                       else
                           event.Skip();
                   });
        list->Enable(m_variablesBar.IsEnabled(row.id));
        m_choices.push_back(list);
        m_pVariablesBar->AddControl(list);
    }
    // The lists keep their natural height: the toolkit's are taller than the bar's 30 pixels.
    m_pVariablesBar->Realize();
    // During the creation of the frame the layout step does the fitting. Later the window has to
    // be fitted here, because the real lists may need another height than the slots they replace.
    if (m_created)
        FitToBars();
}

void CWxMainFrame::CreateToolsBar()
{
    m_pToolsBar = new TWxKeptLook<wxAuiToolBar>(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                wxAUI_TB_HORIZONTAL | wxAUI_TB_PLAIN_BACKGROUND |
                                                    wxAUI_TB_HORZ_TEXT);
    const CString name = LoadResStringOr(CToolBar_Tools::kTextId, "Tools");
    m_pToolsBar->SetName(ToWx(name));
    // The bar's name stands in front of its buttons as a plain label without a command. The
    // buttons are text alone: the bitmap given to AddTool is empty, and the style sets the text
    // beside the place of a picture.
    m_pToolsBar->AddLabel(wxID_ANY, ToWx(CToolBar_Tools::FormatLabel(name)));
    for (const TTextButton& button : CToolBar_Tools::GetButtons())
    {
        if (button.command == 0)
            m_pToolsBar->AddSeparator();
        else
            m_pToolsBar->AddTool(AssignWxId(button.command),
                                 ToWx(CToolBar_Tools::FormatButtonText(button.text)),
                                 wxBitmapBundle(), wxString(),
                                 button.command == kUnitsCommand ? wxITEM_CHECK : wxITEM_NORMAL);
    }
    m_pToolsBar->SetMinSize(wxSize(-1, kToolBarHeight));
    // The units button above is the one check item of this bar, because PressToolButton has to
    // hold it down and the toolkit toggles only tools of a checkable kind.
    m_pToolsBar->Realize();
}

// Makes the bar for a floating frame from that frame's description, and returns null when the
// frame has no buttons. The bar belongs to the parent window. The button ids come from the same
// table as the strip's, so OnMenu and OnUpdateMenu handle these buttons without knowing which
// window they are in.
wxAuiToolBar* CWxMainFrame::CreateFrameToolBar(wxWindow* parent, const TFrameToolBar& bar)
{
    if (bar.buttons.empty())
        return nullptr;
    // Drawn as the strip's bars are, asking the toolkit for its look once.
    auto* toolBar =
        new TWxKeptLook<wxAuiToolBar>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxAUI_TB_HORIZONTAL | wxAUI_TB_PLAIN_BACKGROUND);
    toolBar->SetToolBitmapSize(wxSize(kImageWidth, kImageHeight));
    const wxImage strip = LoadPictureStrip(bar.pictures);
    int picture = 0;
    for (const TFrameToolButton& button : bar.buttons)
    {
        // A tip from the string table is preferred, and the one in the description is used when
        // the table has none. Either all buttons of such a bar are check items or none is.
        toolBar->AddTool(AssignWxId(button.command), wxString(), ToolPicture(strip, picture++),
                         CommandToolTip(button.command, button.tip),
                         bar.checks ? wxITEM_CHECK : wxITEM_NORMAL);
    }
    toolBar->SetMinSize(wxSize(-1, kToolBarHeight));
    toolBar->Realize();
    // The frame's window is a top level of its own: its bar's commands and updates come here
    // as the strip's do.
    toolBar->Bind(wxEVT_TOOL, &CWxMainFrame::OnMenu, this);
    toolBar->Bind(wxEVT_UPDATE_UI, &CWxMainFrame::OnUpdateMenu, this);
    return toolBar;
}

// Makes one part of the strip. The toolbars stand in the sizer from top to bottom in the order in
// which their parts are asked for. The status bar is the one part that can report a failure; the
// others return true.
bool CWxMainFrame::CreatePart(EMainFramePart part)
{
    switch (part)
    {
    case EMainFramePart::StandardToolBar:
        CreateStandardBar();
        GetSizer()->Add(m_pStandardBar, 0, wxEXPAND);
        return true;
    case EMainFramePart::StatusBar:
        // A command from the status bar goes straight into RunCommand, like one from a menu. The
        // bar is made before m_status is, as m_status writes to it.
        m_pStatusBar =
            new CWxStatusBar(this, *this, 1, 0, [this](UINT command) { RunCommand(command); });
        SetStatusBar(m_pStatusBar);
        return m_status.Create(m_pStatusBar);
    case EMainFramePart::VariablesToolBar:
        CreateVariablesBar();
        GetSizer()->Add(m_pVariablesBar, 0, wxEXPAND);
        return true;
    case EMainFramePart::ToolsToolBar:
        CreateToolsBar();
        GetSizer()->Add(m_pToolsBar, 0, wxEXPAND);
        return true;
    case EMainFramePart::Layout:
        // Belongs after the toolbars: the size is taken from the bars that exist at this moment,
        // and one added later would not be counted.
        FitToBars();
        return true;
    case EMainFramePart::TransientBar:
    case EMainFramePart::InfoBar:
    case EMainFramePart::SectionBar:
    case EMainFramePart::ProbeBar:
    case EMainFramePart::MeasureDialog:
    case EMainFramePart::VisualBar:
        // Hidden at start: each is made when first needed (MakeBar).
        return true;
    default:
        // The frame is made; the bars and the measure dialog come with their own windows; the
        // sizer stands for the placeholder pane, and the strip itself owns the floating frames.
        return true;
    }
}

// Null for an id that names none of the three toolbars. IsPaneShown then answers false and
// ShowPane does nothing, so both may be asked about other panes as well.
wxAuiToolBar* CWxMainFrame::GetToolBar(UINT id) const
{
    switch (id)
    {
    case kToolsBarCommand:
        return m_pToolsBar;
    case kVariablesBarCommand:
        return m_pVariablesBar;
    default:
        return id == CToolBar_Main::kToolBarMainId ? m_pStandardBar : nullptr;
    }
}

// Carries the state of the variables bar over to the visible lists. Until some list has an entry
// with data the greyed slots stay and nothing is made. Once the lists exist they are kept, even
// when a later filling leaves them empty again.
void CWxMainFrame::ShowVariableCombos()
{
    if (m_choices.empty() && m_pVariablesBar)
    {
        const auto& rows = CToolBar_Variables::GetRows();
        const bool filled = std::any_of(
            rows.begin(), rows.end(),
            [this](const TVariableComboRow& row)
            {
                const CToolBarCombo* combo = m_variablesBar.GetCombo(row.id);
                // An entry without data, such as "None", does not count as filled. One entry with
                // data in one list is enough to have the whole set made.
                return combo && std::any_of(combo->GetEntries().begin(), combo->GetEntries().end(),
                                            [](const TComboEntry& entry) { return entry.data; });
            });
        if (!filled)
            return;
        CreateVariableLists();
    }
    for (wxOwnerDrawnComboBox* choice : m_choices)
    {
        const CToolBarCombo* combo = m_variablesBar.GetCombo(static_cast<UINT>(choice->GetId()));
        if (!combo)
            continue;
        wxArrayString texts;
        for (const TComboEntry& entry : combo->GetEntries())
            texts.Add(ToWx(entry.text));
        // Setting the texts drops the current selection, so the selection has to be restored after
        // it. A negative index means that nothing is chosen.
        choice->Set(texts);
        choice->SetSelection(combo->GetCurSel() < 0 ? wxNOT_FOUND : combo->GetCurSel());
        choice->Enable(m_variablesBar.IsEnabled(static_cast<UINT>(choice->GetId())));
    }
}

// Gives the strip the size its visible bars need: the width from MainStripSize, the height from
// the sizer. It must be called after anything that shows, hides or replaces a toolbar, as the user
// cannot resize the window.
void CWxMainFrame::FitToBars()
{
    std::vector<CSize> shown;
    for (wxAuiToolBar* toolbar : {m_pStandardBar, m_pVariablesBar, m_pToolsBar})
    {
        if (!toolbar)
            continue;
        // The sizer has its own record of what is shown. Bringing it into line with the toolbar
        // takes a hidden bar out of the height that CalcMin returns below.
        GetSizer()->Show(toolbar, toolbar->IsShown());
        if (toolbar->IsShown())
        {
            const wxSize best = toolbar->GetBestSize();
            // A bar counts with its natural height but never with less than the common one, so a
            // bar that asks for 26 when the common height is 30 counts as 30, and one that asks
            // for 36 counts as 36.
            shown.emplace_back(best.GetWidth(), std::max(best.GetHeight(), kToolBarHeight));
        }
    }
    // The menu bar's width counts only when no toolbar is shown (each label is a text
    // measurement of the toolkit's).
    std::vector<int> menuWidths;
    // Each label counts with the width of its text plus 16 pixels of space. The widths stay empty
    // as soon as one toolbar is shown.
    if (wxMenuBar* bar = GetMenuBar(); bar && shown.empty())
        for (std::size_t i = 0; i < bar->GetMenuCount(); ++i)
            menuWidths.push_back(GetTextExtent(bar->GetMenuLabelText(i)).GetWidth() + 16);
    TMainStripBars bars;
    bars.toolbars = shown;
    bars.menuItemWidths = menuWidths;
    bars.menuHeight = kMenuHeight;
    // The toolkit keeps the menu and the status bar outside the client area, and lays the bars
    // out at their own heights.
    const CSize size = MainStripSize(bars);
    // The width alone is used from the calculated size. The height has to come from the sizer,
    // because the toolkit may lay the bars out higher than the calculation assumes.
    SetClientSize(size.cx, GetSizer()->CalcMin().GetHeight());
    Layout();
}

void CWxMainFrame::SetMainTitle(const CString& title)
{
    SetTitle(ToWx(title));
    const CPlot3DDoc* doc = m_viewer.GetDocument();
    // The floating frames carry the document's name in their titles, so they are renamed together
    // with the strip. Without a document they get an empty name.
    m_frame.UpdateTitles(doc ? doc->GetTitle() : CString());
}

void CWxMainFrame::RefreshRecentFiles()
{
    // The entries use the ids from wxID_FILE1 on, which are not in the command table. The greyed
    // placeholder has the first of these ids too, so this loop removes it like a real entry.
    for (int id = wxID_FILE1; id < wxID_FILE1 + kRecentFileCount; ++id)
        if (wxMenuItem* item = m_pFileMenu->FindChildItem(id))
            m_pFileMenu->Destroy(item);
    std::error_code error;
    // The form with an error code does not throw when the current folder has been removed; the
    // texts are then made with an empty folder.
    const std::string folder = std::filesystem::current_path(error).string();
    const std::vector<CString> texts =
        m_viewer.GetRecentFileMenuTexts(error ? CString() : CString(folder));
    if (texts.empty())
    {
        m_pFileMenu->Insert(m_recentPosition, wxID_FILE1, "Recent File")->Enable(false);
        return;
    }
    // Entry i gets id wxID_FILE1 + i, from which OnMenu gets the index back by subtraction. The
    // list must not be longer than kRecentFileCount, or the surplus entries would be neither
    // opened nor removed.
    for (std::size_t i = 0; i < texts.size(); ++i)
        m_pFileMenu->Insert(m_recentPosition + i, wxID_FILE1 + static_cast<int>(i), ToWx(texts[i]));
}

// Removes the window entries of the last opening and appends the present ones. Commands that never
// had an id are passed over, which is the case for all of them when the menu opens for the first
// time. The fixed items above keep their places.
void CWxMainFrame::RefreshWindowMenu()
{
    for (UINT id = kFirstWindowCommand; id <= kLastWindowCommand; ++id)
        if (const int wxId = WxIdOf(id); wxId != wxID_NONE)
            if (wxMenuItem* item = m_pWindowMenu->FindChildItem(wxId))
                m_pWindowMenu->Destroy(item);
    if (const int wxId = WxIdOf(kMoreWindowsCommand); wxId != wxID_NONE)
        if (wxMenuItem* item = m_pWindowMenu->FindChildItem(wxId))
            m_pWindowMenu->Destroy(item);
    for (const TWindowMenuItem& item : m_frame.GetFrames().BuildWindowMenu(m_viewer.GetMainTitle()))
        m_pWindowMenu->Append(AssignWxId(item.id), ToWx(item.text));
}

// The one place where commands from menus, toolbars, keys, bars and views come together. True
// means that the command is known, even if it could do nothing, for example because no data is
// loaded. False lets OnMenu pass the event on. The named cases come first; the rest is offered to
// the views, the document and the frame logic in turn.
bool CWxMainFrame::RunCommand(UINT command)
{
    switch (command)
    {
    case ID_FILE_OPEN:
        OnOpen();
        return true;
    case ID_APP_EXIT:
        // Sends a close event instead of destroying the window, so that OnCloseWindow can store
        // the window's place and the views' state first.
        Close();
        return true;
    case ID_VIEW_STATUS_BAR:
        m_pStatusBar->Show(!m_pStatusBar->IsShown());
        // The frame has to lay itself out anew after its status bar is shown or hidden; the strip
        // is fitted to its toolbars after that.
        SendSizeEvent();
        FitToBars();
        return true;
    case kObjectsManagerWindowCommand:
        ToggleFrame(EFloatingFrameKind::ObjectsManager);
        return true;
    case kPaletteWindowCommand:
        ToggleFrame(EFloatingFrameKind::Palette);
        return true;
    case kSectionWindowCommand:
        ToggleFrame(EFloatingFrameKind::Section);
        return true;
    case kCreateSectionCommand:
        if (CPlot3DDoc* doc = m_viewer.GetDocument(); doc && doc->IsDataLoaded())
            (void)doc->GetSectionPart().CreateSection(nullptr, true, nullptr, nullptr);
        return true;
    case kXyPlotWindowCommand:
        ToggleFrame(EFloatingFrameKind::XyPlot);
        return true;
    case kMoreWindowsCommand:
        ShowMoreWindows();
        return true;
    case ID_APP_ABOUT:
    {
        quenvale::CAboutDlg dialog(m_viewer.GetVersionText(), nullptr);
        (void)dialog.DoModal();
        return true;
    }
    case kTextureLibrariesCommand:
        if (CTexturesLibsContainer* textures = m_viewer.GetTexturesContainer())
        {
            // The main window and the view frames stay disabled while it runs: closing a
            // library changes what the views draw.
            const wxWindowDisabler disabled;
            CTexLibsDlg dialog(*textures, nullptr);
            (void)dialog.DoModal();
        }
        return true;
    case ID_HELP_FINDER:
    case ID_HELP:
    case ID_DEFAULT_HELP:
        WinHelp();
        return true;
    case kReloadCommand:
        if (CPlot3DDoc* doc = m_viewer.GetDocument(); doc && doc->IsDataLoaded())
            doc->OnReload();
        return true;
    case kSaveImageCommand:
        OnSaveImageAs();
        return true;
    case kLoadImageIntoPaintCommand:
        OnLoadImageIntoPaint();
        return true;
    case kSectionVariablesCommand:
        if (CPlot3DDoc* doc = m_viewer.GetDocument(); doc && doc->IsDataLoaded())
        {
            CSelectVariableDialog dialog(*doc);
            (void)dialog.DoModal();
        }
        return true;
    case kOptionsCommand:
        // The options cases differ only in the page and the part of it they ask for; -1 stands for
        // no particular one. The animation command asks for the streamlines page like the
        // streamline command, but with part 1.
        ToggleOptions(-1, -1);
        return true;
    case kSceneViewOptionsCommand:
        ToggleOptions(COptionsDlg::kPage3DView, -1);
        return true;
    case kSectionViewOptionsCommand:
        ToggleOptions(COptionsDlg::kPageSectionView, -1);
        return true;
    case kSelectPaletteCommand:
        ToggleOptions(COptionsDlg::kPagePalette, -1);
        return true;
    case kStreamlineOptionsCommand:
        ToggleOptions(COptionsDlg::kPageStreamlines, -1);
        return true;
    case kAnimationOptionsCommand:
        ToggleOptions(COptionsDlg::kPageStreamlines, 1);
        return true;
    case ID_EDIT_UNDO:
        if (CPlot3DDoc* doc = m_viewer.GetDocument())
            doc->GetHistoryPart().Undo();
        return true;
    case ID_EDIT_REDO:
        if (CPlot3DDoc* doc = m_viewer.GetDocument())
            doc->GetHistoryPart().Redo();
        return true;
    default:
        // The position in the range is the index in the list of hidden objects: the first command
        // plus 2 brings back entry 2. The range is handled before the views are asked, so they do
        // not see these commands.
        if (command >= kUnhideRecentFirstCommand && command <= kUnhideRecentLastCommand)
        {
            if (CPlot3DDoc* doc = m_viewer.GetDocument())
                doc->UnhideRecent(static_cast<int>(command - kUnhideRecentFirstCommand));
            return true;
        }
        // Both views may know the same command, so the order decides who gets it.
        // GetActiveSectionView returns null while the 3-D view has the focus, which is how that
        // view gets its turn. OnUpdateMenu asks in the same order, so that a shown state belongs
        // to the view that would run the command.
        if (CSectionViewWnd* section = GetActiveSectionView();
            section && section->RunCommand(command))
            return true;
        if (m_pSceneView && m_pSceneView->RunCommand(command))
            return true;
        if (CPlot3DDoc* doc = m_viewer.GetDocument())
        {
            bool created = false;
            bool enabled = false;
            bool checked = false;
            if (doc->GetReportWindowPart().RunReportCommand(command, AfxGetMainWnd()))
                return true;
            // The state query serves as a test of whether the command is one of the XY plot's; the
            // enabled and checked values are not used here. Once it is, the command counts as
            // handled even if it did nothing.
            if (doc->GetXyPlotPart().GetCommandState(command, enabled, checked))
            {
                // A new plot shows the XY windows when they are missing.
                if (doc->GetXyPlotPart().RunCommand(command, &created) && created)
                    ShowFrame(EFloatingFrameKind::XyPlot);
                return true;
            }
            if (command == kVariableRangeCommand)
            {
                // The dialog needs both a variable to show a range of and the units table. With
                // either missing the command is still taken as handled and simply does nothing.
                CSVarDescriptor* variable = doc->GetVariablePart().GetRangeViewVariable();
                if (variable && m_viewer.GetUnitsTable())
                {
                    CVariableRangeDlg dialog(*doc, *variable, *m_viewer.GetUnitsTable(), nullptr);
                    (void)dialog.DoModal();
                }
                return true;
            }
            if (doc->GetVariablePart().RunPaletteRangeCommand(command))
                return true;
            if (doc->GetStreamlinePart().RunCommand(command))
                return true;
            if (command == kStreamlinePatternCommand)
            {
                if (m_viewer.GetUnitsTable())
                {
                    CStreamlinePatternDlg dialog(*doc, *m_viewer.GetUnitsTable(), nullptr);
                    (void)dialog.DoModal();
                }
                return true;
            }
            if (command == kRepeatVisualizationCommand)
            {
                // The last streamline command runs as if chosen anew, after this one ended.
                const UINT next = doc->GetStreamlinePart().OnRepeatVisualization();
                // Posted rather than called, with the command copied into the lambda. It passes
                // through RunCommand from the top, so the views and the document are offered it as
                // they would be for a menu choice.
                CallAfter([this, next] { (void)RunCommand(next); });
                return true;
            }
            if (doc->RunDocCommand(command))
                return true;
        }
        // Last in line: the commands of the frame logic, such as those for the bars and the window
        // list. Its answer tells the caller whether anybody knew the command.
        return m_frame.OnCommand(command);
    }
}

// Hands the document a way to make the Options window and then asks it to toggle. The document
// owns the window, which is why the factory returns a unique_ptr and why closing goes through the
// document in OnCloseWindow and the destructor.
void CWxMainFrame::ToggleOptions(int page, int subPage)
{
    CPlot3DDoc* doc = m_viewer.GetDocument();
    if (!doc)
        return;
    doc->SetOptionsDialogFactory(
        [this, doc](int first) -> std::unique_ptr<IOptionsDialog>
        {
            TOptionsServices services;
            // The services are plain pointers into the viewer's settings and document, and the
            // callback captures this window. The Options window must therefore be closed before
            // these go.
            services.profile = m_viewer.GetSettings().profile.get();
            services.document = doc;
            services.palettes = &m_viewer.GetPalettes();
            services.selectPalette = [this](int index) { m_viewer.SetCurrentPalette(index); };
            auto dialog = std::make_unique<COptionsDlg>(std::move(services), first);
            // A dialog whose window could not be made is dropped by the unique_ptr, and the
            // document receives null.
            if (!dialog->CreateCentered())
                return nullptr;
            return dialog;
        });
    doc->ToggleOptionsDialog(page, subPage);
}

// Toggling would close a frame that is already open, so the kind is looked for first. The frame is
// created only when none of its kind exists.
void CWxMainFrame::ShowFrame(EFloatingFrameKind kind)
{
    for (CFloatingFrame* frame : m_frame.GetFrames().GetCreationOrder())
        if (frame->GetKind() == kind)
            return;
    ToggleFrame(kind);
}

void CWxMainFrame::ToggleFrame(EFloatingFrameKind kind)
{
    for (CFloatingFrame* frame : m_frame.GetFrames().GetCreationOrder())
        if (frame->GetKind() == kind)
        {
            // Destroying a frame changes the list being walked, so the function must return at
            // once. With several frames of a kind, the one created first goes.
            m_frame.DestroyFloatingFrame(frame);
            return;
        }
    switch (kind)
    {
    case EFloatingFrameKind::Model:
        (void)m_frame.CreateModelFrame();
        break;
    case EFloatingFrameKind::Section:
        (void)m_frame.CreateSectionFrame();
        break;
    case EFloatingFrameKind::Palette:
        (void)m_frame.CreatePaletteFrame();
        break;
    case EFloatingFrameKind::ObjectsManager:
        (void)m_frame.CreateObjectsManagerFrame();
        break;
    case EFloatingFrameKind::XyPlot:
        (void)m_frame.CreateXyPlotFrame();
        break;
    }
}

void CWxMainFrame::WinHelp()
{
    // Our help is HTML beside the program, shown by the desktop's browser.
    const std::filesystem::path index =
        std::filesystem::path(m_viewer.GetProgramFolder().str()) / "help" / "index.html";
    // The error code keeps an unreadable folder from throwing. A missing file and a browser that
    // does not start end in the same message below.
    std::error_code error;
    if (std::filesystem::is_regular_file(index, error) &&
        wxLaunchDefaultBrowser("file://" + wxString::FromUTF8(index.string())))
        return;
    AfxMessageBox(kNoHelpTopic, MB_ICONERROR);
}

void CWxMainFrame::ShowMoreWindows()
{
    // The titles are collected in the order of this list, so the index chosen in the dialog can be
    // used in it directly. Cancel gives a negative index, which fails the range test.
    const std::vector<CFloatingFrame*> more = m_frame.GetFrames().GetMoreWindows();
    wxArrayString titles;
    for (const CFloatingFrame* frame : more)
        titles.Add(ToWx(frame->GetWindow()->GetWindowTitle()));
    const int chosen = wxGetSingleChoiceIndex("Activate the window:", "More Windows", titles, this);
    if (chosen >= 0 && chosen < static_cast<int>(more.size()) && more[chosen]->GetWindow())
        more[static_cast<std::size_t>(chosen)]->GetWindow()->Activate();
}

void CWxMainFrame::OnOpen()
{
    // The filter text ends with a bar, which the toolkit would take for one more (empty)
    // entry.
    wxString filter =
        LoadText(kPlotFileFilterId, "Quenvale Binary files (*.plt)|*.plt|All files (*.*)|*.*|");
    if (filter.EndsWith("|"))
        filter.RemoveLast();
    wxFileDialog dialog(this, LoadText(kOpenTitleId, "Open"), wxString(), wxString(), filter,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    MatchFilterPatternsOnNames(dialog);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const std::vector<CString> paths = GetChosenPaths(dialog);
    // A single file is opened, the first chosen. Nothing is said here when opening fails, as the
    // result is dropped.
    if (!paths.empty())
        (void)m_viewer.OpenDocumentFile(paths.front().GetString());
}

void CWxMainFrame::OnMenu(wxCommandEvent& event)
{
    const int id = event.GetId();
    // Recent files are tested first, because their ids are the toolkit's own and CommandOf does
    // not know them. With an id of wxID_FILE1 + 2 entry 2 is opened.
    if (id >= wxID_FILE1 && id < wxID_FILE1 + kRecentFileCount)
    {
        (void)m_viewer.OpenRecentFile(id - wxID_FILE1);
        return;
    }
    const UINT command = CommandOf(id);
    if (!command || !RunCommand(command))
        event.Skip();
}

// Sets the enabled and checked state of menu items, toolbar buttons and, through RunMenuKey, keys.
// The first owner that knows the command decides, and the function returns. A command nobody knows
// leaves the event untouched, which the toolkit and RunMenuKey both take as no objection.
void CWxMainFrame::OnUpdateMenu(wxUpdateUIEvent& event)
{
    const UINT command = CommandOf(event.GetId());
    if (!command)
    {
        event.Skip();
        return;
    }
    if (command == ID_VIEW_STATUS_BAR)
    {
        event.Check(m_pStatusBar->IsShown());
        return;
    }
    if (command == kSectionVariablesCommand)
    {
        const CPlot3DDoc* doc = m_viewer.GetDocument();
        event.Enable(doc && doc->IsDataLoaded());
        return;
    }
    if (command == kOptionsCommand)
    {
        const CPlot3DDoc* doc = m_viewer.GetDocument();
        event.Enable(doc != nullptr);
        // A check mark may only be set on an item that can carry one, and the same command can sit
        // on a plain button and on a checkable menu item. That is why the other branches test this
        // too.
        if (event.IsCheckable())
            event.Check(doc && doc->IsOptionsDialogShown());
        return;
    }
    if (command == ID_EDIT_UNDO || command == ID_EDIT_REDO)
    {
        const CPlot3DDoc* doc = m_viewer.GetDocument();
        event.Enable(doc && (command == ID_EDIT_UNDO ? doc->GetHistoryPart().CanUndo()
                                                     : doc->GetHistoryPart().CanRedo()));
        return;
    }
    if (CSectionViewWnd* section = GetActiveSectionView())
    {
        TSectionCommandState state;
        if (section->GetCommandState(command, state))
        {
            event.Enable(state.enabled);
            if (event.IsCheckable())
                event.Check(state.checked);
            return;
        }
    }
    // While the 3-D view exists its commands end here. Without it they fall through to the
    // document and the frame logic below.
    if (m_pSceneView && IsSceneViewCommand(command))
    {
        const TSceneCommandState state = m_pSceneView->GetCommandState(command);
        event.Enable(state.enabled);
        if (event.IsCheckable())
            event.Check(state.checked);
        return;
    }
    if (const CPlot3DDoc* doc = m_viewer.GetDocument())
    {
        bool enabled = false;
        bool checked = false;
        if (doc->GetXyPlotPart().GetCommandState(command, enabled, checked) ||
            doc->GetReportWindowPart().GetReportCommandState(command, enabled, checked))
        {
            event.Enable(enabled);
            if (event.IsCheckable())
                event.Check(checked);
            return;
        }
        if (doc->GetVariablePart().GetPaletteRangeCommandState(command, enabled))
        {
            event.Enable(enabled);
            return;
        }
        if (doc->GetStreamlinePart().GetCommandState(command, enabled))
        {
            event.Enable(enabled);
            return;
        }
        if (doc->GetDocCommandState(command, enabled, checked))
        {
            event.Enable(enabled);
            if (event.IsCheckable())
                event.Check(checked);
            return;
        }
    }
    if (FindMainFrameCommand(command) ||
        (command >= kFirstWindowCommand && command <= kLastWindowCommand) ||
        command == kMoreWindowsCommand)
    {
        const TCommandState state = m_frame.GetCommandState(command);
        event.Enable(state.enabled);
        if (event.IsCheckable())
            event.Check(state.checked);
    }
}

void CWxMainFrame::OnMenuOpen(wxMenuEvent& event)
{
    // Skipped at once so that the toolkit's own handling goes on. Each of the two menus is rebuilt
    // just before it is seen, so changes in the recent files or the windows need no notice of
    // their own.
    event.Skip();
    if (event.GetMenu() == m_pFileMenu)
        RefreshRecentFiles();
    else if (event.GetMenu() == m_pWindowMenu)
        RefreshWindowMenu();
}

void CWxMainFrame::OnDropDown(wxAuiToolBarEvent& event)
{
    const UINT command = CommandOf(event.GetId());
    const CStreamtraceSettings& streamlines = *m_viewer.GetSettings().profile->m_pStreamtrace;
    const std::vector<TMenuNode> items = CToolBar_Main::GetDropDownMenu(
        m_contextMenus, command, static_cast<UINT>(streamlines.m_lastStreamlineCommand));
    // The event comes for a click anywhere on the button. Only a click on the arrow part opens the
    // menu; any other is passed on, so the button works as a normal one.
    if (!event.IsDropDownClicked() || items.empty())
    {
        event.Skip();
        return;
    }
    // Below the button, a little to the right.
    const wxRect button = m_pStandardBar->GetToolRect(event.GetId());
    // The toolkit's right and bottom edges lie inside the rectangle, those of CRect just outside
    // it, hence the + 1: a button 24 wide at 100 has its right edge at 123 here and at 124 in a
    // CRect.
    const CPoint at = CToolBar_Main::GetDropDownPoint(
        CRect(button.GetLeft(), button.GetTop(), button.GetRight() + 1, button.GetBottom() + 1));
    // PopupMenu returns only when the menu is closed, so the unique_ptr may free the menu at the
    // end of this function.
    std::unique_ptr<wxMenu> menu(BuildMenu(items));
    // Keeps the button highlighted while its menu is open, and it is undone as soon as the menu
    // closes.
    m_pStandardBar->SetToolSticky(event.GetId(), true);
    m_pStandardBar->PopupMenu(menu.get(), wxPoint(at.x, at.y));
    m_pStandardBar->SetToolSticky(event.GetId(), false);
}

void CWxMainFrame::OnDropFiles(wxDropFilesEvent& event)
{
    m_frame.OnFilesDropped();
    Raise();
    if (event.GetNumberOfFiles() < 1)
        return;
    // Of several files dropped together the first is opened. Its path is copied into the deferred
    // call as text, because the event no longer exists when that call runs.
    const wxString first = event.GetFiles()[0];
    // Opened once this handler is done: the drop may come from another window's handler.
    CallAfter([this, path = first.utf8_string()]
              { (void)m_viewer.OpenDocumentFile(path.c_str()); });
}

// Sees each key before the focused control does. A key that is not skipped is used up here, so the
// order of the tests is the order of precedence: closing, changing frames, the fixed shortcuts,
// the XY frame's keys, the menu keys, and last the mnemonics.
void CWxMainFrame::FilterKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // While a label is edited its box takes every key but closing the program.
    if (m_keysSetAside && !(key == WXK_F4 && event.AltDown()))
    {
        event.Skip();
        return;
    }
    if (key == WXK_F4 && event.AltDown())
    {
        Close();
        return;
    }
    if (key == WXK_TAB && event.ControlDown())
    {
        // Ctrl+Tab goes forward through the frames, and Shift turns the direction round. This
        // comes before the text test, so it works from a text field too.
        m_frame.CycleFrames(!event.ShiftDown());
        return;
    }
    // Undo (Ctrl+Z), Redo (Ctrl+A), the section's variables (Ctrl+I) and the measure panel (M)
    // from every window of the program, unless a text field has the keyboard: it keeps its own
    // keys.
    // (wxDynamicCast casts its argument to the class before it checks it: undefined for any
    // other window.)
    // (Any field that takes typed text: edit boxes, combo boxes, spin fields.)
    const bool inText = dynamic_cast<wxTextEntry*>(wxWindow::FindFocus()) != nullptr ||
                        dynamic_cast<wxTextEntry*>(event.GetEventObject()) != nullptr;
    // Alt must be up, because on some keyboards AltGr arrives as Ctrl and Alt together and would
    // otherwise trigger the shortcut while a character is typed. The state of the item is not
    // asked first, as it is for the keys in RunMenuKey.
    if (!inText && event.ControlDown() && !event.AltDown() && (key == 'Z' || key == 'A'))
    {
        (void)RunCommand(key == 'Z' ? ID_EDIT_UNDO : ID_EDIT_REDO);
        return;
    }
    if (!inText && event.ControlDown() && !event.AltDown() && key == 'I')
    {
        (void)RunCommand(kSectionVariablesCommand);
        return;
    }
    if (!inText && !event.HasAnyModifiers() && key == 'M')
    {
        (void)RunCommand(kMeasureCommand);
        return;
    }
    // The XY frame's own keys come before the menu's.
    if (!inText && (RunXyFrameKey(event) || RunMenuKey(event)))
        return;
    // The menus' mnemonics work from the main frame: an Alt+letter elsewhere brings it up.
    if (event.AltDown() && key >= 'A' && key <= 'Z' && event.GetEventObject() != this)
    {
        // The key itself is used up: the first Alt+letter only brings the main frame up and gives
        // it the focus. Pressed again there, it comes from this window, fails the test above and
        // is skipped on to the menu bar.
        Raise();
        SetFocus();
        return;
    }
    event.Skip();
}

// Returns true when the key has run a command. On false FilterKey goes on with its other tests and
// may pass the key to the focused control.
bool CWxMainFrame::RunMenuKey(const wxKeyEvent& event)
{
    // Insert is the views' own key (a section beside the current one in the 3-D view, a point
    // in the XY views); the menu's Create Streamline keeps it only while the strip has the
    // keyboard, where the menu itself takes it.
    if (event.GetKeyCode() == WXK_INSERT)
        return false;
    // The modifiers must agree exactly. Ctrl+Shift+S is therefore not taken for an item that shows
    // Ctrl+S, because the Shift flag makes the two sets differ.
    int modifiers = wxACCEL_NORMAL;
    if (event.ControlDown())
        modifiers |= wxACCEL_CTRL;
    if (event.AltDown())
        modifiers |= wxACCEL_ALT;
    if (event.ShiftDown())
        modifiers |= wxACCEL_SHIFT;
    const auto found =
        std::find_if(m_menuKeys.begin(), m_menuKeys.end(),
                     [&](const TMenuKey& menuKey) {
                         return menuKey.key == event.GetKeyCode() && menuKey.modifiers == modifiers;
                     });
    if (found == m_menuKeys.end())
        return false;
    // A key does what its item would: nothing while the item is greyed.
    wxUpdateUIEvent state(found->wxId);
    // Builds the same update event the toolkit would send for the item and lets OnUpdateMenu
    // answer it. The key is refused only if an answer was given and it says disabled. A command
    // without an answer still runs, and RunCommand decides.
    state.SetEventObject(this);
    OnUpdateMenu(state);
    if (state.GetSetEnabled() && !state.GetEnabled())
        return false;
    return RunCommand(CommandOf(found->wxId));
}

// Handles keys pressed inside a frame that holds an XY plot. It goes by the window the event came
// from, not by the active frame, and returns false for any other window, so P, S and Z stay free
// there.
bool CWxMainFrame::RunXyFrameKey(const wxKeyEvent& event)
{
    static constexpr struct
    {
        int key;
        UINT command;
    } kXyKeys[] = {{'P', kXyPanCommand}, {'S', kXySelectCommand}, {'Z', kXyZoomCommand}};
    const auto* source = dynamic_cast<wxWindow*>(event.GetEventObject());
    auto* frame =
        source ? dynamic_cast<CWxFloatingFrame*>(wxGetTopLevelParent(const_cast<wxWindow*>(source)))
               : nullptr;
    if (!frame || !frame->GetXyPlotView())
        return false;
    // F6 and Shift+F6 go over to the other pane.
    if (event.GetKeyCode() == WXK_F6 &&
        (event.GetModifiers() == wxMOD_NONE || event.GetModifiers() == wxMOD_SHIFT))
    {
        frame->ActivateOtherXyPane();
        return true;
    }
    // The letters count only without modifiers, so that combinations such as Ctrl+S remain with
    // the menus. F6 is tested before this because it allows Shift.
    if (event.HasAnyModifiers())
        return false;
    for (const auto& xyKey : kXyKeys)
        if (xyKey.key == event.GetKeyCode())
        {
            frame->RunXyToolBarCommand(xyKey.command);
            return true;
        }
    return false;
}

// Asks for the picture's size and then saves the view. False covers a missing view, a cancelled
// dialog and a failed save alike, so a caller cannot tell them apart.
bool CWxMainFrame::SaveActiveViewImage(const CString& path)
{
    // The view that last had the focus: the section view, else the 3-D view.
    CSectionViewWnd* section = GetActiveSectionView();
    if (!section && !m_pSceneView)
        return false;
    const CRect client = section ? section->GetView().GetClientRect() : CRect();
    CImageSize& size = *m_viewer.GetSettings().imageSize;
    // The dialog starts from the view's own size and is given the settings object itself. The size
    // is read back from that object after OK, so it is also there for the next time.
    CImageSizeDlg dialog(size, section ? client.Width() : m_pSceneView->GetClientWidth(),
                         section ? client.Height() : m_pSceneView->GetClientHeight(),
                         wxGetDisplayPPI().GetWidth(), nullptr);
    if (dialog.DoModal() != IDOK)
        return false;
    const CSize picture(size.m_width, size.m_height);
    return section ? SaveSectionPicture(path.GetString(), picture)
                   : m_pSceneView->SaveImage(path.GetString(), picture);
}

bool CWxMainFrame::SaveSectionPicture(const char* path, CSize size)
{
    // The section view last used, whichever view has the focus now.
    CSectionViewWnd* window = m_pActiveSectionView;
    if (!window)
        return false;
    // Set before each save, since the view may have been on a screen of another resolution when it
    // was created.
    window->GetView().SetScreenDpi(wxGetDisplayPPI().GetWidth());
    return window->GetView().SaveImage(path, size);
}

void CWxMainFrame::OnSaveImageAs()
{
    CString path;
    // A view is looked for before the file name is asked, so that the user is not asked for a name
    // when there is nothing to save.
    if ((m_pSceneView || GetActiveSectionView()) && m_viewer.PromptImageFileName(path))
        (void)SaveActiveViewImage(path);
}

void CWxMainFrame::OnLoadImageIntoPaint()
{
    if (!m_pSceneView && !GetActiveSectionView())
        return;
    // A folder of this user's alone, never a fixed shared name another user could take first.
    const std::string picture = m_paintFolder.GetPicturePath();
    // The parts are tested from left to right: without a usable path the size dialog is not shown,
    // and without a saved picture no program is started.
    if (picture.empty() || !SaveActiveViewImage(picture.c_str()))
        return;
    if (!wxLaunchDefaultApplication(ToWx(picture.c_str())))
        AfxMessageBox(CString("No program is set to open pictures on this desktop.\nThe picture "
                              "was saved as ") +
                          CString(picture.c_str()),
                      MB_OK | MB_ICONINFORMATION);
}

// Shows two dialogs, first the file and then the film's settings, and returns true only when both
// are confirmed. The path is written after the first one already, so after a cancel in the second
// the choices are partly changed; callers must go by the result.
bool CWxMainFrame::ChooseFilm(int mode, TAviFilmChoices& choices)
{
    CFileDialog dialog(FALSE, "avi", choices.path.GetString(),
                       OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                       LoadResString(kAviFilterId).GetString(), nullptr);
    if (dialog.DoModal() != IDOK)
        return false;
    choices.path = dialog.GetPathName();
    // Then the film's settings; a cancel there gives the film up.
    AviExportSettings& avi = m_viewer.GetSettings().profile->m_pMisc->m_avi;
    // The dialog works on the profile's film settings, and the compression below is read from the
    // same object after OK. Duration and frame rate come from the dialog itself.
    CAviFileDlg settings(mode, m_viewer.GetDocument(), avi, m_viewer.GetUnitsTable());
    if (settings.DoModal() != IDOK)
        return false;
    choices.duration = settings.GetDuration();
    choices.frameRate = settings.GetFrameRate();
    choices.compression = CAviCompressionDlg::FromOptions(avi.compressOptions);
    return true;
}

// Makes the window for a frame and puts the view that fits its kind into it. The callbacks given
// to the views capture this window, and those that use a bar look for it when they run, because
// the bars are made later and may be missing. Without a document the window is created empty.
IFloatingFrameWindow* CWxMainFrame::CreateFloatingWindow(CFloatingFrame& frame,
                                                         const CString& title)
{
    const CPlot3DDoc* doc = m_viewer.GetDocument();
    // A document without a name is shown as "Untitled", so a frame's title can read "Untitled - "
    // followed by the frame's own title.
    const CString documentTitle = doc && !doc->GetTitle().IsEmpty() ? doc->GetTitle() : "Untitled";
    auto* window = new CWxFloatingFrame(*this, frame, ToWx(documentTitle + " - " + title));
    // The entry is keyed by the frame's address. DestroyFloatingWindow finds the window through
    // it, so it is made before any view is added.
    m_windows[&frame] = window;
    if (frame.GetKind() == EFloatingFrameKind::Model && m_viewer.GetDocument())
    {
        // The 3-D frame holds the results view.
        static const TGLFontSpec labelFont;
        CPlot3DViewScene::TEnvironment environment;
        environment.settings = m_viewer.GetSettings().profile->m_pModelView.get();
        environment.sectionSettings = m_viewer.GetSettings().profile->m_pSectionView.get();
        environment.palettes = &m_viewer.GetPalettes();
        // A pointer to a static object, as the local environment ends with this block while the
        // view may go on using the font.
        environment.labelFont = &labelFont;
        environment.avi = &m_viewer.GetSettings().profile->m_pMisc->m_avi;
        environment.chooseFilm = [this](int mode, TAviFilmChoices& choices)
        { return ChooseFilm(mode, choices); };
        environment.units = m_viewer.GetUnitsTable();
        environment.showNotice = [this](const CString& text)
        {
            CNoticeDlg notice(text, m_viewer.GetSettings().showAreaCopiedNotice);
            (void)notice.DoModal();
        };
        // Posted, so that a command that closes the view's own frame runs after the view's handler
        // has returned.
        environment.postMainCommand = [this](UINT command) { PostFrameCommand(command); };
        m_viewer.GetDocument()->SetModelViewSettings(environment.settings);
        m_pSceneView = window->ShowSceneView(*m_viewer.GetDocument(), environment);
        // The measure panel may have been opened before this frame, so a new view has to take over
        // the current mode.
        if (m_pSceneView)
            m_pSceneView->SetMeasureMode(IsBarShown(EDialogBar::Measure));
    }
    else if (frame.GetKind() == EFloatingFrameKind::Section && m_viewer.GetDocument())
    {
        CPlot3DDoc& doc = *m_viewer.GetDocument();
        if (CSectionViewWnd* view = window->ShowSectionView(
                doc, m_viewer.GetSettings().profile->m_pSectionView.get(), &doc.GetUnitsTable(),
                [this] { return m_viewer.GetPalettes().GetCurrentPalette(); }))
        {
            TSectionViewActions& actions = view->GetView().m_actions;
            actions.showInfoBar = [this] { m_frame.ShowInfoBar(true); };
            actions.showProbeBar = [this] { m_frame.ShowProbeBar(true); };
            // Tests the pointer at the time of the call. It is null until the probe bar is first
            // needed and again after the bars are destroyed.
            actions.probeBarHasSubject = [this]
            { return m_pProbeBar && m_pProbeBar->HasSubject(); };
            actions.trackSectionPoint =
                [this](CPlotSection* section, const double uv[2], bool refresh)
            {
                if (m_pProbeBar)
                    m_pProbeBar->TrackSectionPoint(section, uv, refresh);
            };
            actions.updateProbeBar = [this]
            {
                if (m_pProbeBar)
                    m_pProbeBar->UpdateFromSelection();
            };
            // The section view stays the active one when the focus moves to another frame, so
            // toolbar and menu commands still reach it. DestroyFloatingWindow clears the pointer.
            view->m_onFocus = [this, view] { m_pActiveSectionView = view; };
            view->m_postMainCommand = [this](UINT command) { PostFrameCommand(command); };
            // The component under the cursor in move mode; nothing in zoom mode; the area
            // mode leaves the bar alone.
            view->m_onCursorMoved = [window, view]
            {
                CPlot3DViewSection& shown = view->GetView();
                if (shown.GetMode() == CPlot3DViewSection::kModeArea || !window->HasStatusLine())
                    return;
                CStatusBar_Main& status = window->GetStatusLine();
                status.SetLayout(0);
                // An empty text is handed on as a null pointer instead of an empty string, for
                // example when the view has nothing to say at the cursor's position.
                const CString text = shown.GetStatusText();
                status.SetText(0, text.IsEmpty() ? nullptr : text.GetString());
            };
            view->m_showNotice = [this](const CString& text)
            {
                CNoticeDlg notice(text, m_viewer.GetSettings().showAreaCopiedNotice);
                (void)notice.DoModal();
            };
            CPlot3DViewSection& shown = view->GetView();
            shown.m_aviSettings = &m_viewer.GetSettings().profile->m_pMisc->m_avi;
            shown.m_chooseFilm = [this](int mode, TAviFilmChoices& choices)
            { return ChooseFilm(mode, choices); };
            shown.m_refreshVariableBars = [this] { m_frame.RefreshVariableBars(false, false); };
            shown.SetScreenDpi(wxGetDisplayPPI().GetWidth());
        }
    }
    else if (frame.GetKind() == EFloatingFrameKind::XyPlot && m_viewer.GetDocument())
    {
        CXyPlotViewPlot* view = window->ShowXyPlotView(
            *m_viewer.GetDocument(), m_viewer.GetSettings().profile->m_pXyPlotView.get(),
            &m_viewer.GetSettings().viewLayout->GetXyTableLayout());
        if (view)
        {
            view->SetFocusListener([this] { m_frame.RefreshVariableBars(false, false); });
            // The options dialog's colour chooser starts with the user's custom colours.
            COLORREF* custom = m_viewer.GetSettings().profile->m_customColors.data();
            // The view and the table get the same pointer into the profile, not colours of their
            // own, so the profile has to outlive both.
            view->SetCustomColors(custom);
            if (CXyPlotViewTable* table = window->GetXyTableView())
                table->SetCustomColors(custom);
        }
    }
    else if (frame.GetKind() == EFloatingFrameKind::Palette && m_viewer.GetDocument() &&
             m_viewer.GetUnitsTable())
        (void)window->ShowRangeView(*m_viewer.GetDocument(), *m_viewer.GetUnitsTable(),
                                    &m_viewer.GetPalettes());
    else if (frame.GetKind() == EFloatingFrameKind::ObjectsManager && m_viewer.GetDocument())
    {
        if (quenvale::CObjectsManagerView* view =
                window->ShowObjectsManager(*m_viewer.GetDocument()))
        {
            view->SetUnitsTable(m_viewer.GetUnitsTable());
            // The objects manager's commands are posted too. One of them closes its own frame,
            // which would destroy the view while its key handler still runs if it were called
            // directly.
            view->SetMainCommandPoster([this](UINT command) { PostFrameCommand(command); });
            // Escape closes the frame (after the key's handling is over).
            view->SetFrameCloser([this] { PostFrameCommand(kObjectsManagerWindowCommand); });
            view->SetFocusListener([this] { m_frame.RefreshVariableBars(false, false); });
            // While a label is edited this flag makes FilterKey leave the keys to the edit box;
            // otherwise typing an M would open the measure panel.
            view->SetLabelEditListener([this](bool editing) { m_keysSetAside = editing; });
        }
    }
    window->CreateFrameBar();
    return window;
}

CSectionViewWnd* CWxMainFrame::GetActiveSectionView() const
{
    // The 3-D view with the focus takes its commands back.
    if (m_pSceneView && CWnd::GetFocus() == m_pSceneView)
        return nullptr;
    // This is the section view that last had the focus, or null when there has been none or its
    // frame is gone.
    return m_pActiveSectionView;
}

// Drops each reference to the window before destroying it. An unknown frame is ignored, so a
// second call for the same frame does nothing.
void CWxMainFrame::DestroyFloatingWindow(CFloatingFrame& frame)
{
    const auto found = m_windows.find(&frame);
    if (found == m_windows.end())
        return;
    // Cleared so that commands, updates and picture saving no longer reach a view that is about to
    // go.
    if (found->second->GetSceneView() == m_pSceneView)
        m_pSceneView = nullptr;
    if (found->second->GetSectionView() == m_pActiveSectionView)
        m_pActiveSectionView = nullptr;
    // A label edit of the objects manager ends with it: the keys come back.
    if (found->second->GetObjectsManagerView())
        m_keysSetAside = false;
    // The toolkit deletes a top-level window only later, when pending events are done. Detaching
    // first cuts its tie to the frame object, which may be gone by then.
    found->second->Detach();
    found->second->Destroy();
    m_windows.erase(found);
}

void CWxMainFrame::HideFloatingWindows()
{
    for (const auto& [frame, window] : m_windows)
        window->Hide();
}

CRect CWxMainFrame::GetMainFrameRect() const
{
    const wxRect rect = GetRect();
    // The toolkit's right and bottom edges are the last pixels inside the window. With 1 added
    // they fit CRect: a window 300 wide at x = 10 ends at 309 here and at 310 in the result, so
    // the width stays 300.
    return CRect(rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetBottom() + 1);
}

void CWxMainFrame::MoveMainFrame(CPoint topLeft)
{
    Move(topLeft.x, topLeft.y);
}

void CWxMainFrame::ActivateMainFrame()
{
    Raise();
    SetFocus();
}

void CWxMainFrame::RaiseMainFrame()
{
    Raise();
}

void CWxMainFrame::SetMainFrameTopmost()
{
    SetWindowStyleFlag(GetWindowStyleFlag() | wxSTAY_ON_TOP);
}

void CWxMainFrame::SendMainFrameToBottom()
{
    // The flag is removed before the window is lowered, since a window marked to stay on top would
    // not go below the others.
    SetWindowStyleFlag(GetWindowStyleFlag() & ~wxSTAY_ON_TOP);
    Lower();
}

std::vector<CRect> CWxMainFrame::GetScreens() const
{
    std::vector<CRect> screens;
    for (unsigned int i = 0; i < wxDisplay::GetCount(); ++i)
    {
        const wxRect rect = wxDisplay(i).GetGeometry();
        // The primary screen is put in front, so the first entry is the main one whatever order
        // the toolkit uses. For screens A and B with B as the primary the result is B, A.
        if (wxDisplay(i).IsPrimary())
            screens.insert(screens.begin(), CRect(rect.GetLeft(), rect.GetTop(),
                                                  rect.GetRight() + 1, rect.GetBottom() + 1));
        else
            screens.emplace_back(rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1,
                                 rect.GetBottom() + 1);
    }
    return screens;
}

// The dialog bars that have windows of their own: the measure panel, the visualization bar
// and the time-step bar.
CWnd* CWxMainFrame::GetBarWindow(EDialogBar bar) const
{
    CWnd* window = nullptr;
    if (bar == EDialogBar::Measure)
        window = m_pMeasure;
    else if (bar == EDialogBar::Visual)
        window = m_pVisualBar;
    else if (bar == EDialogBar::Transient)
        window = m_pTransient;
    else if (bar == EDialogBar::Info)
        window = m_pInfoBar;
    else if (bar == EDialogBar::Section)
        window = m_pSectionBar;
    else if (bar == EDialogBar::Probe)
        window = m_pProbeBar;
    // A bar object whose native window no longer exists counts as missing, so the callers need
    // test only for null before they use the window.
    return window && window->GetSafeHwnd() ? window : nullptr;
}

// Only looks: a bar that has not been made gives no size. NeedBarSize is the variant that makes
// the bar first.
std::optional<CSize> CWxMainFrame::GetBarSize(EDialogBar bar) const
{
    const CWnd* window = GetBarWindow(bar);
    if (!window)
        return std::nullopt;
    CRect rect;
    window->GetWindowRect(&rect);
    return CSize(rect.Width(), rect.Height());
}

std::optional<CSize> CWxMainFrame::NeedBarSize(EDialogBar bar)
{
    (void)MakeBar(bar);
    return GetBarSize(bar);
}

std::optional<int> CWxMainFrame::NeedBarHeight(EDialogBar bar)
{
    // The section bar is wanted for its height alone (the bars below it beside the palette go
    // by it) long before it is first shown: its template gives that height, and its controls
    // are made when the bar is.
    if (bar == EDialogBar::Section && !GetBarWindow(bar) && CanMakeBar(bar))
    {
        // Measured once and kept. If the template is missing or gives no height, the code below
        // makes the bar after all and measures the real window.
        if (!m_sectionBarHeight)
            if (const CDialogTemplate* tpl = CSectionInfoBar::GetBarTemplate())
                m_sectionBarHeight = CWxDialogBuilder::MeasureWindowHeight(*tpl, nullptr);
        if (m_sectionBarHeight)
            return m_sectionBarHeight;
    }
    const std::optional<CSize> size = NeedBarSize(bar);
    return size ? std::optional<int>(size->cy) : std::nullopt;
}

bool CWxMainFrame::HasBar(EDialogBar bar) const
{
    // True as well for a bar that does not exist yet but could be made, so the frame logic can
    // treat such a bar as hidden and not as absent.
    return GetBarWindow(bar) || CanMakeBar(bar);
}

// Moves a bar that exists. For one still to be made the place is only remembered, and MakeBar
// applies it later, so that arranging the bars does not force them all to be created.
void CWxMainFrame::MoveBar(EDialogBar bar, CPoint topLeft)
{
    if (CWnd* window = GetBarWindow(bar))
    {
        // The bar stays on the screen it is put on: all of its width, however far right the
        // column beside the palette would take it, and at least its top rows (a bar taller than
        // the room under the one above it keeps its place in the column).
        CRect rect;
        window->GetWindowRect(&rect);
        // A point outside every screen gives no index, and the first screen is taken instead, so a
        // place stored for a screen since removed still leads to a visible one.
        const int index = wxDisplay::GetFromPoint(wxPoint(topLeft.x, topLeft.y));
        const wxRect area =
            wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
        // Keeps the far end inside first and the near end after that. On an area 1920 wide, a bar
        // 300 wide asked for at 1800 goes to 1620. A bar wider than the area would get a negative
        // position, which the outer max raises to the start.
        const auto inside = [](int at, int size, int start, int length)
        { return std::max(start, std::min(at, start + length - size)); };
        const CPoint place(
            inside(topLeft.x, rect.Width(), area.x, area.width),
            inside(topLeft.y, std::min(rect.Height(), kBarRowsKeptOnScreen), area.y, area.height));
        window->SetWindowPos(nullptr, place.x, place.y, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    else if (CanMakeBar(bar))
        m_barPlaces[bar] = topLeft;
}

void CWxMainFrame::ShowBar(EDialogBar bar, bool show)
{
    // A bar not made yet is hidden already.
    if (show)
        (void)MakeBar(bar);
    CWnd* window = GetBarWindow(bar);
    if (!window)
        return;
    if (bar == EDialogBar::Visual)
    {
        // The visualization bar does its own showing and hiding, so the plain ShowWindow below is
        // not used for it.
        m_pVisualBar->ShowBar(show);
        return;
    }
    window->ShowWindow(show ? SW_SHOW : SW_HIDE);
    // The 3-D view measures only while the panel is open, so the two are switched together.
    // OnDocumentUpdate does the same for a panel that closed itself.
    if (bar == EDialogBar::Measure && m_pSceneView)
        m_pSceneView->SetMeasureMode(show);
}

bool CWxMainFrame::IsBarShown(EDialogBar bar) const
{
    const CWnd* window = GetBarWindow(bar);
    return window && window->IsWindowVisible();
}

void CWxMainFrame::PostFrameCommand(UINT command)
{
    // Runs the command from the event loop, after the caller's handler has returned. Callers need
    // this when the command may destroy the very window that sent it.
    CallAfter([this, command] { (void)RunCommand(command); });
}

// The frame logic sends the measure panel's updates to this window instead of to the panel, as
// CreateMeasurePanel sets it up. They are passed on here, and then the 3-D view's mode is brought
// into line with what the panel shows.
void CWxMainFrame::OnDocumentUpdate(IPlotUpdateReceiver* /*sender*/, std::uint32_t flags)
{
    if (!m_pMeasure)
        return;
    m_pMeasure->OnDocumentUpdate(m_viewer.GetDocument(), flags);
    // Escape hides the panel on its own: the view follows it.
    if (m_pSceneView)
        m_pSceneView->SetMeasureMode(IsBarShown(EDialogBar::Measure));
}

void CWxMainFrame::FocusBar(EDialogBar)
{
}

void CWxMainFrame::FocusMainFrame()
{
    SetFocus();
}

bool CWxMainFrame::IsPaneShown(UINT id) const
{
    const wxAuiToolBar* toolbar = GetToolBar(id);
    return toolbar && toolbar->IsShown();
}

void CWxMainFrame::ShowPane(UINT id, bool show)
{
    if (wxAuiToolBar* toolbar = GetToolBar(id))
    {
        toolbar->Show(show);
        // A shown or hidden bar changes the height the strip needs, so the window is fitted at
        // once.
        FitToBars();
    }
}

void CWxMainFrame::PressToolButton(UINT command, bool pressed)
{
    const int wxId = WxIdOf(command);
    // The command may sit on either bar, on both or on neither, so each is searched, and a command
    // that never got an id is ignored. This alters the button's look alone and runs no command.
    for (wxAuiToolBar* toolbar : {m_pStandardBar, m_pToolsBar})
        if (toolbar && wxId != wxID_NONE && toolbar->FindTool(wxId))
        {
            toolbar->ToggleTool(wxId, pressed);
            toolbar->Refresh(false);
        }
}

// True only when the user confirmed a change with OK. A missing units table counts as a cancel.
bool CWxMainFrame::RunUnitsSetup()
{
    CUnitsTable* units = m_viewer.GetUnitsTable();
    if (!units)
        return false;
    CUnitsSetupDlg dialog(*units);
    return dialog.DoModal() == IDOK;
}

void CWxMainFrame::SaveUnitsTable()
{
    m_viewer.SaveUnitsTable();
}

// Stores what depends on living windows first and destroys them afterwards: the window's place,
// the views' configuration, then the floating frames, the bars and the Options window. Moving the
// saving below the closing would leave nothing to save.
void CWxMainFrame::OnCloseWindow(wxCloseEvent& event)
{
    // Closing the frames can ask for bars again; with this flag set CanMakeBar refuses to create
    // new ones.
    m_closing = true;
    // The main frame's place is kept for the next start, as a normal window.
    CWndPlacement& placement = *m_viewer.GetSettings().frameLayout->GetMainFramePlacement();
    const CRect rect = GetMainFrameRect();
    placement.Reset();
    placement.m_left = rect.left;
    placement.m_top = rect.top;
    placement.m_right = rect.right;
    placement.m_bottom = rect.bottom;
    placement.m_state = 0;
    // The views' state is kept beside the plot file while the views still exist.
    if (CPlot3DDoc* doc = m_viewer.GetDocument())
        doc->GetConfigurationPart().WriteAutosaveConfiguration();
    m_frame.CloseFloatingFrames();
    DestroyMeasurePanel();
    DestroyVisualBar();
    DestroySectionBars();
    if (CPlot3DDoc* doc = m_viewer.GetDocument())
        doc->CloseOptionsDialog();
    // The toolkit's default handler destroys the window, so the event has to be passed on or the
    // strip would stay open.
    event.Skip();
}

// Tells whether a missing bar may be made now: not before the frame is complete, not during
// closing, and not after a failed attempt, which is never repeated for this window.
bool CWxMainFrame::CanMakeBar(EDialogBar bar) const
{
    if (m_closing || !m_created ||
        std::find(m_barsFailed.begin(), m_barsFailed.end(), bar) != m_barsFailed.end())
        return false;
    // The time-step bar and the measure panel work without a document too.
    return bar == EDialogBar::Transient || bar == EDialogBar::Measure ||
           m_viewer.GetDocument() != nullptr;
}

// Returns true when the bar exists afterwards, whether it was there before or has been made now.
// Bars are made hidden on first need, so asking for a size can be what creates one.
bool CWxMainFrame::MakeBar(EDialogBar bar)
{
    if (GetBarWindow(bar))
        return true;
    if (!CanMakeBar(bar))
        return false;
    bool made = false;
    switch (bar)
    {
    case EDialogBar::Transient:
        made = CreateTransientBar();
        break;
    case EDialogBar::Measure:
        made = CreateMeasurePanel();
        break;
    case EDialogBar::Visual:
        made = CreateVisualBar();
        break;
    case EDialogBar::Info:
    case EDialogBar::Section:
    case EDialogBar::Probe:
        made = CreateSectionBar(bar);
        break;
    }
    // A bar counts as made only if its native window exists as well. A failure is recorded, so the
    // frame does not try again at every layout or update.
    if (!made || !GetBarWindow(bar))
    {
        m_barsFailed.push_back(bar);
        return false;
    }
    // A place the frame gave the bar before it was made.
    if (const auto place = m_barPlaces.find(bar); place != m_barPlaces.end())
    {
        // The place is copied before its entry is erased, because erasing ends the iterator's
        // life. It is used once; later moves go straight to the window.
        const CPoint topLeft = place->second;
        m_barPlaces.erase(place);
        MoveBar(bar, topLeft);
    }
    return true;
}

// Makes every bar still missing, for the moment when updates have to reach them all. A bar that
// cannot be made is skipped, and the rest are still tried.
void CWxMainFrame::MakeUpdateBars()
{
    for (const EDialogBar bar : {EDialogBar::Info, EDialogBar::Section, EDialogBar::Transient,
                                 EDialogBar::Probe, EDialogBar::Visual, EDialogBar::Measure})
        (void)MakeBar(bar);
}

bool CWxMainFrame::CreateTransientBar()
{
    // Hidden; it shows itself for a result of several steps.
    TViewerSettings& settings = m_viewer.GetSettings();
    m_pTransient = new CTransientInfoBar(m_viewer.GetUnitsTable(), settings.profile->m_pMisc.get(),
                                         settings.frameLayout->GetTransientBarPlacement());
    if (!m_pTransient->CreateBar(nullptr))
    {
        // Without a window the bar has no destruction in which to delete itself, so it is deleted
        // here. The pointer is cleared because GetBarWindow would otherwise use a deleted object.
        // The other bar factories do the same.
        delete m_pTransient;
        m_pTransient = nullptr;
        return false;
    }
    m_pTransient->SetDocument(m_viewer.GetDocument());
    // The command runs after the bar's own handler has ended. The update target is set last, when
    // the bar already has its document.
    m_pTransient->SetCommandSink([this](UINT command)
                                 { CallAfter([this, command] { (void)RunCommand(command); }); });
    m_frame.SetUpdateTarget(EDialogBar::Transient, m_pTransient);
    return true;
}

bool CWxMainFrame::CreateMeasurePanel()
{
    // Hidden, for the life of the frame.
    m_pMeasure = new quenvale::CDistanceMeasureDlg(
        m_viewer.GetUnitsTable(), m_viewer.GetSettings().frameLayout->GetMeasureDialogPlacement());
    if (!m_pMeasure->CreatePanel(nullptr))
    {
        delete m_pMeasure;
        m_pMeasure = nullptr;
        return false;
    }
    // The target is this window and not the panel, as each update also has to set the 3-D view's
    // measure mode; see OnDocumentUpdate.
    m_frame.SetUpdateTarget(EDialogBar::Measure, this);
    return true;
}

bool CWxMainFrame::CreateVisualBar()
{
    CPlot3DDoc* doc = m_viewer.GetDocument();
    if (!doc)
        return false;
    m_pVisualBar =
        new CVisualBar(m_frame, *doc, m_viewer.GetSettings().frameLayout->GetVisualBarPlacement());
    if (!m_pVisualBar->CreateBar(nullptr))
    {
        delete m_pVisualBar;
        m_pVisualBar = nullptr;
        return false;
    }
    m_frame.SetUpdateTarget(EDialogBar::Visual, m_pVisualBar);
    return true;
}

// Serves three bars: the info bar and the section bar have a branch each, and whatever else is
// passed is made as the probe bar. MakeBar calls it for these three alone.
bool CWxMainFrame::CreateSectionBar(EDialogBar bar)
{
    CPlot3DDoc* doc = m_viewer.GetDocument();
    if (!doc)
        return false;
    // Each is made once, hidden, for the life of the frame.
    CFrameLayout& layout = *m_viewer.GetSettings().frameLayout;
    CUnitsTable* units = m_viewer.GetUnitsTable();
    if (bar == EDialogBar::Info)
    {
        m_pInfoBar = new CInfoBar(*doc, units, layout.GetInfoBarPlacement());
        if (!m_pInfoBar->CreateBar(nullptr))
        {
            delete m_pInfoBar;
            m_pInfoBar = nullptr;
            return false;
        }
        m_frame.SetUpdateTarget(EDialogBar::Info, m_pInfoBar);
        return true;
    }
    if (bar == EDialogBar::Section)
    {
        m_pSectionBar = new CSectionInfoBar(*doc, units, layout.GetSectionInfoBarPlacement());
        if (!m_pSectionBar->CreateBar(nullptr))
        {
            delete m_pSectionBar;
            m_pSectionBar = nullptr;
            return false;
        }
        m_pSectionBar->SetCommandSink(
            [this](UINT command) { CallAfter([this, command] { (void)RunCommand(command); }); });
        m_frame.SetUpdateTarget(EDialogBar::Section, m_pSectionBar);
        return true;
    }
    m_pProbeBar = new CProbeWnd(*doc, units, layout.GetProbeWindowPlacement());
    if (!m_pProbeBar->CreateBar(nullptr))
    {
        delete m_pProbeBar;
        m_pProbeBar = nullptr;
        return false;
    }
    // Add: the section view the user worked in last, else any, inserts at its cursor.
    m_pProbeBar->SetInsertProbe(
        [this]
        {
            // If no section view has had the focus yet, the first one found among the open frames
            // is used. With none open the button does nothing.
            CSectionViewWnd* view = m_pActiveSectionView;
            for (const auto& entry : m_windows)
                if (!view && entry.second->GetSectionView())
                    view = entry.second->GetSectionView();
            if (view)
                (void)view->RunCommand(kInsertProbeCommand);
        });
    return true;
}

void CWxMainFrame::DestroySectionBars()
{
    // The targets are cleared before the windows go, so that an update arriving in between does
    // not reach a deleted bar.
    m_frame.SetUpdateTarget(EDialogBar::Info, nullptr);
    m_frame.SetUpdateTarget(EDialogBar::Section, nullptr);
    // Takes the pointer by reference, so the member itself becomes null. That makes a second call,
    // from the destructor after a normal close, do nothing.
    const auto destroy = [](auto*& bar)
    {
        if (!bar)
            return;
        bar->DestroyWindow(); // the bar deletes itself
        bar = nullptr;
    };
    destroy(m_pInfoBar);
    destroy(m_pSectionBar);
    destroy(m_pProbeBar);
}

void CWxMainFrame::DestroyVisualBar()
{
    if (!m_pVisualBar)
        return;
    m_frame.SetUpdateTarget(EDialogBar::Visual, nullptr);
    m_pVisualBar->DestroyWindow(); // the bar deletes itself
    m_pVisualBar = nullptr;
}

// Removes the time-step bar as well as the measure panel. The bar comes first because the function
// returns early when there is no panel, and the bar would then be left behind.
void CWxMainFrame::DestroyMeasurePanel()
{
    if (m_pTransient)
    {
        m_frame.SetUpdateTarget(EDialogBar::Transient, nullptr);
        m_pTransient->DestroyWindow(); // the bar deletes itself
        m_pTransient = nullptr;
    }
    if (!m_pMeasure)
        return;
    m_frame.SetUpdateTarget(EDialogBar::Measure, nullptr);
    m_pMeasure->DestroyWindow(); // the panel deletes itself
    m_pMeasure = nullptr;
}
} // namespace quenvale
