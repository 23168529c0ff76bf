// CWxHost: dialogs, modal loops, timers, queued calls, common dialogs, menus and the clipboard
// on wx.
#include "platform/wx/CWxHost.h"

#include "platform/wx/CWxDialogBuilder.h"
#include "platform/wx/CWxListPeer.h"
#include "platform/wx/CWxPeer.h"
#include "platform/wx/CWxStackSizer.h"
#include "platform/wx/WxFileChooser.h"
#include "platform/wx/WxText.h"

#include "platform/IUiService.h"
#include "platform/window/CRichEditCtrl.h"
#include "platform/window/ScreenResolution.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlgcustomize.h>
#include <wx/fontdata.h>
#include <wx/fontdlg.h>
#include <wx/gdicmn.h>
#include <wx/generic/stattextg.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/grid.h>
#include <wx/html/htmlwin.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{
/// A window timer: sends WM_TIMER while its window lives.
class CWxTimer : public wxTimer
{
public:
    CWxTimer(HWND window, UINT_PTR id) : m_window(window), m_id(id) {}
    void Notify() override
    {
        if (CWndPeer* peer = CWndPeer::FromHandle(m_window))
            peer->SendToWnd(WM_TIMER, m_id, 0);
    }

private:
    HWND m_window;
    UINT_PTR m_id;
};

/// The wx id of a pop-up's first item. The toolkit takes item ids below 32768 only, while the
/// commands run up to 0xEFFF: the items are numbered in the menu's order instead, below the
/// toolkit's own stock ids, and the chosen number maps back to its command.
constexpr int kFirstPopupItemId = 1;
constexpr int kLastPopupItemId = wxID_LOWEST - 1;

void FillMenu(wxMenu& menu, const std::vector<CMenuItemInfo>& items, std::vector<UINT>& commands)
{
    for (const CMenuItemInfo& item : items)
    {
        if (item.separator)
        {
            menu.AppendSeparator();
            continue;
        }
        if (item.popup)
        {
            auto* sub = new wxMenu;
            FillMenu(*sub, item.subItems, commands);
            wxMenuItem* added = menu.AppendSubMenu(sub, ToWx(item.text));
            added->Enable(!item.grayed);
            continue;
        }
        const int id = kFirstPopupItemId + static_cast<int>(commands.size());
        if (id > kLastPopupItemId)
            return;
        commands.push_back(item.id);
        wxMenuItem* added = menu.Append(id, ToWx(item.text), wxEmptyString,
                                        item.checked ? wxITEM_CHECK : wxITEM_NORMAL);
        if (item.checked)
            added->Check(true);
        added->Enable(!item.grayed);
    }
}

} // namespace

CWxHost::CWxHost() : m_stopped(std::make_shared<TTimerList>())
{
}

CWxHost::~CWxHost()
{
    for (auto& [key, timer] : m_timers)
        timer->Stop();
}

void CWxHost::StopLater(std::unique_ptr<wxTimer> timer)
{
    timer->Stop();
    if (!wxTheApp)
        return;
    // The timer may be the one whose Notify is running now: it is deleted once the events
    // in hand are done, or with the host when no event is handled again.
    wxTimer* stopped = timer.get();
    m_stopped->push_back(std::move(timer));
    wxTheApp->CallAfter(
        [list = std::weak_ptr<TTimerList>(m_stopped), stopped]
        {
            if (auto held = list.lock())
                std::erase_if(*held,
                              [stopped](const auto& timer) { return timer.get() == stopped; });
        });
}

void CWxHost::Register(wxWindow* window, HWND handle)
{
    m_windows[window] = handle;
}

void CWxHost::Unregister(wxWindow* window)
{
    m_windows.erase(window);
}

CWndPeer* CWxHost::PeerOf(wxWindow* window) const
{
    auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : CWndPeer::FromHandle(it->second);
}

wxWindow* CWxHost::WindowOf(CWndPeer* peer)
{
    auto* wx = dynamic_cast<CWxPeer*>(peer);
    return wx ? wx->GetWindow() : nullptr;
}

