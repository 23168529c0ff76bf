// CXyPlotToolBarWnd: the XY plot toolbar's windows, their places and their commands.
#include "viewer/mainframe/CXyPlotToolBarWnd.h"

#include "ui/ResourceBitmaps.h"
#include "viewer/commands/ViewerCommandIds.h"

#include "platform/CStringTable.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/SysColor.h"
#include "platform/window/CClientDC.h"
#include "platform/window/WindowMessages.h"

#include <algorithm>

namespace
{
/// Room left around a label's text.
constexpr int kLabelMargin = 2;
} // namespace

// Only the size message goes through this map. Notifications from the lists and clicks on the
// buttons come in through the OnCommand override.
BEGIN_MESSAGE_MAP(CXyPlotToolBarWnd, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CXyPlotToolBarWnd::CXyPlotToolBarWnd(IXyPlotBarSource& source) : m_model(source)
{
}

// The window has to go while the members are alive: they are destroyed after this body in reverse
// order, the lists and labels before the strip and the strip before the bar.
CXyPlotToolBarWnd::~CXyPlotToolBarWnd()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

// The result keeps the order of GetButtons, which LoadPictures relies on to match frames to
// buttons. A slot is a separator that carries its control's id, so PlaceControls can find it with
// CommandToIndex, and its width keeps the room for the control.
std::vector<TChevButton> CXyPlotToolBarWnd::MakeButtons(int variableLabelWidth, int plotLabelWidth)
{
    std::vector<TChevButton> buttons;
    for (const UINT command : CToolBarXyPlot::GetButtons())
    {
        switch (command)
        {
        // A plain separator has no id and asks for no width of its own.
        case 0:
            buttons.push_back({0, true, 0});
            break;
        case kXyVariableLabelSlotCommand:
            buttons.push_back({CToolBarXyPlot::kVariableLabel, true, variableLabelWidth});
            break;
        case kXyVariableComboSlotCommand:
            buttons.push_back({CToolBarXyPlot::kVariableCombo, true, kComboWidth});
            break;
        case kXyPlotLabelSlotCommand:
            buttons.push_back({CToolBarXyPlot::kPlotLabel, true, plotLabelWidth});
            break;
        case kXyPlotComboSlotCommand:
            buttons.push_back({CToolBarXyPlot::kPlotCombo, true, kComboWidth});
            break;
        default:
            buttons.push_back({command, false, 0});
            break;
        }
    }
    return buttons;
}

// The steps build on each other: windows from the outside in, then the slots, the height, the
// controls' places and last the contents. After a FALSE the windows made so far are left for the
// destructor.
BOOL CXyPlotToolBarWnd::CreateBar(CWnd* parent, const CRect& rect, UINT id, CWnd* dropParent)
{
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id))
        return FALSE;
    if (!m_bar.CreateBar(this, CRect(0, 0, rect.Width(), kHeight), kBarId))
        return FALSE;
    m_bar.SetDropParent(dropParent);
    // The strip first at its full width: the labels and lists are its children.
    if (!m_strip.CreateBar(&m_bar, CRect(0, 0, 1, kHeight), kStripId))
        return FALSE;
    // The strip is a child of the bar, but its owner is this window, whose OnCommand handles the
    // buttons and the lists.
    m_strip.SetOwner(this);
    m_strip.SetTipQuery(&CToolBarXyPlot::GetButtonTip);
    const CString variableText = LoadResString(kVariableLabelText);
    const CString plotText = LoadResString(kPlotLabelText);
    // SS_RIGHT sets the text against the list that follows it. SS_CENTERIMAGE centres it
    // vertically, so PlaceControls can give a label the whole height of its slot.
    const DWORD labelStyle = WS_CHILD | WS_VISIBLE | SS_RIGHT | SS_CENTERIMAGE;
    // The one-pixel size is provisional, since PlaceControls sets the real one. The id must equal
    // the command of the label's slot, because that is how the slot is found.
    if (!m_variableLabel.CreateControl(EWndKind::Static, variableText, labelStyle,
                                       CRect(0, 0, 1, 1), &m_strip,
                                       static_cast<int>(CToolBarXyPlot::kVariableLabel)) ||
        !m_plotLabel.CreateControl(EWndKind::Static, plotText, labelStyle, CRect(0, 0, 1, 1),
                                   &m_strip, static_cast<int>(CToolBarXyPlot::kPlotLabel)))
        return FALSE;
    const DWORD comboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
    // The height given to a drop-down list includes its opened part; GetWindowRect later reports
    // the closed height, which the bar's height is worked out from.
    if (!m_variables.Create(comboStyle, CRect(0, 0, kComboWidth, kDropHeight), &m_strip,
                            CToolBarXyPlot::kVariableCombo) ||
        !m_plots.Create(comboStyle, CRect(0, 0, kComboWidth, kDropHeight), &m_strip,
                        CToolBarXyPlot::kPlotCombo))
        return FALSE;
    // A label's slot is as wide as its text.
    int variableWidth = 0;
    int plotWidth = 0;
    {
        // The inner block gives the device context back as soon as both texts are measured. A text
        // 60 pixels wide gets a slot of 62.
        CClientDC dc(&m_variableLabel);
        variableWidth = dc.GetTextExtent(variableText).cx + kLabelMargin;
        plotWidth = dc.GetTextExtent(plotText).cx + kLabelMargin;
    }
    // This comes before GetIdealWidth and PlaceControls, which both need the slots.
    m_strip.SetButtons(MakeButtons(variableWidth, plotWidth));
    CRect combo;
    m_plots.GetWindowRect(&combo);
    // A closed list of 24 pixels leaves the bar at 30 as long as 24 plus both borders is no more
    // than 30; a taller one raises m_height, which OnSize and GetBarHeight then use.
    m_height = std::max(kHeight, combo.Height() + 2 * CChevToolBar::kBorder);
    // The buttons keep their width and fill the height between the two borders.
    m_strip.SetButtonSize(CSize(m_strip.GetButtonSize().cx, m_height - 2 * CChevToolBar::kBorder));
    m_strip.MoveWindow(0, 0, m_strip.GetIdealWidth(), m_height, TRUE);
    m_bar.MoveWindow(0, 0, rect.Width(), m_height, TRUE);
    PlaceControls();
    LoadPictures();
    if (!m_bar.AddBar(&m_strip, RBBS_NOGRIPPER))
        return FALSE;
    Refill();
    // This comes last because it compares the controls with the strip's client area as it is once
    // the bar holds the strip.
    ShowFittingControls();
    return TRUE;
}

