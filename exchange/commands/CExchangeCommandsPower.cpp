// The exchange commands' power files (File, Export and Import, Power File): the heat powers of
// all the model's objects, or of the selected ones, written to a workbook or a text table the
// user names, and read back from one after the user confirmed the rows matched with objects.
#include "exchange/commands/CExchangeCommands.h"

#include "document/CPowerObjCollector.h"
#include "document/CSorvikDoc.h"
#include "document/IDocDialogs.h"
#include "document/PowerFile.h"

#include "model/tree/CGroupObj.h"

#include "foundation/UpdateHints.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CFileDialog.h"

#include <vector>

namespace
{
constexpr UINT kPowerFilterId = 1969;
constexpr UINT kNoPowerObjectsId = 1971;
constexpr const char* kPowerFilter = "Power files (*.xlsx)|*.xlsx|All files (*.*)|*.*|";
constexpr const char* kNoPowerObjects = "Objects with power were not found.";

/// The file dialog of the power files: save (under the project's title, asking before it
/// replaces a file) or open, in the project's folder; false on Cancel or without a path.
bool RunPowerFileDialog(bool open, const CString& title, const CString& folder, CWnd* parent,
                        CString& path)
{
    const CString filter = LoadResStringOr(kPowerFilterId, kPowerFilter);
    CFileDialog dialog(open ? TRUE : FALSE, "xlsx", open ? nullptr : title.GetString(),
                       open ? OFN_HIDEREADONLY : OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       filter.GetString(), parent);
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return !path.IsEmpty();
}
} // namespace

void CExchangeCommands::ExportPowerFile(CSorvikDoc& doc, bool selectedOnly)
{
    const std::vector<TPowerObject> objects = CollectPowerObjects(doc.GetModelRoot(), selectedOnly);
    if (objects.empty())
    {
        doc.ShowInformation(LoadResStringOr(kNoPowerObjectsId, kNoPowerObjects));
        return;
    }
    CString path;
    if (!RunPowerFileDialog(false, doc.GetTitle(), doc.GetFolder(), doc.GetDialogParent(), path))
        return;
    CString message;
    if (!WritePowerFile(path, objects, message))
        doc.ShowError(message);
}

// ---- Power-file import ------------------------------------------------------------------------

void CExchangeCommands::ImportPowerFile(CSorvikDoc& doc)
{
    CString path;
    if (!RunPowerFileDialog(true, doc.GetTitle(), doc.GetFolder(), doc.GetDialogParent(), path))
        return;
    std::vector<TPowerEntry> rows;
    const TPowerReadResult read = ReadPowerFile(path, rows);
    if (!read.ok)
    {
        doc.ShowError(read.cause.IsEmpty() ? read.message : read.message + "\n" + read.cause);
        return;
    }
    if (read.firstSkippedLine > 0)
    {
        // A damaged line may hide a row the user counts on: nothing is set from such a file.
        doc.ShowError(FormatString("Line %d of the file '%s' holds no name followed by a number.",
                                   read.firstSkippedLine, path.GetString()));
        return;
    }
    if (rows.empty())
    {
        doc.ShowError(
            FormatString("The file '%s' holds no object names with powers.", path.GetString()));
        return;
    }
    if (TRegistry<IDocDialogs>::Get().RunImportedData(doc, rows, doc.GetDialogParent()) != IDOK)
        return;
    doc.BeginUndoableEdit(0);
    doc.BeginUpdateBatch();
    const int applied = ApplyPowerEntries(rows);
    if (applied > 0)
    {
        doc.SetModifiedFlag(TRUE);
        doc.NotifyUpdate(nullptr, kHintPropertiesApplied, nullptr);
    }
    doc.EndUpdateBatch(true);
    doc.EndUndoableEdit(applied > 0 ? 1 : 0);
}