wxWindow* CWxHost::OwnerOf(CWndPeer* peer)
{
    wxWindow* window = WindowOf(peer);
    if (window)
        return wxGetTopLevelParent(window);
    return wxGetActiveWindow();
}

std::unique_ptr<CWndPeer> CWxHost::CreateDialogWindow(const CDialogTemplate& tpl, CWndPeer* parent,
                                                      bool child)
{
    return CWxDialogBuilder(*this).Build(tpl, parent, child);
}

CWndPeer* CWxHost::CreateChildWindow(CWndPeer& parent, int id, DWORD style)
{
    auto* parentPeer = dynamic_cast<CWxPeer*>(&parent);
    if (!parentPeer || !parentPeer->GetContainer())
        return nullptr;
    // A pop-up window (a tip) floats over its owner's top-level window, placed on the screen
    // and never taking the focus.
    if (style & WS_POPUP)
    {
        auto* popup =
            new wxPopupWindow(wxGetTopLevelParent(parentPeer->GetContainer()), wxBORDER_NONE);
        popup->Hide();
        CWndPeer* peer = parent.AdoptChild(
            CWxPeer::Create(*this, EWndKind::Custom, id, style & ~WS_CHILD, &parent, popup));
        if (style & WS_VISIBLE)
            popup->Show();
        return peer;
    }
    // The toolkit takes window ids up to 0x7FFF only, and the layer's ids lie above that
    // (59648): the widget gets one of its own and the peer keeps the layer's.
    auto* window = new wxWindow(parentPeer->GetContainer(), wxID_ANY, wxDefaultPosition,
                                wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE);
    if (!(style & WS_VISIBLE))
        window->Hide();
    return parent.AdoptChild(
        CWxPeer::Create(*this, EWndKind::Custom, id, style | WS_CHILD, &parent, window));
}

CWndPeer* CWxHost::CreateControl(CWndPeer& parent, EWndKind kind, int id, DWORD style,
                                 const CRect& rect, const CString& text)
{
    auto* parentPeer = dynamic_cast<CWxPeer*>(&parent);
    if (!parentPeer || !parentPeer->GetContainer())
        return nullptr;
    wxWindow* container = parentPeer->GetContainer();
    const wxPoint pos(rect.left, rect.top);
    const wxSize size(rect.Width(), rect.Height());
    wxWindow* window = nullptr;
    // As with child windows, the widget gets an id of its own (layer ids exceed the toolkit's).
    switch (kind)
    {
    case EWndKind::Edit:
        // A single-line entry scrolls sideways by itself (ES_AUTOHSCROLL).
        window = new wxTextCtrl(container, wxID_ANY, ToWx(text), pos, size);
        break;
    case EWndKind::ComboBox:
        // A drop-down list is as high as its edit part; the rectangle's height is its list's.
        window = new wxChoice(container, wxID_ANY, pos, wxSize(size.x, -1));
        break;
    case EWndKind::Button:
        window = new wxButton(container, wxID_ANY, ToWx(text), pos, size);
        break;
    case EWndKind::Grid:
        window = new wxGrid(container, wxID_ANY, pos, size, wxWANTS_CHARS | wxBORDER_THEME);
        break;
    case EWndKind::Custom:
        if (!IsRichTextWindow(kind, style))
            return nullptr;
        window = new wxHtmlWindow(container, wxID_ANY, pos, size,
                                  wxHW_SCROLLBAR_AUTO | wxBORDER_THEME);
        break;
    case EWndKind::Static:
    {
        // As the dialog builder makes them: the generic static gets mouse clicks.
        long align = wxST_NO_AUTORESIZE;
        if ((style & SS_TYPEMASK) == SS_RIGHT)
            align |= wxALIGN_RIGHT;
        else if ((style & SS_TYPEMASK) == SS_CENTER)
            align |= wxALIGN_CENTRE_HORIZONTAL;
        window = new wxGenericStaticText(container, wxID_ANY, ToWx(text), pos, size, align);
        break;
    }
    case EWndKind::Frame:
        window = new wxPanel(container, wxID_ANY, pos, size, wxBORDER_THEME);
        break;
    default:
        return nullptr;
    }
    if (!(style & WS_VISIBLE))
        window->Hide();
    // Laid over what lies beneath (a grid's cell), not into the container's sizer.
    window->Raise();
    std::unique_ptr<CWxPeer> peer =
        CWxPeer::Create(*this, kind, id, style | WS_CHILD, &parent, window);
    peer->DeferDestruction();
    return parent.AdoptChild(std::move(peer));
}

