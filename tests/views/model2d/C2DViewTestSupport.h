// What the 2-D view's tests share: a real document with its preprocessed data and solver grids,
// the headless host, distinct colours, an application side whose rulers and wheel settings the
// test sets, and a view of one side made in a parent dialog and fitted to the model.
#pragma once

#include "views/CDrawContext2D.h"
#include "views/model2d/C2DDrawList.h"
#include "views/model2d/C2DView.h"

#include "views/base/CViewUndoQueue.h"
#include "views/base/IProjViewHost.h"

#include "check/CPreprocModelData.h"
#include "check/CPreprocObj.h"

#include "grid/edit/CGridUi.h"
#include "grid/lines/CSolverGrid.h"

#include "document/CSorvikDoc.h"
#include "document/CViewModeState.h"
#include "document/IManipulatorHost.h"

#include "common/looks/IColorLookupTable.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/UpdateHints.h"

#include "platform/paint/CBitmap.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/grid/GridTreeTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace view2d_test
{
inline constexpr UINT kParentTemplate = 64433;
inline constexpr COLORREF kBackground = RGB(255, 255, 255);
inline constexpr COLORREF kBoxColor = RGB(0, 128, 224);

/// The background white, kind 0 in a blue of its own, every other id a colour of its own.
class CTestColors : public IColorLookupTable
{
public:
    COLORREF GetColor(int id) const override
    {
        if (id == 0)
            return kBackground;
        if (id == GetKindColorId(0))
            return kBoxColor;
        return RGB(id % 200, 40, 60);
    }
};

/// A solid block whose set lets the user size only its own y axis, as a per-axis size rule
/// may.
class CYOnlyProps : public CProps_SBL
{
public:
    bool HasAxisSizeRule() const override { return true; }
    bool IsSizeAxisEditable(int axis) const override { return axis == 1; }
};

/// The application's side as a test sets it.
class CTestViewHost : public IProjViewHost
{
public:
    bool IsShowRulers() const override { return rulers; }
    int GetProfileViewOption() const override { return reverseWheel; }
    bool IsShowSnapGrid() const override { return snapGrid; }
    void ShowStatusPane(const CWnd&, int pane, const CString& text) override
    {
        if (pane >= 0 && pane < 3)
            panes[pane] = text;
    }
    bool rulers = true;
    CString panes[3];
    int reverseWheel = 0;
    bool snapGrid = false;
};

/// Moves land where the pointer puts them: no snapping.
class CFreeManipulatorHost : public IManipulatorHost
{
public:
    bool GetSnapToAnchorLines() const override { return false; }
    bool GetSnapToGrid() const override { return false; }
    bool ConfirmChangeObject() override { return true; }
};

/// A view that keeps the commands it is sent or posted.
class CProbedView : public C2DView
{
public:
    using C2DView::C2DView;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            commands.push_back(static_cast<UINT>(LOWORD(wParam)));
        return C2DView::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> commands;
};

class C2DViewFixture : public CDocCommandTestBase
{
protected:
    static constexpr int kSize = 341;

    void SetUp() override
    {
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": )" + std::to_string(kParentTemplate) + R"(, "controls": []})",
            "view2d-parent"));
        m_host.Install();
        ASSERT_TRUE(m_parent.Create(kParentTemplate));
        m_doc = std::make_unique<CQuietDoc>();
        m_doc->InitNewDocument();
    }
    void TearDown() override
    {
        m_host.SetMouseKeyFlags(0);
        m_view.reset();
        m_doc.reset();
        m_parent.DestroyWindow();
        m_host.Uninstall();
    }
    /// A view of the side in a window of the size, fitted to the model.
    C2DView& MakeView(int kind, int width = kSize, int height = kSize)
    {
        m_view.reset();
        m_view = std::make_unique<CProbedView>(kind);
        EXPECT_TRUE(m_view->CreateView(m_parent, 1000, m_doc.get()));
        m_view->MoveWindow(0, 0, width, height);
        Refresh();
        return *m_view;
    }
    /// The model changed: its preprocessed data, the draw list and the fit follow.
    void Refresh()
    {
        if (auto* data = dynamic_cast<CPreprocModelData*>(m_doc->GetPreprocModelData()))
            data->SetLastRootId(-1);
        m_view->OnUpdate(nullptr, kHintProjectLoaded | kHintTreeChanged, nullptr);
    }
    CInteriorObj& Interior() { return *m_doc->GetPackageRoot()->GetInterior(); }
    CCompObj* AddBox(const TPoint3D& at, const TPoint3D& size, CGroupObj* parent = nullptr)
    {
        ObjRefHolder<CCompObj> component = CreateComponent(0, 1);
        component->SetSize(size);
        component->GetTransform().SetTranslation(at);
        (parent ? *parent : static_cast<CGroupObj&>(Interior())).AddChild(component.Get());
        return component.Get();
    }
    /// Hides the enclosure's walls, which cover the whole model in every side view.
    void HideWalls()
    {
        m_view->GetDrawList().Refresh();
        for (const auto& item : m_view->GetDrawList().GetItems())
            if (item->GetSource()->IsPackage())
                item->GetComponent()->ModifyFlags(NODE_HIDDEN, 0);
        Refresh();
    }
    /// The client pixel of a model point in the side shown.
    CPoint Pixel(const TPoint3D& model) const
    {
        const TPoint3D v = m_view->GetViewTransform().TransformPoint(model);
        return CPoint(m_view->GetContext().ToDeviceX(v.x), m_view->GetContext().ToDeviceY(v.y));
    }
    /// The view as the screen shows it.
    CBitmap& Picture()
    {
        m_picture.DeleteObject();
        EXPECT_TRUE(CHeadlessHost::RenderWindow(*m_view, m_picture, RGB(1, 1, 1)));
        return m_picture;
    }
    int CountColor(const CBitmap& picture, COLORREF color) const
    {
        int n = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
                n += picture.GetPixelColor(x, y) == color ? 1 : 0;
        return n;
    }
    /// A drag of the left button from one client point to another, in steps.
    void Drag(CPoint from, CPoint to, UINT keys = 0)
    {
        CHeadlessHost::MouseDown(*m_view, from, keys);
        CHeadlessHost::MouseMove(*m_view, CPoint(from.x + (to.x > from.x ? 4 : -4), from.y),
                                 MK_LBUTTON | keys);
        CHeadlessHost::MouseMove(*m_view, to, MK_LBUTTON | keys);
        CHeadlessHost::MouseUp(*m_view, to, keys);
    }
    void Wheel(CPoint client, short delta)
    {
        CPoint screen = client;
        m_view->ClientToScreen(&screen);
        m_view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)),
                            MAKELPARAM(screen.x, screen.y));
    }
    /// Grid mode on a cleared, manual main grid with an editable line on each axis at the
    /// coordinates; the view shows it. Null when the document has no grid layer.
    CSolverGrid* ManualGrid(double x, double y)
    {
        m_gridUi = dynamic_cast<CGridUi*>(m_doc->GetGridUi());
        if (!m_gridUi || !m_doc->SetDocumentMode(kModeGrid))
            return nullptr;
        m_gridUi->OnCmdMsg(CGridUi::ID_GRID_CLEAR, CN_COMMAND, nullptr, nullptr);
        CSolverGrid* grid = m_gridUi->GetGrids();
        if (!grid)
            return nullptr;
        (void)grid->AddEditableLine(0, x);
        (void)grid->AddEditableLine(1, y);
        m_view->OnUpdate(nullptr, kHintModeChanged | kHintGridChanged, nullptr);
        return grid;
    }
    TPoint3D WorldAt(CPoint point) const
    {
        return TPoint3D(m_view->GetContext().ToWorldX(point.x),
                        m_view->GetContext().ToWorldY(point.y), 0);
    }

    CHeadlessHost m_host;
    CTestColors m_colors;
    TScopedRegistration<const IColorLookupTable> m_colorRegistration{m_colors};
    CPreprocModelDataFactory m_preprocFactory;
    TScopedRegistration<const IPreprocModelDataFactory> m_preprocRegistration{m_preprocFactory};
    CGridFactoryScope m_grids;
    CTestViewHost m_viewHost;
    TScopedRegistration<IProjViewHost> m_viewHostRegistration{m_viewHost};
    CFreeManipulatorHost m_manipulatorHost;
    TScopedRegistration<IManipulatorHost> m_manipulatorRegistration{m_manipulatorHost};
    CDialog m_parent;
    std::unique_ptr<CQuietDoc> m_doc;
    std::unique_ptr<CProbedView> m_view;
    CBitmap m_picture;
    CGridUi* m_gridUi = nullptr;
};
} // namespace view2d_test
