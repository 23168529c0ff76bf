// The toolbars on the toolkit: buttons, images, drop-down pop-ups and the painting combo box.
#include "CWxToolBars.h"

#include "CWxMainFrame.h"

#include "app/CAppObj.h"
#include "app/frame/CComboBoxPainting.h"
#include "app/frame/CToolBars.h"

#include "exchange/model/dialog/CToolBarSTL.h"

#include "views/paintbox/CPaintingToolBarWnd.h"

#include "ui/ResourceBitmaps.h"

#include "platform/CResourceStore.h"
#include "platform/CStringTable.h"
#include "platform/paint/CBitmap.h"
#include "platform/wx/WxText.h"

#include <wx/aui/auibar.h>
#include <wx/dc.h>
#include <wx/menu.h>
#include <wx/odcombo.h>
#include <wx/settings.h>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace
{
/// How deep the toolkit's update passes over the commands' states are nested.
int g_updatePassDepth = 0;
constexpr int kImageSize = 16;
constexpr int kComboWidth = 90;
// The selection field's 15 pixels and the frame around it.
constexpr int kComboHeight = CComboBoxPainting::kSelectionHeight + 8;

// The painting combo box: one item per recently used painting, drawn by us.
class CWxPaintingCombo : public wxOwnerDrawnComboBox
{
public:
    CWxPaintingCombo(wxWindow* parent, int id, CAppObj& app)
        : wxOwnerDrawnComboBox(parent, id, wxEmptyString, wxDefaultPosition,
                               wxSize(kComboWidth, kComboHeight), 0, nullptr, wxCB_READONLY),
          m_logic(app)
    {
        SetPopupMaxHeight(kPaintingComboDropHeight);
        m_logic.SetRefreshCallback([this] { Refill(); });
        Refill();
        Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { m_logic.OnSelEndOk(GetSelection()); });
    }

private:
    void Refill()
    {
        // Items carry no text: what they show comes from the list at each drawing.
        const int count = m_logic.GetCount();
        while (static_cast<int>(GetCount()) > count)
            Delete(GetCount() - 1);
        while (static_cast<int>(GetCount()) < count)
            Append(wxString());
        SetSelection(m_logic.GetCurSel() >= 0 ? m_logic.GetCurSel() : wxNOT_FOUND);
        Refresh();
    }

    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int) const override
    {
        const CComboBoxPainting::TItem entry = m_logic.DescribeItem(item);
        if (!entry.valid)
            return;
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWFRAME)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(rect);
        const wxRect interior = wxRect(rect).Deflate(2);
        if (entry.isTexture)
        {
            dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
            dc.DrawText(ToWx(entry.textureName), interior.GetLeft(), interior.GetTop() - 1);
            return;
        }
        const wxColour colour(entry.color & 0xFF, (entry.color >> 8) & 0xFF,
                              (entry.color >> 16) & 0xFF);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(colour));
        dc.DrawRectangle(interior);
    }

    wxCoord OnMeasureItem(size_t) const override
    {
        return std::max(CComboBoxPainting::kSelectionHeight, GetCharHeight() + 4);
    }

    CComboBoxPainting m_logic;
};
} // namespace

wxBitmapBundle LoadToolBarImage(UINT command)
{
    // Parsed once per command: the bars are laid out again whenever a button is shown.
    static std::map<UINT, wxBitmapBundle> cache;
    if (const auto it = cache.find(command); it != cache.end())
        return it->second;
    wxBitmapBundle bundle;
    if (const auto data = CResourceStore::Find(ToolBarImagePath(command).GetString()))
        bundle =
            wxBitmapBundle::FromSVG(std::string(*data).c_str(), wxSize(kImageSize, kImageSize));
    cache.emplace(command, bundle);
    return bundle;
}

namespace
{
/// Stores one strip of the toolbar pictures of `commands`, side by side at width x height, under
/// the resource id, for a toolbar that paints itself from it; clear pixels take `key`.
void StoreToolImageStrip(UINT id, std::span<const UINT> commands, int width, int height,
                         std::uint32_t key)
{
    CBitmap strip;
    if (!strip.CreateCompatibleBitmap(nullptr, width * static_cast<int>(commands.size()), height))
        return;
    const std::size_t w = static_cast<std::size_t>(width);
    std::vector<std::uint32_t> rows(commands.size() * w * static_cast<std::size_t>(height), key);
    for (std::size_t i = 0; i < commands.size(); ++i)
    {
        const wxBitmapBundle bundle = LoadToolBarImage(commands[i]);
        if (!bundle.IsOk())
            continue;
        // Drawn at the toolbar's image size, the pictures' last row falls away.
        const wxImage image = bundle.GetBitmap(wxSize(kImageSize, kImageSize)).ConvertToImage();
        for (int y = 0; y < height && y < image.GetHeight(); ++y)
            for (int x = 0; x < width && x < image.GetWidth(); ++x)
            {
                // Half-covered edge pixels count as drawn, clear ones take the key.
                if (image.HasAlpha() && image.GetAlpha(x, y) < 128)
                    continue;
                std::uint32_t rgb = (static_cast<std::uint32_t>(image.GetRed(x, y)) << 16) |
                                    (static_cast<std::uint32_t>(image.GetGreen(x, y)) << 8) |
                                    image.GetBlue(x, y);
                if (rgb == key)
                    rgb ^= 0x010101;
                rows[(static_cast<std::size_t>(y) * commands.size() + i) * w +
                     static_cast<std::size_t>(x)] = rgb;
            }
    }
    const std::size_t stride = commands.size() * w;
    for (int y = 0; y < height; ++y)
        strip.WriteRowRgb(y, rows.data() + static_cast<std::size_t>(y) * stride, nullptr);
    AddResourceBitmap(id, strip);
}
} // namespace

