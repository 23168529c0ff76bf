// The main frame's docking as data: its ten toolbar rows in their fixed order with control ids
// and alignment bits, the places they dock at, and the application looks the frame can take.
#pragma once

#include "platform/window/WinTypes.h"

#include <span>
#include <vector>

/// One row of the toolbar table.
struct TToolBarRow
{
    /// The toolbar's class, which names its pane.
    const char* name;
    /// The caption the pane shows when it floats.
    const char* caption;
    UINT id;
    /// Alignment bits: 0x1000 left, 0x2000 top, 0x8000 bottom.
    DWORD style;
};

/// The ten toolbars in order: main, painting, view, edit, components, parametric,
/// constructors, align, PCB, data centre.
std::span<const TToolBarRow> GetToolBarTable();
/// The index in the table of the painting toolbar (control id 59429); -1 without one.
int FindPaintingToolBar(std::span<const TToolBarRow> table);

inline constexpr UINT kMenuBarId = 59398;
inline constexpr UINT kParametersBarId = 216;
// Control ids of the toolbars the docking names.
inline constexpr UINT kToolBarMainId = 59392;
inline constexpr UINT kToolBarPaintingId = 59429;
inline constexpr UINT kToolBarViewId = 59428;
inline constexpr UINT kToolBarEditId = 59427;
inline constexpr UINT kToolBarComponentsId = 59424;
inline constexpr UINT kToolBarParametricId = 59426;
inline constexpr UINT kToolBarConstructorsId = 59425;
inline constexpr UINT kToolBarAlignId = 59431;
inline constexpr UINT kToolBarPcbId = 59430;
inline constexpr UINT kToolBarDataCentreId = 59432;
/// The alignment bits of the toolbar table.
inline constexpr DWORD kAlignLeft = 0x1000;
inline constexpr DWORD kAlignTop = 0x2000;
inline constexpr DWORD kAlignBottom = 0x8000;

enum class EDockSide
{
    Top,
    Bottom,
    Right,
};

/// Where one pane docks: its side, its row counted from the frame's edge inwards (the menu
/// bar's row is row 0 at the top) and its place in the row from the left.
struct TPaneDock
{
    UINT id;
    EDockSide side;
    int row;
    int position;

    bool operator==(const TPaneDock&) const = default;
};

/// Builds the docking the way the frame lays it out: a pane docked at a side opens a new row
/// there; a pane docked left of another goes just before it in that pane's row.
class CDockLayout
{
public:
    void DockPane(UINT id, EDockSide side);
    /// Nothing when `other` is not docked.
    void DockPaneLeftOf(UINT id, UINT other);
    std::vector<TPaneDock> GetDocking() const;

private:
    struct TRow
    {
        EDockSide side;
        std::vector<UINT> panes;
    };
    std::vector<TRow> m_rows;
};

/// The frame's docking: the menu bar, [main, painting], [view, edit, align] at the top, the
/// parameters bar at the right and [data centre, components, parametric, constructors, PCB]
/// at the bottom. Without `withParametersBar` the right side stays empty.
std::vector<TPaneDock> MakeMainFrameDocking(bool withParametersBar);

/// The visual family a look id chooses.
enum class ELookFamily
{
    Basic,
    OfficeXP,
    WindowsXP,
    Office2003,
    VisualStudio2005,
    VisualStudio2008,
    Office2007,
    Windows7,
};

struct TAppLook
{
    UINT id;
    ELookFamily family;
    /// The colour style of the 2007 family: 0 blue, 1 black, 2 aqua, 3 silver.
    int style;
    /// Docking shows its targets while a pane is dragged.
    bool smartDocking;
};

/// What a look id chooses; an id outside the looks chooses the 2007 family's blue style.
TAppLook DescribeLook(UINT id);
