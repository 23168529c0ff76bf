// The interaction-mode rows of the project views: seven for the 3-D view (one per mode of
// the document's mode record), four for the 2-D views (select, grid, zoom, pan) and three for
// the import window's preview (pick, zoom, pan/rotate). They are constant tables, ready before
// any view exists. The entries that need a concrete view's picking, camera or editing do
// nothing here (a drag that would move an object is refused, a zoom or pan drag is accepted);
// the concrete views answer ChooseModeRow from rows of their own handlers.
#pragma once

struct TViewModeRow;

/// The 3-D view's row of an interaction mode (0 select .. 6 mate); select for other numbers.
const TViewModeRow& Get3DModeRow(int mode);

/// The 2-D views' row: zoom for mode 1, pan for mode 2, and for the other modes the select
/// row in the package and components modes of the document (0, 1) or the grid row in its
/// grid mode (2).
const TViewModeRow& Get2DModeRow(int mode, int documentMode);

/// The preview's row of its own mode (0 pick, 1 zoom, 2 pan/rotate); pick for other numbers.
const TViewModeRow& GetPreviewModeRow(int mode);