void CXyPlotToolBarWnd::PlaceControls()
{
    for (CWnd* control : {static_cast<CWnd*>(&m_variableLabel), static_cast<CWnd*>(&m_plotLabel),
                          static_cast<CWnd*>(&m_variables), static_cast<CWnd*>(&m_plots)})
    {
        const int index = m_strip.CommandToIndex(static_cast<UINT>(control->GetDlgCtrlID()));
        // A control without a slot, or one that has another parent at the moment, stays where it
        // is: slot coordinates mean something only inside the strip.
        if (index < 0 || control->GetParent() != &m_strip)
            continue;
        const CRect slot = m_strip.GetItemRect(index);
        CRect rect;
        control->GetWindowRect(&rect);
        const bool label = control == &m_variableLabel || control == &m_plotLabel;
        // A label fills its slot, a list keeps its closed height. In a slot 26 high, a list of 22
        // starts 2 pixels below the slot's top.
        const int height = label ? slot.Height() : rect.Height();
        const int top = slot.top + (slot.Height() - height) / 2;
        // The list is centred by its closed height but sized with kDropHeight, since the height
        // passed here includes the opened part.
        control->MoveWindow(slot.left, top, slot.Width(), label ? height : kDropHeight, TRUE);
    }
}

void CXyPlotToolBarWnd::LoadPictures()
{
    TRgbPicture strip;
    // Without the picture, or with one of another height, no button gets a picture.
    if (!LoadResourcePicture(kButtonsBitmap, strip) || strip.height != kPictureSize)
        return;
    // The clear pixels take the face's colour.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // A COLORREF has red in its lowest byte, while the rows written below have it in the highest:
    // a face of red D4, green D0 and blue C8 becomes 0xD4D0C8.
    const std::uint32_t faceRgb = (static_cast<std::uint32_t>(GetRValue(face)) << 16) |
                                  (static_cast<std::uint32_t>(GetGValue(face)) << 8) |
                                  GetBValue(face);
    int frame = 0;
    for (const TChevButton& button : m_strip.GetButtons())
    {
        // Separators and slots use up no frame. For a button, a separator and a button, the second
        // button takes frame 1, pixels 16 to 31.
        if (button.separator)
            continue;
        // Frame 3 needs a strip at least 64 pixels wide; when the strip is shorter, the remaining
        // buttons get no picture.
        if ((frame + 1) * kPictureSize > strip.width)
            break;
        // The disabled picture: a grey of each pixel's brightness, two thirds towards the face.
        auto picture = std::make_shared<CBitmap>();
        auto disabled = std::make_shared<CBitmap>();
        if (!picture->CreateCompatibleBitmap(nullptr, kPictureSize, kPictureSize) ||
            !disabled->CreateCompatibleBitmap(nullptr, kPictureSize, kPictureSize))
            return;
        std::vector<std::uint32_t> row(kPictureSize);
        std::vector<std::uint32_t> greyRow(kPictureSize);
        for (int y = 0; y < kPictureSize; ++y)
        {
            for (int x = 0; x < kPictureSize; ++x)
            {
                // The mask drops the top byte, which would otherwise upset the comparison with
                // magenta.
                const std::uint32_t rgb =
                    strip.pixels[static_cast<std::size_t>(y) * strip.width +
                                 static_cast<std::size_t>(frame * kPictureSize + x)] &
                    0xFFFFFFu;
                const bool clear = rgb == 0xFF00FFu;
                row[static_cast<std::size_t>(x)] = clear ? faceRgb : rgb;
                // The weights add up to 100, so white stays 255; pure red gives 76. With a face
                // byte of 200 that red ends as (76 + 400) / 3 = 158.
                const std::uint32_t brightness =
                    ((rgb >> 16 & 0xFFu) * 30 + (rgb >> 8 & 0xFFu) * 59 + (rgb & 0xFFu) * 11) / 100;
                const std::uint32_t grey = (brightness + 2 * (faceRgb & 0xFFu)) / 3;
                greyRow[static_cast<std::size_t>(x)] =
                    clear ? faceRgb : (grey << 16) | (grey << 8) | grey;
            }
            picture->WriteRowRgb(y, row.data(), nullptr);
            disabled->WriteRowRgb(y, greyRow.data(), nullptr);
        }
        m_strip.SetButtonPicture(button.command, std::move(picture), std::move(disabled));
        ++frame;
    }
}