int CWxHost::GetSystemMetric(int index)
{
    switch (index)
    {
    case SM_CXSCREEN:
        return wxGetDisplaySize().GetWidth();
    case SM_CYSCREEN:
        return wxGetDisplaySize().GetHeight();
    case SM_CYHSCROLL:
    {
        // GTK themes may not tell (-1): the usual height then.
        const int height = wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y);
        return height > 0 ? height : 17;
    }
    case SM_CXVSCROLL:
    {
        const int width = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X);
        return width > 0 ? width : 17;
    }
    case SM_CXDLGFRAME:
    {
        const int width = wxSystemSettings::GetMetric(wxSYS_FRAMESIZE_X);
        return width > 0 ? width : 3;
    }
    case SM_LOGPIXELSX:
        // The toolkit's answer, 0 when it has none (the caller then takes 96).
        return std::max(wxGetDisplayPPI().GetWidth(), 0);
    default:
        return 0;
    }
}

int CWxHost::RunModalLoop(CWndPeer& dialog)
{
    auto* window = dynamic_cast<wxDialog*>(WindowOf(&dialog));
    if (!window)
        return IDCANCEL;
    return window->ShowModal();
}

void CWxHost::EndModalLoop(CWndPeer& dialog, int result)
{
    auto* window = dynamic_cast<wxDialog*>(WindowOf(&dialog));
    if (window && window->IsModal())
        window->EndModal(result);
}

