// CSorvikDoc: File, Export, STL File: the model's components written as triangles in an STL
// file (or one file per component) with the unit, format and grouping the save dialog asks for.
#include "document/CSorvikDoc.h"

#include "document/CExportStlFileDialog.h"
#include "document/DocumentParts.h"
#include "document/IModelExport.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"

#include <filesystem>

namespace
{
constexpr UINT kStlTitleId = 1400;
constexpr UINT kStlFilterId = 972;
constexpr UINT kNotWrittenId = 1402;
constexpr const char* kStlTitle = "Export Model in STL Format";
constexpr const char* kStlFilter = "STL Format Files (*.stl)|*.stl|All files (*.*)|*.*|";
constexpr const char* kNotWritten = "These files could not be written:\n%s";

/// The project's path without its extension; only the file name's own extension goes, a dot
/// in a folder name stays.
CString ExportFileNameFor(const CString& projectPath)
{
    std::filesystem::path path(projectPath.str());
    return CString(path.replace_extension().string());
}
} // namespace

void CSorvikDoc::OnExportStl(UINT)
{
    const CString title = LoadResStringOr(kStlTitleId, kStlTitle);
    const CString filter = LoadResStringOr(kStlFilterId, kStlFilter);
    const CString name = ExportFileNameFor(m_strPathName);
    CExportStlFileDialog dialog(GetUnitsTable(), FALSE, "stl", name.GetString(),
                                filter.GetString(), GetDialogParent());
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return;
    IPreprocModelData* model = GetPreprocModelData();
    if (!model)
        return;
    CString failed;
    if (!TRegistry<IModelExport>::Get().ExportStl(
            *model, dialog.GetPathName(), dialog.m_nFormatIndex == 0, GetUnitsTable(),
            dialog.m_nLengthUnitIndex, dialog.m_bSingleFile != FALSE, failed))
        ShowError(FormatString(LoadResStringOr(kNotWrittenId, kNotWritten).GetString(),
                               failed.GetString()));
}
