// CSorvikDoc: the power-file export of File, Export, Power File: the heat powers of all the
// model's objects, or of the selected ones, written to a workbook or a text table the user
// names. The import waits for its confirmation dialog and stays disabled until then.
#include "document/CSorvikDoc.h"

#include "document/CPowerObjCollector.h"
#include "document/PowerFile.h"

#include "model/tree/CGroupObj.h"

#include "foundation/CommandIds.h"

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
} // namespace

void CSorvikDoc::OnExportPowerFile(UINT id)
{
    ExportPowerFile(id == ID_FILE_EXPORT_PWL_SELECTED);
}

void CSorvikDoc::ExportPowerFile(bool selectedOnly)
{
    const std::vector<TPowerObject> objects = CollectPowerObjects(GetModelRoot(), selectedOnly);
    if (objects.empty())
    {
        ShowInformation(LoadResStringOr(kNoPowerObjectsId, kNoPowerObjects));
        return;
    }
    CString path;
    if (!ChoosePowerFilePath(path))
        return;
    CString message;
    if (!WritePowerFile(path, objects, message))
        ShowError(message);
}

bool CSorvikDoc::ChoosePowerFilePath(CString& path)
{
    const CString filter = LoadResStringOr(kPowerFilterId, kPowerFilter);
    CFileDialog dialog(FALSE, "xlsx", m_strTitle.GetString(),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.GetString(),
                       GetDialogParent());
    dialog.m_ofn.lpstrInitialDir = m_strFolder;
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return !path.IsEmpty();
}

void CSorvikDoc::ShowInformation(const CString& text)
{
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}
