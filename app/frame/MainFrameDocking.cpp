// The toolbar table, the frame's docking and the looks.
#include "app/frame/MainFrameDocking.h"

#include "foundation/CommandIds.h"

#include <algorithm>
#include <array>

namespace
{
// Keeps the toolbar table, works out where each pane docks and describes the application looks.
// MakeMainFrameDocking replays a fixed series of docking calls on a CDockLayout, which gathers
// panes into rows, and GetDocking then flattens those rows into numbered places. The order of the
// calls matters, because a pane can go left of another only once that other is docked.
// DescribeLook stands apart and depends on the look id alone.
constexpr std::array<TToolBarRow, 10> kToolBars = {{
    {"CToolBarMain", "Main", kToolBarMainId, 0xB000},
    {"CToolBarPainting", "Painting", kToolBarPaintingId, 0xA000},
    {"CToolBarView", "View", kToolBarViewId, 0xB000},
    {"CToolBarEdit", "Edit", kToolBarEditId, 0xB000},
    {"CToolBarComponents", "Components", kToolBarComponentsId, 0xA000},
    {"CToolBarParametric", "Parametric Objects", kToolBarParametricId, 0xB000},
    {"CToolBarConstructors", "Object Constructors", kToolBarConstructorsId, 0xB000},
    {"CToolBarAlign", "Align", kToolBarAlignId, 0xA000},
    {"CToolBarPcb", "PCB", kToolBarPcbId, 0xB000},
    {"CToolBarDC", "Data Center", kToolBarDataCentreId, 0xB000},
}};
} // namespace

// The span views the static table rather than a copy, so it stays valid for the whole run.
std::span<const TToolBarRow> GetToolBarTable()
{
    return kToolBars;
}

int FindPaintingToolBar(std::span<const TToolBarRow> table)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].id == kToolBarPaintingId)
            return static_cast<int>(i);
    return -1;
}

void CDockLayout::DockPane(UINT id, EDockSide side)
{
    m_rows.push_back({side, {id}});
}

// The new pane takes the other's place and pushes it, and those after it, one to the right. The id
// is not looked up first, so each pane has to be docked once.
void CDockLayout::DockPaneLeftOf(UINT id, UINT other)
{
    for (TRow& row : m_rows)
    {
        const auto it = std::find(row.panes.begin(), row.panes.end(), other);
        if (it != row.panes.end())
        {
            // The insertion invalidates the iterator and may move the row's storage, so the search
            // ends here.
            row.panes.insert(it, id);
            return;
        }
    }
}

std::vector<TPaneDock> CDockLayout::GetDocking() const
{
    std::vector<TPaneDock> docking;
    std::array<int, 3> rowsOfSide{};
    for (const TRow& row : m_rows)
    {
        // Rows count separately for each side, in the order they were opened: sides Top, Top,
        // Bottom, Top get rows 0, 1, 0, 2. The counter array needs one slot for each EDockSide
        // value.
        const int rowIndex = rowsOfSide[static_cast<std::size_t>(row.side)]++;
        for (std::size_t i = 0; i < row.panes.size(); ++i)
            docking.push_back({row.panes[i], row.side, rowIndex, static_cast<int>(i)});
    }
    return docking;
}

std::vector<TPaneDock> MakeMainFrameDocking(bool withParametersBar)
{
    CDockLayout layout;
    layout.DockPane(kMenuBarId, EDockSide::Top);
    layout.DockPane(kToolBarPaintingId, EDockSide::Top);
    layout.DockPaneLeftOf(kToolBarMainId, kToolBarPaintingId);
    layout.DockPane(kToolBarAlignId, EDockSide::Top);
    // Align has just opened this row; edit goes before it and view before edit, giving view 0,
    // edit 1, align 2.
    layout.DockPaneLeftOf(kToolBarEditId, kToolBarAlignId);
    layout.DockPaneLeftOf(kToolBarViewId, kToolBarEditId);
    // The bottom row grows from its right end: PCB starts at position 0 and is pushed to 4 by the
    // four panes put in front.
    layout.DockPane(kToolBarPcbId, EDockSide::Bottom);
    layout.DockPaneLeftOf(kToolBarConstructorsId, kToolBarPcbId);
    layout.DockPaneLeftOf(kToolBarParametricId, kToolBarConstructorsId);
    layout.DockPaneLeftOf(kToolBarComponentsId, kToolBarParametricId);
    layout.DockPaneLeftOf(kToolBarDataCentreId, kToolBarComponentsId);
    if (withParametersBar)
        layout.DockPane(kParametersBarId, EDockSide::Right);
    return layout.GetDocking();
}

TAppLook DescribeLook(UINT id)
{
    // These defaults are the answer for an id without a case; the id itself is still returned as
    // passed.
    TAppLook look{id, ELookFamily::Office2007, 0, true};
    switch (id)
    {
    case ID_VIEW_APPLOOK_WIN_2000:
        look.family = ELookFamily::Basic;
        break;
    case ID_VIEW_APPLOOK_OFF_XP:
        look.family = ELookFamily::OfficeXP;
        break;
    case ID_VIEW_APPLOOK_WIN_XP:
        look.family = ELookFamily::WindowsXP;
        break;
    case ID_VIEW_APPLOOK_OFF_2003:
        look.family = ELookFamily::Office2003;
        break;
    case ID_VIEW_APPLOOK_VS_2005:
        look.family = ELookFamily::VisualStudio2005;
        break;
    case ID_VIEW_APPLOOK_VS_2008:
        look.family = ELookFamily::VisualStudio2008;
        break;
    case ID_VIEW_APPLOOK_OFF_2007_BLUE:
        look.style = 0;
        break;
    case ID_VIEW_APPLOOK_OFF_2007_BLACK:
        look.style = 1;
        break;
    case ID_VIEW_APPLOOK_OFF_2007_SILVER:
        look.style = 3;
        break;
    case ID_VIEW_APPLOOK_OFF_2007_AQUA:
        look.style = 2;
        break;
    case ID_VIEW_APPLOOK_WINDOWS_7:
        look.family = ELookFamily::Windows7;
        break;
    default:
        break;
    }
    // The looks below 33056 keep the plain docking; 33056 up and any other id dock smartly.
    look.smartDocking = !(id >= ID_VIEW_APPLOOK_WIN_2000 && id <= ID_VIEW_APPLOOK_WIN_XP);
    return look;
}
