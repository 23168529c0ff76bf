// The model exchange's document commands: the choice by command id, and the STL, STEP and IDF
// exports and imports.
#include "exchange/commands/CExchangeCommands.h"

#include "exchange/commands/CExportStlFileDialog.h"

#include "document/CDocProperties.h"
#include "document/CSorvikDoc.h"
#include "document/IDocumentHost.h"
#include "document/IModelExport.h"
#include "document/IStepConverter.h"

#include "model/tree/CGroupObj.h"

#include "foundation/CommandIds.h"
#include "foundation/ObjRefHolder.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/TRegistry.h"
#include "platform/window/CFolderPickerDialog.h"

#include <filesystem>

namespace
{
// Runs the exchange commands on a document, with Execute choosing the handler by command id. The
// exports here take one path: ask for a file or folder, stop on cancel, fetch the model, stop if
// there is none, then hand it to a service found through TRegistry. The STL and IDF exports show
// the names their writer passes back. The imports leave the dialogs to the document host, and the
// IDF one inserts the resulting group itself. The IDF export folder is the one piece of state kept
// between calls, so it lasts as long as the command object.
constexpr UINT kStlTitleId = 1400;
constexpr UINT kStlFilterId = 972;
constexpr UINT kNotWrittenId = 1901;
constexpr const char* kStlTitle = "Export Model in STL Format";
constexpr const char* kStlFilter = "STL Format Files (*.stl)|*.stl|All files (*.*)|*.*|";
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
    std::filesystem::path path(projectPath.str());
    return CString(path.replace_extension().string());
}
} // namespace

// An id without a case does nothing. Where two ids share a handler, the comparison passed along
// tells it which of them was chosen.
void CExchangeCommands::Execute(CSorvikDoc& doc, UINT id)
{
    switch (id)
    {
    case ID_FILE_EXPORT_STL:
        ExportStl(doc);
        break;
    case ID_FILE_EXPORT_STEP:
        ExportStep(doc);
        break;
    case ID_FILE_EXPORT_IDF:
        ExportIdf(doc);
        break;
    case ID_FILE_IMPORT_IDF:
        ImportIdf(doc);
        break;
    case ID_FILE_IMPORT_STL:
    case ID_FILE_IMPORT_STEP:
        ImportStlOrStep(doc, id == ID_FILE_IMPORT_STL);
        break;
    case ID_FILE_IMPORT_ICP:
        ImportIcPackage(doc);
        break;
    case 32807: // Import DXF, a number without a name in the command list, as the next two
        ImportDxf(doc);
        break;
    case 32809: // Import HVAC
        ImportHvac(doc);
        break;
    case 32811: // Import PCB layout
        ImportPcbLayout(doc);
        break;
    case ID_FILE_EXPORT_PWL:
    case ID_FILE_EXPORT_PWL_SELECTED:
        ExportPowerFile(doc, id == ID_FILE_EXPORT_PWL_SELECTED);
        break;
    case ID_FILE_IMPORT_PWL:
        ImportPowerFile(doc);
        break;
    default:
        break;
    }
}

void CExchangeCommands::ExportStl(CSorvikDoc& doc)
{
    const CString title = LoadResStringOr(kStlTitleId, kStlTitle);
    const CString filter = LoadResStringOr(kStlFilterId, kStlFilter);
    // The proposal keeps the project's folder: "C:/v1.2/fan.hcc" gives "C:/v1.2/fan". An empty
    // project path gives an empty proposal.
    const CString name = ExportFileNameFor(doc.GetPathName());
    CExportStlFileDialog dialog(doc.GetUnitsTable(), FALSE, "stl", name.GetString(),
                                filter.GetString(), doc.GetDialogParent());
    // lpstrTitle is a plain pointer into title, so title has to be a named local that lives until
    // DoModal returns.
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return;
    // The model is fetched only once the dialog is confirmed; without one the command ends with no
    // file written and no message.
    IPreprocModelData* model = doc.GetPreprocModelData();
    if (!model)
        return;
    // Filled by the writer and put in place of the %s in the message, so a replacement for that
    // text must keep exactly one %s.
    CString failed;
    if (!TRegistry<IModelExport>::Get().ExportStl(
            *model, dialog.GetPathName(), dialog.m_nFormatIndex == 0, doc.GetUnitsTable(),
            dialog.m_nLengthUnitIndex, dialog.m_bSingleFile != FALSE, failed))
        doc.ShowError(FormatString(LoadResStringOr(kNotWrittenId, kNotWritten).GetString(),
                                   failed.GetString()));
}

