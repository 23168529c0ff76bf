// CFloatingFrame: the kinds' fixed sizes and titles, and the placement the frame keeps.
#include "viewer/mainframe/CFloatingFrame.h"

#include "viewer/mainframe/IFloatingFrameWindow.h"

#include "viewer/settings/CFrameLayout.h"

namespace
{

// Keeps the fixed traits of the floating frame kinds in one table, which most of the frame's
// getters look up by m_kind. A frame joins two objects it does not own, a placement record and the
// toolkit's window, and either may be null. SetPlacement reads the splitter size from the record,
// while StorePlacement writes the window's rectangle and show state back to it. StorePlacement
// therefore has to run while the window is still set.
struct TKindInfo
{
    EFloatingFrameKind kind;
    const char* title;
    CSize minTrack;
    int maxTrackWidth;
    bool centred;
    bool splitter;
    bool closable;
};

// The palette's smallest and largest widths are both 134, so only its height can be dragged.
constexpr TKindInfo kKinds[] = {
    {EFloatingFrameKind::Model, "3D", {180, 260}, 0, false, false, false},
    {EFloatingFrameKind::Section, "Section", {0, 0}, 0, false, false, false},
    {EFloatingFrameKind::Palette, "Palette", {134, 200}, 134, false, false, true},
    {EFloatingFrameKind::ObjectsManager, "Objects Manager", {400, 400}, 0, true, true, true},
    {EFloatingFrameKind::XyPlot, "XY Plot", {400, 400}, 0, true, true, true},
};

const TKindInfo& Info(EFloatingFrameKind kind)
{
    for (const TKindInfo& info : kKinds)
        if (info.kind == kind)
            return info;
    // A kind without a row gets the Model row, so a new kind needs its own entry above.
    return kKinds[0];
}

constexpr TFrameToolButton kViewButtons[] = {
    {33154, "Front View"},      {33155, "Back View"}, {33156, "Left Side View"},
    {33157, "Right Side View"}, {33158, "Top View"},  {33159, "Bottom View"},
    {33160, "Isometric View"},
};
// The order matches the pictures in the strip, not the command ids; sorting by id would put the
// wrong picture on a button.
constexpr TFrameToolButton kRangeButtons[] = {
    {33051, "Variable Range"},   {33053, "Section Range"}, {33050, "Component Range"},
    {33054, "Streamline Range"}, {33049, "Default Range"},
};

constexpr int kPaletteWidth = 134;
constexpr int kPaletteHeight = 400;

} // namespace

TFrameToolBar GetFrameToolBar(EFloatingFrameKind kind)
{
    switch (kind)
    {
    case EFloatingFrameKind::Model:
        return {"quenvale/toolbar/364.png", kViewButtons, false, true};
    case EFloatingFrameKind::Palette:
        return {"quenvale/toolbar/173.png", kRangeButtons, true, false};
    default:
        // Null pictures and an empty button span mean that the kind has no toolbar here.
        return {};
    }
}

// A screen of 1920 by 1080 gives a default size of 785 by 880.
CFloatingFrame::CFloatingFrame(EFloatingFrameKind kind, CSize screen)
    : m_defaultSize((screen.cx - 350) / 2, screen.cy - 200), m_kind(kind)
{
}

CFloatingFrame::~CFloatingFrame() = default;

const char* CFloatingFrame::GetTitle() const
{
    return Info(m_kind).title;
}

CSize CFloatingFrame::GetMinTrackSize() const
{
    return Info(m_kind).minTrack;
}

int CFloatingFrame::GetMaxTrackWidth() const
{
    return Info(m_kind).maxTrackWidth;
}

bool CFloatingFrame::IsCentredWhenNew() const
{
    return Info(m_kind).centred;
}

bool CFloatingFrame::CanClose() const
{
    return Info(m_kind).closable;
}

bool CFloatingFrame::ShowsStatusBar() const
{
    return m_kind != EFloatingFrameKind::Palette && m_kind != EFloatingFrameKind::ObjectsManager;
}

void CFloatingFrame::SetPlacement(CWndPlacement* placement)
{
    m_placement = placement;
    // Kinds without a splitter stay at -1, and a null record puts a splitter frame back to -1.
    if (Info(m_kind).splitter)
        m_splitterSize = placement ? placement->m_splitterSize : -1;
}

void CFloatingFrame::StorePlacement() const
{
    // Without a window there is nothing to read, so the record keeps its last values.
    if (!m_placement || !m_window)
        return;
    const CRect rect = m_window->GetWindowRect();
    m_placement->m_left = rect.left;
    m_placement->m_top = rect.top;
    m_placement->m_right = rect.right;
    m_placement->m_bottom = rect.bottom;
    m_placement->m_state = m_window->IsMaximized() ? 1 : (m_window->IsMinimized() ? 2 : 0);
}

CPaletteFrame::CPaletteFrame(CSize screen) : CFloatingFrame(EFloatingFrameKind::Palette, screen)
{
    // Replaces the size the base constructor worked out from the screen.
    m_defaultSize = CSize(kPaletteWidth, kPaletteHeight);
}
