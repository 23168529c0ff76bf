// CSorvikDoc: File, Export, STL File: the model's components written as triangles in an STL
// file (or one file per component) with the unit, format and grouping the save dialog asks for;
// File, Export, STEP File: the model handed to the STEP converter with the unit asked for.
#include "document/CSorvikDoc.h"

#include "document/CDocProperties.h"
#include "document/CExportStlFileDialog.h"
#include "document/DocumentParts.h"
#include "document/IModelExport.h"
#include "document/IDocumentHost.h"
#include "document/IStepConverter.h"

#include "model/tree/CGroupObj.h"

#include "foundation/CommandIds.h"
#include "foundation/ObjRefHolder.h"

#include "platform/CStringTable.h"
#include "platform/window/CFolderPickerDialog.h"
#include "platform/IUiService.h"

#include <filesystem>

namespace
{
// Each id is paired with a built-in English text, and both are handed to LoadResStringOr at the
// point of use.
constexpr UINT kStlTitleId = 1400;
constexpr UINT kStlFilterId = 972;
constexpr UINT kNotWrittenId = 1901;
constexpr const char* kStlTitle = "Export Model in STL Format";
constexpr const char* kStlFilter = "STL Format Files (*.stl)|*.stl|All files (*.*)|*.*|";
// Shared by the STL and IDF exports. FormatString gets exactly one string for it, the list of
// failed files, so a translated text must keep its single %s.
constexpr const char* kNotWritten = "These files could not be written:\n%s";
constexpr UINT kStepTitleId = 1517;
constexpr UINT kStepFilterId = 1507;
constexpr const char* kStepTitle = "Export Model in STEP Format";
constexpr const char* kStepFilter =
    "STEP Format Files (*.step, *.stp)|*.step;*stp|All files (*.*)|*.*|";
constexpr const char* kStepProjectExtension = ".hcc";
constexpr UINT kIdfFolderTitleId = 1520;
constexpr UINT kIdfRenamedId = 1540;
constexpr const char* kIdfFolderTitle =
    "Please select a directory where IDF board and components files will be placed.";
constexpr const char* kIdfRenamed =
    "Some PCB objects share a name; they were written under these file names:\n%s";

/// The project's path without its extension; only the file name's own extension goes, a dot
/// in a folder name stays.
CString ExportFileNameFor(const CString& projectPath)
{
    // For example, "jobs.v2/fan.a.hcc" becomes "jobs.v2/fan.a". The empty path of a project not
    // yet saved stays empty, so the dialog then opens with no suggested name.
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
    // The dialog structure holds only a pointer to the text, so the title string has to outlive
    // DoModal.
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return;
    // Fetched only once the dialog is accepted, so a cancelled export never asks for the model
    // data. Without data the command ends with no message from here.
    IPreprocModelData* model = GetPreprocModelData();
    if (!model)
        return;
    CString failed;
    // Format index 0 is passed as true and any other choice as false. The length unit is an index
    // into the same units table the dialog was built with, so both must come from GetUnitsTable().
    if (!TRegistry<IModelExport>::Get().ExportStl(
            *model, dialog.GetPathName(), dialog.m_nFormatIndex == 0, GetUnitsTable(),
            dialog.m_nLengthUnitIndex, dialog.m_bSingleFile != FALSE, failed))
        ShowError(FormatString(LoadResStringOr(kNotWrittenId, kNotWritten).GetString(),
                               failed.GetString()));
}

// Shares one import window with OnImportStep; the last argument tells them apart, true for STL and
// false for STEP. The window's result is dropped, so nothing here depends on whether an import
// took place.
void CSorvikDoc::OnImportStl(UINT)
{
    // The route has counted the import's own id.
    IDocumentHost& host = TRegistry<IDocumentHost>::Get();
    host.CountCommandUse(ID_FILE_EXPORT_STL);
    (void)host.ShowStlImportWnd(*this, true);
}

void CSorvikDoc::OnImportStep(UINT)
{
    IDocumentHost& host = TRegistry<IDocumentHost>::Get();
    host.CountCommandUse(ID_FILE_EXPORT_STEP);
    (void)host.ShowStlImportWnd(*this, false);
}

// The properties object is created before the dialog opens, because the texts below read it
// without a null check. It stays with the document even if the user cancels.
void CSorvikDoc::OnExportStep(UINT)
{
    const CString title = LoadResStringOr(kStepTitleId, kStepTitle);
    const CString filter = LoadResStringOr(kStepFilterId, kStepFilter);
    const CString name = ExportFileNameFor(m_strPathName);
    // The file's header names the author and company of the project's properties.
    if (!m_pProperties)
        m_pProperties = std::make_unique<CDocProperties>(this);
    // TRUE marks the STEP use of the dialog class that OnExportStl opens with FALSE.
    CExportStlFileDialog dialog(GetUnitsTable(), TRUE, "step", name.GetString(),
                                filter.GetString(), GetDialogParent());
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return;
    IPreprocModelData* model = GetPreprocModelData();
    if (!model)
        return;
    TStepExportTexts texts;
    texts.author = m_pProperties->m_strAuthor;
    texts.company = m_pProperties->m_strCompany;
    // A project saved as "work/fan.hcc" gives "fan"; one without a path falls back to the document
    // title. The extension travels separately in projectExtension.
    texts.projectName = m_strPathName.IsEmpty()
                            ? m_strTitle
                            : CString(std::filesystem::path(m_strPathName.str()).stem().string());
    texts.projectExtension = kStepProjectExtension;
    // Unlike the STL and IDF exports, no list of failed files comes back, so this method reports
    // nothing itself.
    TRegistry<IStepConverter>::Get().ExportStep(*model, dialog.GetPathName(), GetUnitsTable(),
                                                dialog.m_nLengthUnitIndex, texts);
}

void CSorvikDoc::OnExportIdf(UINT)
{
    // Opens at the folder of the previous IDF export held by the document.
    CFolderPickerDialog picker(m_idfExportFolder.GetString(), 0, GetDialogParent());
    picker.SetTitle(LoadResStringOr(kIdfFolderTitleId, kIdfFolderTitle));
    if (picker.DoModal() != IDOK)
        return;
    // Stored before the model is fetched, so the choice is remembered even when there is no model
    // data to export.
    m_idfExportFolder = picker.GetFolderPath();
    IPreprocModelData* model = GetPreprocModelData();
    if (!model)
        return;
    CString failed;
    CString renamed;
    if (!TRegistry<IModelExport>::Get().ExportIdf(*model, picker.GetFolderPath(),
                                                  GetUnitsTable(), failed, renamed))
        ShowError(FormatString(LoadResStringOr(kNotWrittenId, kNotWritten).GetString(),
                               failed.GetString()));
    // Tested apart from the export's result: renaming is reported after a successful export too,
    // and a partly failed one can show both messages in turn.
    if (!renamed.IsEmpty())
        ShowMessage(FormatString(LoadResStringOr(kIdfRenamedId, kIdfRenamed).GetString(),
                               renamed.GetString()));
}

void CSorvikDoc::OnImportIdf(UINT)
{
    IDocumentHost& host = TRegistry<IDocumentHost>::Get();
    host.CountCommandUse(ID_FILE_EXPORT_IDF);
    // Keeps the imported group alive until InsertNode has added it to the project objects. A
    // failed run or an empty holder leaves the document unchanged by this method.
    ObjRefHolder<CGroupObj> group;
    if (!host.RunIdfImport(*this, group) || !group)
        return;
    // InsertNode wraps the change in its own undo step and makes the group current, but does not
    // set the modified flag itself, hence the call after it.
    InsertNode(group.Get(), true);
    SetModifiedFlag(TRUE);
}
