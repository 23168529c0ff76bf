// The exchange commands' imports of package files, drawings, tables and layouts: IC package
// files (.icp) and the shapes of DXF drawings as new groups of components in the project
// objects, the room of an HVAC layout's tables as a new model, and the board and components of
// a PCB layout text file.
#include "exchange/commands/CExchangeCommands.h"

#include "document/CGlobalSettings.h"
#include "document/CSorvikDoc.h"
#include "document/HvacModel.h"
#include "document/IDxfImport.h"
#include "document/IcPackageFile.h"

#include "ui/CFileDialogExtBuf.h"

#include "model/IPcbBoardAccess.h"
#include "model/UniqueName.h"
#include "model/props/CModelProps.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CContainerObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeNameChecker.h"
#include "model/tree/CPackageObj.h"

#include "foundation/CTransform.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CWaitCursor.h"
#include "platform/window/CWinApp.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr unsigned int kIcpBadFormatId = 1937;
constexpr const char* kIcpBadFormat = "Incorrect format of the file.";
constexpr const char* kIcpFilter = "All ICP Files (*.icp)|*.icp||";
constexpr unsigned int kEraseModelId = 650;
constexpr const char* kEraseModel =
    "The current model will be erased. \nAre you sure you want to continue?";
constexpr const char* kHvacSkipped = "These rows of the HVAC tables were not imported:\n";
constexpr unsigned int kDxfTitleId = 372;
constexpr unsigned int kDxfFilterId = 554;
constexpr unsigned int kDxfUnsupportedId = 470;
constexpr const char* kDxfUnsupported = "Unsupported DXF file format";
/// Density of air at 20 degrees Celsius and sea level, kg/m3, when the project gives none.
constexpr double kDefaultAirDensity = 1.2;
constexpr unsigned int kPcbLayoutTitleId = 376;
constexpr unsigned int kPcbLayoutFilterId = 556;
constexpr unsigned int kPcbLayoutInvalidId = 526;
constexpr const char* kPcbLayoutInvalid = "Invalid PCB layout file";

/// The group name of an imported file: its name without the folder and the last four
/// characters (the extension).
CString NameWithoutExtension(const CString& path)
{
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    const CString name = slash >= 0 ? path.Mid(slash + 1) : path;
    return name.Left(std::max(0, name.GetLength() - 4));
}

/// The file name of a path, extension included.
CString FileNameOf(const CString& path)
{
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

/// The axis along which a shape's box has no extent, tested z, y, x in that order; -1 for a
/// solid shape.
int FlatAxisOf(const TDxfShape& shape)
{
    for (const int k : {2, 1, 0})
        if (shape.max[k] - shape.min[k] <= 0.0)
            return k;
    return -1;
}

/// Places a component on a shape's box: at its lowest corner, a planar one turned so that its
/// face lies in the box's plane, its size the box's along its own axes.
void PlaceOnShape(CCompObj& component, const TDxfShape& shape, int flatAxis)
{
    CTransform place;
    place.SetTranslation(TPoint3D{shape.min[0], shape.min[1], shape.min[2]});
    if (flatAxis == 0)
    {
        place.RotateQuarterTurns(1, 1);
        place.RotateQuarterTurns(2, 1);
    }
    else if (flatAxis == 1)
    {
        place.RotateQuarterTurns(0, 3);
        place.RotateQuarterTurns(2, 3);
    }
    TPoint3D size;
    for (int k = 0; k < 3; ++k)
    {
        const int axis = place.GetLocalAxis(k);
        size[k] = shape.max[axis] - shape.min[axis];
    }
    if (flatAxis >= 0)
        size.z = 0.0;
    component.SetTransform(place);
    component.SetSize(size);
}

/// A new component of a copy of `props`, a rectangle or a box.
ObjRefHolder<CCompObj> MakeTypedComponent(const CModelProps* props, bool planar)
{
    if (!props)
        return {};
    const ObjRefHolder<CModelProps> copy(props->Clone());
    return copy ? CreateComponentWithProps(copy.Get(), planar ? GEOM_RECT : GEOM_BOX, false)
                : ObjRefHolder<CCompObj>();
}
} // namespace

void CExchangeCommands::ImportIcPackage(CSorvikDoc& doc)
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kIcpFilter,
                       nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    if (!path.IsEmpty())
        (void)ImportIcPackageFile(doc, path);
}

bool CExchangeCommands::ImportIcPackageFile(CSorvikDoc& doc, const char* path)
{
    if (!doc.GetComponentsRoot())
        return false;
    const CNodeNameChecker checker(doc.GetComponentsRoot(), nullptr);
    CString name;
    (void)MakeUniqueName(checker, NameWithoutExtension(path), name, "-%d", 0);
    const ObjRefHolder<CGroupObj> group = ReadIcPackageFile(path, name);
    if (!group)
    {
        doc.ShowError(LoadResStringOr(kIcpBadFormatId, kIcpBadFormat));
        return false;
    }
    doc.InsertNode(group.Get(), true);
    doc.SetModifiedFlag(TRUE);
    return true;
}