// Serves both import ids; the flag picks the id to count and the mode of the window. What happens
// after the window opens is up to the host.
void CExchangeCommands::ImportStlOrStep(CSorvikDoc& doc, bool stl)
{
    // The route has counted the import's own id (STL); each counts its export's too.
    IDocumentHost& host = TRegistry<IDocumentHost>::Get();
    host.CountCommandUse(stl ? ID_FILE_EXPORT_STL : ID_FILE_EXPORT_STEP);
    (void)host.ShowStlImportWnd(doc, stl);
}

// Goes the way of ExportStl up to the model, then adds the texts that describe the project to the
// converter's input.
void CExchangeCommands::ExportStep(CSorvikDoc& doc)
{
    const CString title = LoadResStringOr(kStepTitleId, kStepTitle);
    const CString filter = LoadResStringOr(kStepFilterId, kStepFilter);
    const CString& path = doc.GetPathName();
    const CString name = ExportFileNameFor(path);
    // The file's header names the author and company of the project's properties.
    const CDocProperties& properties = doc.GetOrMakeDocProperties();
    CExportStlFileDialog dialog(doc.GetUnitsTable(), TRUE, "step", name.GetString(),
                                filter.GetString(), doc.GetDialogParent());
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return;
    IPreprocModelData* model = doc.GetPreprocModelData();
    if (!model)
        return;
    TStepExportTexts texts;
    texts.author = properties.m_strAuthor;
    texts.company = properties.m_strCompany;
    // A project without a path has no file name to use, so its title stands in. Otherwise the
    // folder and the last extension go: "D:/work/fan.v2.hcc" gives "fan.v2".
    texts.projectName = path.IsEmpty() ? doc.GetTitle()
                                       : CString(std::filesystem::path(path.str()).stem().string());
    texts.projectExtension = kStepProjectExtension;
    TRegistry<IStepConverter>::Get().ExportStep(*model, dialog.GetPathName(), doc.GetUnitsTable(),
                                                dialog.m_nLengthUnitIndex, texts);
}

// Not static, unlike the other handlers defined beside it, because it reads and updates the
// remembered folder.
void CExchangeCommands::ExportIdf(CSorvikDoc& doc)
{
    CFolderPickerDialog picker(m_idfExportFolder.GetString(), 0, doc.GetDialogParent());
    picker.SetTitle(LoadResStringOr(kIdfFolderTitleId, kIdfFolderTitle));
    if (picker.DoModal() != IDOK)
        return;
    // Stored before the model is checked and written, so the next picker opens here even when this
    // export fails.
    m_idfExportFolder = picker.GetFolderPath();
    IPreprocModelData* model = doc.GetPreprocModelData();
    if (!model)
        return;
    CString failed;
    CString renamed;
    if (!TRegistry<IModelExport>::Get().ExportIdf(*model, picker.GetFolderPath(),
                                                  doc.GetUnitsTable(), failed, renamed))
        doc.ShowError(FormatString(LoadResStringOr(kNotWrittenId, kNotWritten).GetString(),
                                   failed.GetString()));
    // Independent of the result above: a run that failed for some files can still have renamed
    // others, and then both messages appear, the error first.
    if (!renamed.IsEmpty())
        doc.ShowMessage(FormatString(LoadResStringOr(kIdfRenamedId, kIdfRenamed).GetString(),
                                     renamed.GetString()));
}

// The host runs the wizard and fills group; the document is changed only after that.
void CExchangeCommands::ImportIdf(CSorvikDoc& doc)
{
    IDocumentHost& host = TRegistry<IDocumentHost>::Get();
    host.CountCommandUse(ID_FILE_EXPORT_IDF);
    ObjRefHolder<CGroupObj> group;
    // Both checks are needed: the wizard may not have finished, or may have finished without a
    // group. Either way nothing is inserted and the document is not marked modified.
    if (!host.RunIdfImport(doc, group) || !group)
        return;
    doc.InsertNode(group.Get(), true);
    doc.SetModifiedFlag(TRUE);
}
