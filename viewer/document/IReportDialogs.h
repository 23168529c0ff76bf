// IReportDialogs: the modeless report windows the document opens on its results: the
// data-centre table window (CRACs, racks or tiles) and a board's components window. The
// application hands the document the makers, since the windows live above it.
#pragma once

#include <functional>
#include <memory>

class CObjManNode;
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
};