void CWxHost::PlaceOver(CWndPeer& child, CWndPeer& placeholder)
{
    wxWindow* panel = WindowOf(&child);
    wxWindow* place = WindowOf(&placeholder);
    if (!panel || !place)
        return;
    if (panel->GetParent() != place->GetParent())
        panel->Reparent(place->GetParent());
    place->Hide();
    // The placeholder's slot becomes a stack that every window placed over it shares: each
    // fills the whole slot, and the slot is as large as the largest of them, so switching
    // between alternates moves nothing. The hidden placeholder stays in it (its own size, if
    // the template gives one, is the least size of the slot).
    wxSizer* sizer = place->GetContainingSizer();
    auto* stack = dynamic_cast<CWxStackSizer*>(sizer);
    if (!stack && sizer)
    {
        wxSizerItem* slot = sizer->GetItem(place);
        if (slot)
        {
            const int flags = slot->GetFlag();
            stack = new CWxStackSizer;
            slot->AssignSizer(stack);
            slot->SetFlag((flags & ~(wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL |
                                     wxALIGN_RIGHT | wxALIGN_BOTTOM)) |
                          wxEXPAND);
            stack->Add(place, 0, flags & ~wxEXPAND);
        }
    }
    if (stack)
        stack->Add(panel, 0, wxEXPAND | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
    else
        panel->SetSize(place->GetRect());
    Relayout(child);
}

void CWxHost::AttachTabPage(CWndPeer& tab, int index, CWndPeer& page)
{
    auto* book = dynamic_cast<CWxListPeer*>(&tab);
    if (book)
        book->AttachPage(index, WindowOf(&page));
    Relayout(tab);
}

void CWxHost::Relayout(CWndPeer& dialog)
{
    wxWindow* window = WindowOf(&dialog);
    if (!window)
        return;
    // What the window needs may have changed (its controls filled after it was built), and so
    // what each window around it needs: the least size each took from its layout when it was
    // built is taken again.
    wxWindow* top = wxGetTopLevelParent(window);
    std::vector<wxWindow*> chain;
    for (wxWindow* w = window; w && w != top; w = w->GetParent())
        chain.push_back(w);
    for (wxWindow* w : chain)
    {
        if (wxSizer* sizer = w->GetSizer())
            w->SetMinClientSize(sizer->GetMinSize());
    }
    window->InvalidateBestSize();
    if (top && top->GetSizer())
    {
        top->GetSizer()->SetSizeHints(top);
        top->Layout();
    }
    // A window between (a notebook's page) keeps its size when the top-level window's does not
    // change and is not laid out again by it: each is laid out, outermost first, so the window
    // whose contents changed is laid out in the place its parents give it.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->Layout();
}

CWndPeer* CWxHost::GetFocus()
{
    for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
    {
        auto it = m_windows.find(w);
        if (it != m_windows.end())
            return CWndPeer::FromHandle(it->second);
    }
    return nullptr;
}

void CWxHost::SetTimer(CWndPeer& wnd, UINT_PTR id, UINT elapse)
{
    const auto key = std::make_pair(wnd.GetHandle(), id);
    if (auto it = m_timers.find(key); it != m_timers.end())
    {
        StopLater(std::move(it->second));
        m_timers.erase(it);
    }
    auto timer = std::make_unique<CWxTimer>(wnd.GetHandle(), id);
    timer->Start(static_cast<int>(std::max(elapse, 1u)));
    m_timers[key] = std::move(timer);
}

bool CWxHost::KillTimer(CWndPeer& wnd, UINT_PTR id)
{
    auto it = m_timers.find({wnd.GetHandle(), id});
    if (it == m_timers.end())
        return false;
    StopLater(std::move(it->second));
    m_timers.erase(it);
    return true;
}

void CWxHost::KillTimers(CWndPeer& wnd)
{
    for (auto it = m_timers.begin(); it != m_timers.end();)
    {
        if (it->first.first == wnd.GetHandle())
        {
            StopLater(std::move(it->second));
            it = m_timers.erase(it);
        }
        else
            ++it;
    }
}

void CWxHost::CallAfter(std::function<void()> fn)
{
    if (wxTheApp)
        wxTheApp->CallAfter(std::move(fn));
}

bool CWxHost::RunFileDialog(CFileDialogRequest& request)
{
    wxString wildcard;
    for (const auto& [description, patterns] : request.filters)
    {
        if (!wildcard.empty())
            wildcard += "|";
        wildcard += ToWx(description) + "|" + ToWx(patterns);
    }
    if (wildcard.empty())
        wildcard = wxFileSelectorDefaultWildcardStr;
    long style = request.open ? wxFD_OPEN : wxFD_SAVE;
    if (request.mustExist)
        style |= wxFD_FILE_MUST_EXIST;
    if (request.overwritePrompt)
        style |= wxFD_OVERWRITE_PROMPT;
    if (request.multiSelect)
        style |= wxFD_MULTIPLE;
    const wxString title =
        request.title.IsEmpty() ? wxString(request.open ? "Open" : "Save As") : ToWx(request.title);
    wxFileDialog dialog(OwnerOf(request.owner), title, ToWx(request.initialFolder),
                        ToWx(request.fileName), wildcard, style);
    if (!request.filters.empty())
        dialog.SetFilterIndex(
            std::clamp(request.filterIndex, 0, static_cast<int>(request.filters.size()) - 1));
    MatchFilterPatternsOnNames(dialog);
    const std::unique_ptr<wxFileDialogCustomizeHook> controls =
        AddFileDialogControls(dialog, request.controls);
    SetAcceptLabel(dialog, request.acceptLabel);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    for (const CString& path : GetChosenPaths(dialog))
        request.paths.push_back(path);
    request.chosenFilter = dialog.GetFilterIndex();
    return !request.paths.empty();
}

bool CWxHost::RunFontDialog(CFontDialogRequest& request)
{
    wxFontData data;
    data.SetInitialFont(CWxPeer::WxFontOf(request.font));
    wxFontDialog dialog(OwnerOf(request.owner), data);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const wxFont font = dialog.GetFontData().GetChosenFont();
    if (!font.IsOk())
        return false;
    // Points back to pixels at 96 per inch; a negative height is the character height.
    request.font.lfHeight = -static_cast<LONG>(font.GetFractionalPointSize() * 96.0 / 72.0 + 0.5);
    request.font.lfWeight = font.GetNumericWeight();
    request.font.lfItalic = font.GetStyle() == wxFONTSTYLE_NORMAL ? 0 : 1;
    request.font.lfUnderline = font.GetUnderlined() ? 1 : 0;
    request.font.lfStrikeOut = font.GetStrikethrough() ? 1 : 0;
    const std::string face = font.GetFaceName().utf8_string();
    std::snprintf(request.font.lfFaceName, sizeof request.font.lfFaceName, "%s", face.c_str());
    return true;
}

bool CWxHost::RunColorDialog(CColorDialogRequest& request)
{
    wxColourData data;
    data.SetChooseFull(request.fullOpen);
    data.SetColour(
        wxColour(GetRValue(request.color), GetGValue(request.color), GetBValue(request.color)));
    for (int i = 0; i < 16; ++i)
    {
        const COLORREF c = request.customColors[i];
        data.SetCustomColour(i, wxColour(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
    wxColourDialog dialog(OwnerOf(request.owner), &data);
    const bool chosen = dialog.ShowModal() == wxID_OK;
    const wxColourData& result = dialog.GetColourData();
    for (int i = 0; i < 16; ++i)
    {
        const wxColour c = result.GetCustomColour(i);
        if (c.IsOk())
            request.customColors[i] = RGB(c.Red(), c.Green(), c.Blue());
    }
    if (chosen)
    {
        const wxColour c = result.GetColour();
        request.color = RGB(c.Red(), c.Green(), c.Blue());
    }
    return chosen;
}

bool CWxHost::RunFolderDialog(CFolderDialogRequest& request)
{
    const wxString title =
        request.title.IsEmpty() ? wxString("Choose a folder") : ToWx(request.title);
    wxDirDialog dialog(OwnerOf(request.owner), title, ToWx(request.initialFolder),
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    request.folder = FromWx(dialog.GetPath());
    return true;
}

UINT CWxHost::TrackPopupMenu(const std::vector<CMenuItemInfo>& items, CPoint screen,
                             CWndPeer* owner)
{
    wxWindow* window = WindowOf(owner);
    if (!window)
        window = wxGetActiveWindow();
    if (!window)
        return 0;
    wxMenu menu;
    std::vector<UINT> commands;
    FillMenu(menu, items, commands);
    const wxPoint at = window->ScreenToClient(wxPoint(screen.x, screen.y));
    const int id = window->GetPopupMenuSelectionFromUser(menu, at);
    const int index = id - kFirstPopupItemId;
    if (id == wxID_NONE || index < 0 || index >= static_cast<int>(commands.size()))
        return 0;
    return commands[static_cast<std::size_t>(index)];
}

bool CWxHost::SetClipboardText(const CString& text)
{
    wxClipboardLocker locker;
    if (!locker)
        return false;
    // The clipboard takes the data object over.
    return wxTheClipboard->SetData(new wxTextDataObject(ToWx(text)));
}

bool CWxHost::GetClipboardText(CString& text)
{
    wxClipboardLocker locker;
    if (!locker || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT))
        return false;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data))
        return false;
    text = FromWx(data.GetText());
    return true;
}

bool CWxHost::IsClipboardTextAvailable()
{
    wxClipboardLocker locker;
    return !!locker && wxTheClipboard->IsSupported(wxDF_UNICODETEXT);
}

bool CWxHost::SetClipboardImage(int width, int height, std::span<const std::uint32_t> pixels)
{
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    wxImage image(width, height, false);
    unsigned char* rgb = image.GetData();
    for (std::size_t i = 0; i < pixels.size(); ++i)
    {
        rgb[3 * i] = static_cast<unsigned char>(pixels[i] >> 16);
        rgb[3 * i + 1] = static_cast<unsigned char>(pixels[i] >> 8);
        rgb[3 * i + 2] = static_cast<unsigned char>(pixels[i]);
    }
    wxClipboardLocker locker;
    if (!locker)
        return false;
    // Other programs read it as a bitmap; the clipboard takes the data object over.
    return wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(image)));
}

