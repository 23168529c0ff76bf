// The document's imports of package files, drawings and tables: IC package files (.icp) and
// the shapes of DXF drawings as new groups of components in the project objects, and the room
// of an HVAC layout's tables as a new model.
#include "document/CSorvikDoc.h"

#include "document/CGlobalSettings.h"
#include "document/HvacModel.h"
#include "document/IDxfImport.h"
#include "document/IcPackageFile.h"

#include "ui/CFileDialogExtBuf.h"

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
constexpr const char* kHvacSkipped =
    "These rows of the HVAC tables were not imported:\n";
constexpr unsigned int kDxfTitleId = 372;
constexpr unsigned int kDxfFilterId = 554;
constexpr unsigned int kDxfUnsupportedId = 470;
constexpr const char* kDxfUnsupported = "Unsupported DXF file format";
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

void CSorvikDoc::OnImportDxf(UINT /*id*/)
{
    CString path;
    if (!PromptFileName(TRUE, kDxfTitleId, kDxfFilterId, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                        "dxf", nullptr, path) ||
        path.IsEmpty())
        return;
    (void)ImportDxfFile(path);
}

bool CSorvikDoc::ImportDxfFile(const char* path)
{
    if (!m_pComponentsRoot)
        return false;
    IDxfImport& dxf = TRegistry<IDxfImport>::Get();
    int method = 0;
    if (!dxf.AskDxfImportMethod(GetDialogParent(), method))
        return false;
    std::vector<TDxfShape> shapes;
    {
        const CWaitCursor wait;
        if (!dxf.ReadDxfShapes(path, method, shapes))
        {
            ShowError(LoadResStringOr(kDxfUnsupportedId, kDxfUnsupported));
            return false;
        }
    }
    const std::unique_ptr<IDxfComponentTypes> types = dxf.CreateDxfComponentTypes(this,
                                                                                  AfxGetMainWnd());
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
