// IReportDialogs: the modeless report windows the document opens on its results: the
// data-centre table window (CRACs, racks or tiles) and a board's components window. The
// application hands the document the makers, since the windows live above it.
#pragma once

#include "platform/paint/GdiTypes.h"

#include <functional>
#include <memory>

class CObjManNode;
class CObjManTable;
class CWnd;
class ITableData;

/// An open data-centre table window as the document drives it.
class IDataCenterDialog
{
public:
    virtual ~IDataCenterDialog() = default;
    /// Shows the table of a new time step in place of the old one.
    virtual void SetTable(std::shared_ptr<const ITableData> table) = 0;
    /// Closes the window (which then deletes itself).
    virtual void Close() = 0;
};

/// An open board components window as the document drives it.
class IPcbComponentsDialog
{
public:
    virtual ~IPcbComponentsDialog() = default;
    virtual void Close() = 0;
};

/// Makes and shows the modeless windows; each returns null when the window could not be made.
struct TReportDialogFactories
{
    std::function<IDataCenterDialog*(std::shared_ptr<const ITableData> table)> dataCenter;
    /// `board` null: the first board.
    std::function<IPcbComponentsDialog*(CObjManNode* board, CWnd* parent)> pcb;
    /// Runs "Create Results Table" on the table; true when the user pressed OK.
    std::function<bool(CObjManTable& table)> editTable;
    /// Runs "Project Report"; true when the user chose a file (the settings are stored).
    std::function<bool()> projectReport;
    /// Runs "Find Object".
    std::function<void()> findObject;
    /// Shows the objects-manager window (made when there is none).
    std::function<void()> showObjectsManager;
    /// Writes the picture of the 3-D view (0) or the section view (1) at `size` pixels to
    /// `path`; false when there is no such view or the picture could not be written.
    std::function<bool(int view, const char* path, CSize size)> saveImage;
};