/// The toolbars inside windows (the look editor's painting tools, the import window's)
/// paint themselves from strips stored under their resource ids.
void StoreDialogToolBarImages()
{
    // The look editor's painting toolbar paints itself from one strip of these pictures.
    StoreToolImageStrip(CPaintingToolBarWnd::kImageStripId, CPaintingToolBarWnd::GetImageCommands(),
                        CPaintingToolBarWnd::kImageWidth, CPaintingToolBarWnd::kImageHeight,
                        CPaintingToolBarWnd::kImageTransparent);
    // So does the import window's toolbar, from the pictures its buttons borrow.
    std::vector<UINT> pictures;
    for (const CToolBarSTL::TImageSource& source : CToolBarSTL::GetImageSources())
        pictures.push_back(source.picture);
    StoreToolImageStrip(CToolBarSTL::kResourceId, pictures, CToolBarSTL::kImageWidth,
                        CToolBarSTL::kImageHeight, CToolBarSTL::kImageTransparent);
}

// One toolbar: lays out its visible buttons and opens its drop-down pop-ups.
class CWxToolBars::CBarPeer : public IToolBarPeer
{
public:
    CBarPeer(CWxMainFrame& frame, CAppObj& app, CToolBars& toolBars, CToolBarBase& toolBar,
             wxAuiToolBar& bar)
        : m_frame(frame), m_app(app), m_toolBars(toolBars), m_toolBar(toolBar), m_bar(bar)
    {
        m_bar.SetToolBitmapSize(wxSize(kImageSize, kImageSize));
        // A row too short for its toolbars cuts them: the buttons cut off stay reachable.
        m_bar.SetWindowStyleFlag(m_bar.GetWindowStyleFlag() | wxAUI_TB_OVERFLOW);
        m_bar.Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &CBarPeer::OnDropDown, this);
        m_bar.Bind(wxEVT_LEFT_DCLICK, &CBarPeer::OnDoubleClick, this);
        m_bar.Bind(wxEVT_RIGHT_DOWN, &CBarPeer::OnRightDown, this);
        m_toolBar.SetPeer(this);
    }
    ~CBarPeer() override
    {
        m_toolBar.SetPeer(nullptr);
        m_bar.Unbind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &CBarPeer::OnDropDown, this);
        m_bar.Unbind(wxEVT_LEFT_DCLICK, &CBarPeer::OnDoubleClick, this);
        m_bar.Unbind(wxEVT_RIGHT_DOWN, &CBarPeer::OnRightDown, this);
    }

    void OnButtonsChanged() override
    {
        // Asking a command's state while the buttons are made may change a button (the run
        // buttons get their own pictures back): the buttons are then made again afterwards.
        if (m_building)
        {
            m_rebuild = true;
            return;
        }
        // The toolkit's update pass walks the bar's buttons: making them again under it would
        // pull them away from it. They are made after the pass.
        if (g_updatePassDepth > 0)
        {
            if (!m_rebuildQueued)
            {
                m_rebuildQueued = true;
                std::weak_ptr<bool> alive = m_alive;
                m_bar.CallAfter(
                    [this, alive]
                    {
                        if (alive.expired())
                            return;
                        m_rebuildQueued = false;
                        OnButtonsChanged();
                    });
            }
            return;
        }
        do
        {
            m_rebuild = false;
            m_building = true;
            Build();
            m_building = false;
        } while (m_rebuild);
        wxAuiManager& aui = m_frame.GetAuiManager();
        wxAuiPaneInfo& pane = aui.GetPane(&m_bar);
        if (pane.IsOk())
        {
            // The row gives each toolbar the room its buttons need, no less.
            const wxSize size = m_bar.GetBestSize();
            pane.BestSize(size).MinSize(size);
            aui.Update();
        }
    }

    void Build()
    {
        m_bar.Clear();
        for (const TToolButton& button : m_toolBar.GetButtons())
        {
            if (button.kind == EToolButtonKind::Combo)
            {
                if (!m_combo)
                    m_combo =
                        new CWxPaintingCombo(&m_bar, m_frame.AssignWxId(button.command), m_app);
                m_combo->Show(button.visible);
                if (button.visible)
                    m_bar.AddControl(m_combo, ToWx(GetToolTip(button.command)));
                continue;
            }
            if (!button.visible)
                continue;
            if (button.IsSeparator())
            {
                m_bar.AddSeparator();
                continue;
            }
            const int id = m_frame.AssignWxId(button.command);
            // Commands whose state has a check mark (modes, flags) are toggle buttons.
            const TToolCommandState state =
                ProbeToolCommand(m_app.GetCommandRoute(), button.command);
            const wxString tip = ToWx(GetToolTip(button.command));
            m_bar.AddTool(id, tip, LoadButtonImage(button), tip,
                          state.check >= 0 ? wxITEM_CHECK : wxITEM_NORMAL);
            if (button.kind == EToolButtonKind::Menu)
                m_bar.SetToolDropDown(id, true);
        }
        m_bar.Realize();
    }

