// The windows open on a project document: opening, activating, forgetting and closing them.
#include "document/CDocWindows.h"

#include "document/CRefPoints.h"
#include "document/CSorvikDoc.h"
#include "document/IModelCheckWindow.h"

#include "model/tree/CGroupObj.h"

#include "foundation/UpdateHints.h"

#include "platform/window/CDialog.h"
#include "platform/window/CPropertySheet.h"

#include <utility>

namespace
{
void DestroyDocWindow(CWnd* window)
{
    // A null pointer or a window without a handle is skipped, so callers can pass a slot's content
    // unchecked.
    if (window && window->GetSafeHwnd())
        window->DestroyWindow();
}
} // namespace

CDocWindows::CDocWindows(CSorvikDoc& document) : m_document(document)
{
}

CDocWindows::~CDocWindows() = default;

void CDocWindows::OpenTool(EEditTool tool)
{
    // The slot is taken by reference, so the assignment below stores the new dialog in m_tools.
    // Each tool has at most one window; asking again activates it.
    CDialog*& slot = m_tools[Slot(tool)];
    if (slot)
    {
        (void)slot->SetActiveWindow();
        return;
    }
    slot = TRegistry<IEditToolDialogs>::Get().OpenToolWindow(tool, m_document,
                                                             m_document.GetDialogParent());
    if (tool != EEditTool::groupToResistor)
        return;
    if (slot)
        m_document.SetObjectEditOpen(true);
    else
        // The converter refused the group (and said why) or could not be made.
        CloseTool(tool);
}

void CDocWindows::CloseTool(EEditTool tool)
{
    // The slot is emptied before the window is destroyed, so a ForgetTool call for this dialog
    // during destruction finds nothing to clear.
    CDialog* const dialog = std::exchange(m_tools[Slot(tool)], nullptr);
    if (tool == EEditTool::groupToResistor)
    {
        // This branch also runs without a dialog, as after a refused open, so that the object edit
        // is always marked closed.
        DestroyDocWindow(dialog);
        m_document.SetObjectEditOpen(false);
        return;
    }
    if (!dialog)
        return;
    DestroyDocWindow(dialog);
    if (tool != EEditTool::measure)
        return;
    // The measurement is reset before the update, so views that redraw on the hint find it already
    // cleared.
    if (CRefPoints* points = m_document.GetRefPoints())
        points->ResetMeasure();
    m_document.OnUpdate(nullptr, kHintViewMode, nullptr);
}

void CDocWindows::ForgetTool(const CDialog* dialog)
{
    if (!dialog)
        return;
    for (EEditTool tool : {EEditTool::placement, EEditTool::refPoint, EEditTool::measure,
                           EEditTool::groupToResistor})
    {
        if (m_tools[Slot(tool)] != dialog)
            continue;
        // Only the pointer is dropped; the window itself is not destroyed here.
        m_tools[Slot(tool)] = nullptr;
        if (tool == EEditTool::groupToResistor)
            m_document.SetObjectEditOpen(false);
    }
}

void CDocWindows::CloseTools()
{
    CloseTool(EEditTool::placement);
    CloseTool(EEditTool::refPoint);
    CloseTool(EEditTool::measure);
    // Closing this tool clears the object-edit mark even when its slot is empty. Without the test,
    // an object edit begun elsewhere would be marked closed too.
    if (GetTool(EEditTool::groupToResistor))
        CloseTool(EEditTool::groupToResistor);
}

void CDocWindows::MeasurePickFace(CNodeObj* node, int face)
{
    // With no measure window the cast of a null pointer gives null, and the pick is ignored.
    if (auto* picks = dynamic_cast<IMeasurePicks*>(GetTool(EEditTool::measure)))
        picks->PickVertex(node, face);
}

void CDocWindows::MeasurePickPoint(CNodeObj* node, int index, const TPoint3D& point)
{
    if (auto* picks = dynamic_cast<IMeasurePicks*>(GetTool(EEditTool::measure)))
        picks->PickPoint(node, index, point);
}

void CDocWindows::OpenModelCheck()
{
    (void)m_document.UpdateEmissivities();
    TRegistry<IModelCheckWindow>::Get().Open(m_document);
}

void CDocWindows::RefreshModelCheck()
{
    TRegistry<IModelCheckWindow>::Get().Refresh(m_document);
}

void CDocWindows::ShowMatesCheck(const CString& path)
{
    // The window is opened before the page is asked for, which also updates the emissivities.
    OpenModelCheck();
    TRegistry<IModelCheckWindow>::Get().ShowCategoryPage(m_document, 3, path);
}

void CDocWindows::CloseGlobalSettings()
{
    // The sheet tells the document on its way out (OnGlobalSettingsClosed).
    DestroyDocWindow(m_globalSettings);
    // Clearing the pointer makes a second close do nothing.
    m_globalSettings = nullptr;
}

void CDocWindows::CloseAll()
{
    if (m_modelCheck)
        (void)m_modelCheck->DestroyWindow();
    CloseTools();
    CloseGlobalSettings();
}