bool CWxHost::GetClipboardImage(int& width, int& height, std::vector<std::uint32_t>& pixels)
{
    wxClipboardLocker locker;
    if (!locker || !wxTheClipboard->IsSupported(wxDF_BITMAP))
        return false;
    wxBitmapDataObject data;
    if (!wxTheClipboard->GetData(data) || !data.GetBitmap().IsOk())
        return false;
    const wxImage image = data.GetBitmap().ConvertToImage();
    width = image.GetWidth();
    height = image.GetHeight();
    const unsigned char* rgb = image.GetData();
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (std::uint32_t{rgb[3 * i]} << 16) | (std::uint32_t{rgb[3 * i + 1]} << 8) |
                    std::uint32_t{rgb[3 * i + 2]};
    return true;
}

bool CWxHost::SetClipboardData(const CString& format, std::span<const std::uint8_t> data)
{
    wxClipboardLocker locker;
    if (!locker)
        return false;
    auto object = std::make_unique<wxCustomDataObject>(wxDataFormat(ToWx(format)));
    object->SetData(data.size(), data.data());
    // The clipboard takes the data object over and serves it to other programs while this
    // process keeps the clipboard.
    return wxTheClipboard->SetData(object.release());
}

bool CWxHost::SetClipboardTextAndData(const CString& text, const CString& format,
                                      std::span<const std::uint8_t> data)
{
    wxClipboardLocker locker;
    if (!locker)
        return false;
    auto custom = std::make_unique<wxCustomDataObject>(wxDataFormat(ToWx(format)));
    custom->SetData(data.size(), data.data());
    auto both = std::make_unique<wxDataObjectComposite>();
    both->Add(custom.release(), true);
    both->Add(new wxTextDataObject(ToWx(text)));
    return wxTheClipboard->SetData(both.release());
}

