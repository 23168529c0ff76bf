// CAppDialogs: the dialogs the application's own commands open, as a table from the dialog to
// the function that runs it. A dialog the table has no row for does not exist in this program:
// its command stays disabled.
#pragma once

#include "app/IAppDialogs.h"

#include <span>

class CAppDialogs : public IAppDialogs
{
public:
    /// One dialog of the table: runs it modally on the document (may be null) and returns how
    /// it ended.
    struct TRow
    {
        EAppDialog dialog;
        int (*run)(CSorvikDoc* document, CWnd* parent);
    };

    /// The rows of the program's dialogs.
    static std::span<const TRow> GetRows();

    bool HasDialog(EAppDialog dialog) const override;
    int RunModal(EAppDialog dialog, CSorvikDoc* document, CWnd* parent) override;
    /// The optimiser sheet, modeless: the application forgets it when it closes, and its
    /// placement lives in the application's window layout.
    CWnd* OpenOptCenter(CSorvikDoc& document, CWnd* parent) override;

private:
    static const TRow* Find(EAppDialog dialog);
};