void CExchangeCommands::ImportDxf(CSorvikDoc& doc)
{
    CString path;
    if (!PromptFileName(TRUE, kDxfTitleId, kDxfFilterId, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                        "dxf", nullptr, path) ||
        path.IsEmpty())
        return;
    (void)ImportDxfFile(doc, path);
}

bool CExchangeCommands::ImportDxfFile(CSorvikDoc& doc, const char* path)
{
    if (!doc.GetComponentsRoot())
        return false;
    IDxfImport& dxf = TRegistry<IDxfImport>::Get();
    int method = 0;
    if (!dxf.AskDxfImportMethod(doc.GetDialogParent(), method))
        return false;
    std::vector<TDxfShape> shapes;
    {
        const CWaitCursor wait;
        if (!dxf.ReadDxfShapes(path, method, shapes))
        {
            doc.ShowError(LoadResStringOr(kDxfUnsupportedId, kDxfUnsupported));
            return false;
        }
    }
    const std::unique_ptr<IDxfComponentTypes> types =
        dxf.CreateDxfComponentTypes(&doc, AfxGetMainWnd());
    if (!types)
        return false;
    const ObjRefHolder<CGroupObj> group(new CGroupObj);
    group->SetName(FileNameOf(path));
    int number = 0;
    for (const TDxfShape& shape : shapes)
    {
        if (shape.IsEmpty())
            continue;
        CString name = shape.name;
        if (method == 2)
            name.Format("%s%d", shape.name.GetString(), ++number);
        name.Trim();
        const int flatAxis = FlatAxisOf(shape);
        const int kind = flatAxis >= 0 ? kDxfPlanarShape : kDxfSolidShape;
        const ObjRefHolder<CCompObj> component =
            MakeTypedComponent(types->GetChosenProps(kind), flatAxis >= 0);
        if (!component)
            continue;
        component->SetName(name);
        PlaceOnShape(*component, shape, flatAxis);
        if (!types->IsAssumedForAll())
        {
            types->AskComponentType(kind, component.Get());
            if (const CModelProps* chosen = types->GetChosenProps(kind))
            {
                const ObjRefHolder<CModelProps> copy(chosen->Clone());
                if (copy)
                {
                    component->SetProps(copy.Get());
                    // The kind decides what a size means to it (a minimum size, say).
                    PlaceOnShape(*component, shape, flatAxis);
                }
            }
        }
        group->AddChild(component.Get());
    }
    doc.InsertNode(group.Get(), true);
    doc.SetModifiedFlag(TRUE);
    return true;
}

void CExchangeCommands::ImportHvac(CSorvikDoc& doc)
{
    HvacTables tables;
    if (!TRegistry<IHvacImportDialog>::Get().RunHvacImportDialog(doc.GetDialogParent(), tables))
        return;
    if (AfxMessageBox(LoadResStringOr(kEraseModelId, kEraseModel), MB_YESNO | MB_ICONQUESTION) !=
        IDYES)
        return;
    ImportHvacTables(doc, tables);
}

void CExchangeCommands::ImportHvacTables(CSorvikDoc& doc, const HvacTables& tables)
{
    const CWaitCursor wait;
    double tolerance = 1e-6;
    (void)doc.GetMinObjectSize(tolerance);
    double density = kDefaultAirDensity;
    const CGlobalSettings* settings = doc.GetGlobalSettingsObject();
    if (settings && settings->GetFluidDensity() > 0.0)
        density = settings->GetFluidDensity();
    HvacSkipped skipped;
    const ObjRefHolder<CPackageObj> package = BuildHvacModel(tables, tolerance, density, &skipped);
    // One undo step brings the old model back; the new room is a change to be saved.
    doc.BeginUndoableEdit(0);
    doc.ReplaceModel(package.Get());
    doc.EndUndoableEdit(1);
    doc.SetModifiedFlag(TRUE);
    if (!skipped.lines.empty())
    {
        std::string text = kHvacSkipped;
        for (const std::string& line : skipped.lines)
            text += line + "\n";
        doc.ShowMessage(CString(text.c_str()));
    }
}

void CExchangeCommands::ImportPcbLayout(CSorvikDoc& doc)
{
    CString path;
    if (!PromptFileName(TRUE, kPcbLayoutTitleId, kPcbLayoutFilterId,
                        OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, ".pcbl", nullptr, path) ||
        path.IsEmpty())
        return;
    (void)ImportPcbLayoutFile(doc, path);
}

bool CExchangeCommands::ImportPcbLayoutFile(CSorvikDoc& doc, const char* path)
{
    unsigned int messageId = kPcbLayoutInvalidId;
    const ObjRefHolder<CGroupObj> group =
        TRegistry<IPcbBoardAccess>::Get().ImportPcbLayout(path, doc.GetUnitsTable(), messageId);
    if (!group)
    {
        doc.ShowError(
            LoadResStringOr(messageId ? messageId : kPcbLayoutInvalidId, kPcbLayoutInvalid));
        return false;
    }
    doc.InsertNode(group.Get(), true);
    doc.SetModifiedFlag(TRUE);
    return true;
}