bool CWxHost::GetClipboardData(const CString& format, std::vector<std::uint8_t>& data)
{
    data.clear();
    wxClipboardLocker locker;
    const wxDataFormat id(ToWx(format));
    if (!locker || !wxTheClipboard->IsSupported(id))
        return false;
    wxCustomDataObject object(id);
    if (!wxTheClipboard->GetData(object))
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(object.GetData());
    if (bytes)
        data.assign(bytes, bytes + object.GetSize());
    return true;
}

bool CWxHost::IsClipboardFormatAvailable(const CString& format)
{
    wxClipboardLocker locker;
    return !!locker && wxTheClipboard->IsSupported(wxDataFormat(ToWx(format)));
}

CPoint CWxHost::GetCursorScreenPos()
{
    const wxPoint p = wxGetMousePosition();
    return CPoint(p.x, p.y);
}

bool CWxHost::ShowHtmlPage(const CString& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(path.GetString()), error))
        return false;
    return wxLaunchDefaultBrowser("file://" + wxString::FromUTF8(path.GetString()));
}

UINT CWxHost::GetMouseKeyFlags()
{
    return MouseKeyFlagsOf(wxGetMouseState());
}

void CWxHost::BeginWaitCursor()
{
    wxBeginBusyCursor();
}

void CWxHost::EndWaitCursor()
{
    if (wxIsBusy())
        wxEndBusyCursor();
}

UINT CWxHost::MouseKeyFlagsOf(const wxMouseState& state)
{
    UINT flags = 0;
    if (state.LeftIsDown())
        flags |= MK_LBUTTON;
    if (state.RightIsDown())
        flags |= MK_RBUTTON;
    if (state.MiddleIsDown())
        flags |= MK_MBUTTON;
    if (state.ShiftDown())
        flags |= MK_SHIFT;
    if (state.ControlDown())
        flags |= MK_CONTROL;
    return flags;
}
