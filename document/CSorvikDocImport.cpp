// The document's imports of package files and tables: IC package files (.icp) as new groups
// of components in the project objects, and the room of an HVAC layout's tables as a new model.
#include "document/CSorvikDoc.h"

#include "document/CGlobalSettings.h"
#include "document/HvacModel.h"
#include "document/IcPackageFile.h"

#include "model/UniqueName.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeNameChecker.h"
#include "model/tree/CPackageObj.h"

#include "platform/CStringTable.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CWaitCursor.h"

#include <algorithm>
#include <string>

namespace
{
constexpr unsigned int kIcpBadFormatId = 1937;
constexpr const char* kIcpBadFormat = "Incorrect format of the file.";
constexpr const char* kIcpFilter = "All ICP Files (*.icp)|*.icp||";
constexpr unsigned int kEraseModelId = 650;
constexpr const char* kEraseModel =
    "The current model will be erased. \nAre you sure you want to continue?";
constexpr const char* kHvacSkipped =
    "These rows of the HVAC tables were not imported:\n";
/// Density of air at 20 degrees Celsius and sea level, kg/m3, when the project gives none.
constexpr double kDefaultAirDensity = 1.2;

/// The group name of an imported file: its name without the folder and the last four
/// characters (the extension).
CString NameWithoutExtension(const CString& path)
{
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    const CString name = slash >= 0 ? path.Mid(slash + 1) : path;
    return name.Left(std::max(0, name.GetLength() - 4));
}
} // namespace

void CSorvikDoc::OnImportIcPackage(UINT /*id*/)
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kIcpFilter,
                       nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    if (!path.IsEmpty())
        (void)ImportIcPackageFile(path);
}

bool CSorvikDoc::ImportIcPackageFile(const char* path)
{
    if (!m_pComponentsRoot)
        return false;
    const CNodeNameChecker checker(m_pComponentsRoot.Get(), nullptr);
    CString name;
    (void)MakeUniqueName(checker, NameWithoutExtension(path), name, "-%d", 0);
    const ObjRefHolder<CGroupObj> group = ReadIcPackageFile(path, name);
    if (!group)
    {
        ShowError(LoadResStringOr(kIcpBadFormatId, kIcpBadFormat));
        return false;
    }
    InsertNode(group.Get(), true);
    SetModifiedFlag(TRUE);
    return true;
}

void CSorvikDoc::OnImportHvac(UINT /*id*/)
{
    HvacTables tables;
    if (!TRegistry<IHvacImportDialog>::Get().RunHvacImportDialog(GetDialogParent(), tables))
        return;
    if (AfxMessageBox(LoadResStringOr(kEraseModelId, kEraseModel), MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    ImportHvacTables(tables);
}

void CSorvikDoc::ImportHvacTables(const HvacTables& tables)
{
    const CWaitCursor wait;
    double tolerance = 1e-6;
    (void)GetMinObjectSize(tolerance);
    double density = kDefaultAirDensity;
    if (m_pGlobalSettings && m_pGlobalSettings->GetFluidDensity() > 0.0)
        density = m_pGlobalSettings->GetFluidDensity();
    HvacSkipped skipped;
    const ObjRefHolder<CPackageObj> package = BuildHvacModel(tables, tolerance, density, &skipped);
    // One undo step brings the old model back; the new room is a change to be saved.
    BeginUndoableEdit(0);
    ReplaceModel(package.Get());
    EndUndoableEdit(1);
    SetModifiedFlag(TRUE);
    if (!skipped.lines.empty())
    {
        std::string text = kHvacSkipped;
        for (const std::string& line : skipped.lines)
            text += line + "\n";
        ShowMessage(CString(text.c_str()));
    }
}