private:
    /// The button's picture: another one of the strip when the button was given one (a solver
    /// run shows its running picture so), else the command's own.
    wxBitmapBundle LoadButtonImage(const TToolButton& button) const
    {
        static std::map<CString, wxBitmapBundle> cache;
        if (button.image >= 0)
        {
            const CString path =
                ToolBarStripImagePath(m_toolBar.GetLayout().resourceId, button.image);
            if (const auto it = cache.find(path); it != cache.end())
                return it->second;
            if (const auto data = CResourceStore::Find(path.GetString()))
            {
                const wxBitmapBundle bundle = wxBitmapBundle::FromSVG(
                    std::string(*data).c_str(), wxSize(kImageSize, kImageSize));
                cache.emplace(path, bundle);
                return bundle;
            }
        }
        return LoadToolBarImage(button.command);
    }

    bool m_building = false;
    bool m_rebuild = false;
    bool m_rebuildQueued = false;
    /// Expires with this peer: a rebuild queued on the bar then does nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    void OnDoubleClick(wxMouseEvent& event)
    {
        event.Skip();
        m_toolBars.Configure(m_toolBar);
    }

    void OnRightDown(wxMouseEvent& event)
    {
        event.Skip();
        // Both items of the pop-up open the configuration dialog, when there is one.
        if (!m_toolBars.CanConfigure())
            return;
        wxMenu popup;
        popup.Append(wxID_EDIT, ToWx(LoadResString(kAddRemoveButtonsTextId)));
        popup.Append(wxID_PREFERENCES, "Customize...");
        const int chosen = m_bar.GetPopupMenuSelectionFromUser(popup);
        if (chosen == wxID_EDIT || chosen == wxID_PREFERENCES)
            m_toolBars.Configure(m_toolBar);
    }

    void OnDropDown(wxAuiToolBarEvent& event)
    {
        const UINT button = m_frame.CommandOf(event.GetId());
        const TDropDownMenu* menu = FindDropDownMenu(m_toolBar.GetControlId(), button);
        if (!event.IsDropDownClicked() || !menu)
        {
            event.Skip();
            return;
        }
        wxMenu popup;
        for (const UINT item : menu->items)
        {
            const int id = m_frame.AssignWxId(item);
            const TToolCommandState state = ProbeToolCommand(m_app.GetCommandRoute(), item);
            popup.AppendCheckItem(id, ToWx(GetDropDownItemText(item)));
            popup.Enable(id, state.enabled);
            popup.Check(id, state.check == 1);
        }
        m_bar.SetToolSticky(event.GetId(), true);
        const int chosen = m_bar.GetPopupMenuSelectionFromUser(popup);
        m_bar.SetToolSticky(event.GetId(), false);
        if (chosen != wxID_NONE)
            CToolBars::ChooseDropDownItem(m_app, m_toolBar.GetControlId(), button,
                                          m_frame.CommandOf(chosen));
    }

    CWxMainFrame& m_frame;
    CAppObj& m_app;
    CToolBars& m_toolBars;
    CToolBarBase& m_toolBar;
    wxAuiToolBar& m_bar;
    CWxPaintingCombo* m_combo = nullptr;
};

CWxToolBars::CWxToolBars(CWxMainFrame& frame, CAppObj& app, CToolBars& toolBars)
    : m_frame(frame), m_toolBars(toolBars)
{
    StoreDialogToolBarImages();
    for (int i = 0; i < toolBars.GetCount(); ++i)
    {
        CToolBarBase& toolBar = toolBars.GetToolBar(i);
        wxAuiToolBar* bar = frame.GetToolBar(toolBar.GetControlId());
        if (!bar)
            continue;
        m_bars.push_back(std::make_unique<CBarPeer>(frame, app, toolBars, toolBar, *bar));
        m_bars.back()->OnButtonsChanged();
    }
}

CWxToolBars::~CWxToolBars() = default;

wxAuiToolBar* CWxToolBars::GetBar(UINT controlId) const
{
    return m_frame.GetToolBar(controlId);
}

CWxToolBars::CUpdatePass::CUpdatePass()
{
    ++g_updatePassDepth;
}

CWxToolBars::CUpdatePass::~CUpdatePass()
{
    --g_updatePassDepth;
}