void CXyPlotToolBarWnd::ShowFittingControls()
{
    if (!m_strip.GetSafeHwnd())
        return;
    CRect client;
    m_strip.GetClientRect(&client);
    for (CWnd* control : {static_cast<CWnd*>(&m_variableLabel), static_cast<CWnd*>(&m_plotLabel),
                          static_cast<CWnd*>(&m_variables), static_cast<CWnd*>(&m_plots)})
    {
        // One that the chevron's popup holds now is the popup's.
        if (control->GetParent() != &m_strip)
            continue;
        CRect rect;
        control->GetWindowRect(&rect);
        // GetWindowRect answers in screen coordinates, the client area is in the strip's own.
        m_strip.ScreenToClient(&rect);
        control->ShowWindow(CToolBarXyPlot::Fits(rect, client) ? SW_SHOW : SW_HIDE);
    }
}

// The entries go in by the model's order and the lists are made without sorting, so an index in
// the list is the model's index; OnCommand passes it to OnChoose unchanged. m_filling is a count,
// so nested fills would not end the guard early.
void CXyPlotToolBarWnd::Fill(CComboBox& combo, const CToolBarCombo& model)
{
    ++m_filling;
    combo.ResetContent();
    for (const TComboEntry& entry : model.GetEntries())
        (void)combo.AddString(entry.text);
    (void)combo.SetCurSel(model.GetCurSel());
    (void)combo.EnableWindow(model.IsEnabled() ? TRUE : FALSE);
    --m_filling;
}

void CXyPlotToolBarWnd::Refill()
{
    m_model.Refill();
    // The plot list is the last control made, so its handle shows that both lists exist. Before
    // that only the model is brought up to date.
    if (!m_plots.GetSafeHwnd())
        return;
    Fill(m_variables, m_model.GetVariableCombo());
    Fill(m_plots, m_model.GetPlotCombo());
}

// The entries are left alone, so this suits only changes that keep the lists' contents; the others
// need Refill.
void CXyPlotToolBarWnd::UpdateSelection()
{
    m_model.UpdateSelection();
    if (!m_plots.GetSafeHwnd())
        return;
    ++m_filling;
    for (CComboBox* combo : {&m_variables, &m_plots})
    {
        const CToolBarCombo& model =
            combo == &m_plots ? m_model.GetPlotCombo() : m_model.GetVariableCombo();
        (void)combo->SetCurSel(model.GetCurSel());
        (void)combo->EnableWindow(model.IsEnabled() ? TRUE : FALSE);
    }
    --m_filling;
}

// The query may be set before or after the window is made; an existing strip is redrawn to show
// the new states.
void CXyPlotToolBarWnd::SetStateQuery(std::function<TChevButtonState(UINT)> query)
{
    m_strip.SetStateQuery(std::move(query));
    if (m_strip.GetSafeHwnd())
        m_strip.Invalidate();
}

void CXyPlotToolBarWnd::OnUpdate(IPlotUpdateReceiver* /*sender*/, std::uint32_t hint)
{
    // Any change may enable a command or switch a mode.
    if (m_strip.GetSafeHwnd())
        m_strip.Invalidate();
    // One bit of a mask is enough. Refilling also sets the selection, so a hint with bits of both,
    // such as 0x408000, only refills.
    if (hint & kRefillHints)
        Refill();
    else if (hint & kSelectionHints)
        UpdateSelection();
}

BOOL CXyPlotToolBarWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == CToolBarXyPlot::kPlotCombo || id == CToolBarXyPlot::kVariableCombo)
    {
        // The list's other notifications, and those raised while m_filling is set, are swallowed
        // without reaching the model.
        if (code == CBN_SELCHANGE && m_filling == 0)
            m_model.OnChoose(id, GetCombo(id).GetCurSel());
        return TRUE;
    }
    // A button of the strip or of the chevron's popup.
    if (code == 0 && id != 0 && m_run)
    {
        m_run(id);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

void CXyPlotToolBarWnd::OnSize(UINT /*type*/, int cx, int /*cy*/)
{
    // A size message can arrive while the window is being made, before the bar exists.
    if (!m_bar.GetSafeHwnd())
        return;
    // Only the width follows the window; the height stays the one CreateBar worked out.
    m_bar.MoveWindow(0, 0, cx, m_height, TRUE);
    ShowFittingControls();
}
