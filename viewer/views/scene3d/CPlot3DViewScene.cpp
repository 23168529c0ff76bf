// CPlot3DViewScene: the window, the scene's objects and their rebuilding by the document's
// hints, the camera's default and fitting, the commands that need only the view and the
// status texts.
#include "viewer/views/scene3d/CPlot3DViewScene.h"

#include "viewer/views/scene3d/C3DViewState.h"
#include "viewer/views/scene3d/CSceneComponent.h"
#include "viewer/views/scene3d/CSceneSection.h"
#include "viewer/views/scene3d/CSceneStreamtrace.h"

#include "viewer/fields/CPlotStreamtrace.h"
#include "viewer/treenodes/CObjManStreamtrace.h"
#include "viewer/views/scene3d/TDragCursorPos.h"
#include "viewer/views/scene3d/TDragPan.h"
#include "viewer/views/scene3d/TDragRotation.h"
#include "viewer/views/scene3d/TDragSectionPos.h"
#include "viewer/views/scene3d/TDragZoom.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManLabel.h"
#include "viewer/treenodes/CObjManSection.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "viewer/scenegl/ComponentDrawing.h"
#include "viewer/scenegl/TGLAxesTriad.h"
#include "viewer/scenegl/TGLCursor3D.h"
#include "viewer/scenegl/TGLlabels.h"

#include "viewer/settings/CModelViewSettings.h"
#include "viewer/settings/CPaletteTable.h"
#include "viewer/settings/CSectionViewSettings.h"

#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"

#include "common/textures/CTexturesLibsContainer.h"

#include "foundation/CUnitsTable.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/TRegistry.h"
#include "platform/gl/IGLSurfaceFactory.h"
#include "platform/window/CPaintDC.h"
#include "platform/window/FrameworkCommandIds.h"
#include "platform/window/IWindowHost.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace
{
// Keeps a GL scene in step with the document. OnUpdate reads the hint bits and either builds the
// scene anew or refreshes only sections, streamlines, colours or settings, which needs a current
// context; EnsureContext makes that context only when asked to, once there are results. BuildScene
// has to come first, because sections, their rectangles and streamlines are placed with its
// matrices and box. The camera lives in the rotation, zoom and pan tools and is copied to and from
// C3DViewState for undo and the view history. Commands pass GetCommandState before RunCommand
// carries them out.
constexpr unsigned int kIdsGLUnavailable = 184;
constexpr unsigned int kIdsYzSection = 264;
constexpr unsigned int kIdsXzSection = 267;
constexpr unsigned int kIdsXySection = 268;
constexpr unsigned int kIdsComponentVariable = 210;
/// The built-in quantity "Length" of the units table.
constexpr int kLengthQuantity = 9;
// BuildScene holds back parts of this type and gathers them by their tree node, so that fans in
// one plane become one object.
constexpr int kFanPartType = 4;

// Masks for OnUpdate, where one matching bit is enough. The rebuild masks are tested before the
// lighter refresh masks of the same objects, so a hint with bits of both gets the rebuild.
constexpr std::uint32_t kHintRebuildSections = 0x28008;
constexpr std::uint32_t kHintSectionPlanes = 0x2436;
constexpr std::uint32_t kHintRebuildStreamlines = 0x68000;
constexpr std::uint32_t kHintRefreshStreamlines = 0x80400;
constexpr std::uint32_t kHintRetrace = 0x4000000;
constexpr std::uint32_t kHintPalette = 0x2c200;
constexpr std::uint32_t kHintSettings = 0x28100;
constexpr std::uint32_t kHintRepaintNow = 0x8000000;
/// A new current object, and any move of a streamline or an XY plot point: the cursor goes
/// back to the anchor of the object it stands for (after an Undo too).
constexpr std::uint32_t kHintDragTargets = 0x4d8000;

/// Fog off shows every section the fog hid, rather than flipping each one back: a section the
/// user showed while the fog was on stays shown.
constexpr bool kFogOffShowsSections = true;

// A corner that is NaN or infinite has no place in scene coordinates; BuildScene leaves such a
// part out and logs its name.
bool IsFiniteBox(const CPlotComponent& part)
{
    const TPoint3D& a = part.GetLowerCorner();
    const TPoint3D& b = part.GetUpperCorner();
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z) && std::isfinite(b.x) &&
           std::isfinite(b.y) && std::isfinite(b.z);
}

/// The lower coordinate of a flat part along its normal axis.
double PlaneOf(const CPlotComponent& part)
{
    const TPoint3D& lo = part.GetLowerCorner();
    return part.GetAxis() == 0 ? lo.x : part.GetAxis() == 1 ? lo.y : lo.z;
}

// Visits the section leaves in tree order and passes over leaves of other types; a null group has
// none. ToggleFogMode only collects nodes during the walk and changes them afterwards.
template <class Visit> void ForEachSectionNode(CObjManGroup* group, Visit visit)
{
    if (!group)
        return;
    for (auto it = group->BeginLeaves(); !it.IsEqual(group->EndLeaves()); it.Next())
        if (auto* section = dynamic_cast<CObjManSection*>(it.GetLeaf()))
            visit(*section);
}

/// The node's world box from its plot components; false without any.
bool GetNodeWorldBox(const CObjManNode* node, double box[6])
{
    // A component node gives its own parts, a group those of its component leaves. Another kind of
    // node, or null, matches neither cast and leaves the list empty.
    std::vector<const CPlotComponent*> parts;
    if (const auto* comp = dynamic_cast<const CObjManComp*>(node))
        parts.assign(comp->GetParts().begin(), comp->GetParts().end());
    else if (const auto* group = dynamic_cast<const CObjManGroup*>(node))
        for (auto it = group->BeginLeaves(); !it.IsEqual(group->EndLeaves()); it.Next())
            if (const auto* leaf = dynamic_cast<const CObjManComp*>(it.GetLeaf()))
                parts.insert(parts.end(), leaf->GetParts().begin(), leaf->GetParts().end());
    // On false the caller's box is left unwritten, so its contents must not be used.
    if (parts.empty())
        return false;
    ClearPartsBox(box);
    for (const CPlotComponent* part : parts)
        AddPartBox(*part, box);
    return true;
}
} // namespace

// Maps the domain through a cube about its centre whose half edge h is half the longest side, so
// the three axes get the same scale and shapes keep their proportions. A domain of 0..4, 0..2 and
// 0..1 gives h = 2 and the cube 0..4, -1..3 and -1.5..2.5. The array holds the lower corner, then
// the upper one.
void MakeSceneMatrices(const double domain[6], TMatrix4x4& scene, TMatrix4x4& inverse)
{
    double h = 0;
    for (int a = 0; a < 3; ++a)
        h = std::max(h, (domain[a + 3] - domain[a]) / 2);
    double cube[6];
    for (int a = 0; a < 3; ++a)
    {
        const double c = (domain[a] + domain[a + 3]) / 2;
        cube[a] = c - h;
        cube[a + 3] = c + h;
    }
    // Both matrices come from the same cube, so one undoes the other without a general matrix
    // inversion.
    scene = TMatrix4x4();
    scene.MapBoxToUnitCube(cube);
    inverse = TMatrix4x4();
    inverse.MapUnitCubeToBox(cube);
}

BEGIN_MESSAGE_MAP(CPlot3DViewScene, CWnd)
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MBUTTONDOWN, OnMButtonDownMessage)
    ON_MESSAGE(WM_MBUTTONUP, OnMButtonUpMessage)
    ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheelMessage)
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_SYSKEYDOWN()
    ON_WM_CANCELMODE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_COMMAND_RANGE(kUnhideRecentFirstCommand, kUnhideRecentLastCommand, OnUnhideRecent)
    ON_COMMAND(kStartAnimationCommand, OnStartAnimation)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CPlot3DViewScene::CPlot3DViewScene(CPlot3DDoc& doc) : CPlot3DViewScene(doc, TEnvironment{})
{
}

// The pan and rotation tools take the zoom tool's pointer, so it must exist before them; members
// are initialised in the order the class declares them, not in the order written here. No GL
// context is made yet.
CPlot3DViewScene::CPlot3DViewScene(CPlot3DDoc& doc, TEnvironment environment)
    : m_doc(doc), m_env(std::move(environment)),
      m_defaultSettings(std::make_unique<CModelViewSettings>()),
      m_defaultSectionSettings(std::make_unique<CSectionViewSettings>()),
      m_triad(std::make_unique<TGLAxesTriad>(1)), m_labels(std::make_unique<TGLlabels>()),
      m_cursor(std::make_unique<TGLCursor3D>()),
      m_componentBatches(std::make_unique<CSceneComponentBatches>()),
      m_zoomTool(std::make_unique<TDragZoom>()),
      m_panTool(std::make_unique<TDragPan>(m_zoomTool.get(), this)),
      m_rotationTool(std::make_unique<TDragRotation>(m_zoomTool.get(), this)),
      m_sectionTool(std::make_unique<TDragSectionPos>(this)),
      m_cursorTool(std::make_unique<TDragCursorPos>(this))
{
    ResetCamera();
}

CPlot3DViewScene::~CPlot3DViewScene()
{
    // Must come first, while the scene objects still exist, so that their lists are deleted in the
    // context that made them.
    DestroyContext();
    m_doc.RemoveView(this);
    // If the document has been given another scene view since, its pointer and its view history
    // belong to that one and are left alone.
    if (m_doc.GetSceneView() == this)
    {
        m_doc.SetSceneView(nullptr);
        m_doc.GetHistoryPart().SetViewHistory(CPlotUndoSteps::step3DView, nullptr);
    }
}

const CModelViewSettings& CPlot3DViewScene::GetSettings() const
{
    // The view's own default settings serve when the environment brings none, so callers need no
    // null test.
    return m_env.settings ? *m_env.settings : *m_defaultSettings;
}

const CSectionViewSettings& CPlot3DViewScene::GetSectionSettings() const
{
    return m_env.sectionSettings ? *m_env.sectionSettings : *m_defaultSectionSettings;
}

const TPaletteEntry* CPlot3DViewScene::GetPalette() const
{
    if (m_env.palettes)
        if (const TPaletteEntry* palette = m_env.palettes->GetCurrentPalette())
            return palette;
    // Without a palette table or a current palette a grey ramp is used. It is built on first use
    // and is static, so the returned pointer stays valid; entry i has i in its three colour
    // values.
    static const std::vector<TPaletteEntry> grey = []
    {
        std::vector<TPaletteEntry> ramp(CPaletteTable::kPaletteSize);
        for (int i = 0; i < CPaletteTable::kPaletteSize; ++i)
        {
            const auto v = static_cast<std::uint8_t>(i);
            ramp[static_cast<std::size_t>(i)] = {v, v, v, 0};
        }
        return ramp;
    }();
    return grey.data();
}

void CPlot3DViewScene::Log(const CString& text) const
{
    if (m_env.log)
        m_env.log(text);
    else
        std::fprintf(stderr, "%s\n", text.GetString());
}

bool CPlot3DViewScene::HasResults() const
{
    // The gate for making the context and for building a scene: loaded data alone is not enough,
    // the fields and the root grid must be there too.
    return m_doc.IsDataLoaded() && m_doc.GetCurrentFields() && m_doc.GetRootGrid();
}

// ---- Window --------------------------------------------------------------------------------

BOOL CPlot3DViewScene::CreateView(CWnd* parent, const CRect& rect, UINT id)
{
    constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE;
    if (!TRegistry<IGLSurfaceFactory>::Get().CreateGLWindow(*this, kStyle, rect, parent, id))
        return FALSE;
    // Done only after the window exists, so a failed creation leaves the document without a
    // pointer to this view.
    m_doc.AddView(this);
    m_doc.SetSceneView(this);
    m_doc.GetHistoryPart().SetViewHistory(CPlotUndoSteps::step3DView, this);
    int ppiX = 96, ppiY = 96;
    TRegistry<IGLSurfaceFactory>::Get().GetWindowPpi(*this, ppiX, ppiY);
    // An inch is 25.4 mm, so at 96 pixels per inch a pixel is about 0.265 mm wide. An answer of 0
    // or less is replaced by 96, which also keeps the division defined.
    m_mmPerPixelX = 25.4 / (ppiX > 0 ? ppiX : 96);
    m_mmPerPixelY = 25.4 / (ppiY > 0 ? ppiY : 96);
    // This is 1 for square pixels; OnSize and the projection use it so that the picture is not
    // stretched on others.
    m_pixelAspect = m_mmPerPixelX / m_mmPerPixelY;
    m_drawable.gamma = 1.2;
    CRect client;
    GetClientRect(&client);
    // Run by hand, so that the client size and the drag tools' scales are set without waiting for
    // a WM_SIZE.
    OnSize(0, client.Width(), client.Height());
    OnInitialUpdate();
    return TRUE;
}

bool CPlot3DViewScene::EnsureContext()
{
    if (HasContext())
        return true;
    // After one failure the view does not try again; otherwise each paint with results loaded
    // would repeat the attempt.
    if (m_contextFailed || !GetSafeHwnd())
        return false;
    if (!m_drawable.CreateForWindow(*this))
    {
        m_contextFailed = true;
        // Static, so the message appears once in a program run however many views fail, while
        // m_contextFailed is kept by each view.
        static bool reported = false;
        if (!reported)
        {
            reported = true;
            AfxMessageBox(kIdsGLUnavailable, MB_OK | MB_ICONWARNING);
        }
        return false;
    }
    // The toolkit's canvas takes its context only once it is on the screen.
    m_drawable.WhenFirstCurrent([this] { SetUpContext(); });
    // OnSize set no projection while there was no context, so the size it stored is applied now.
    if (m_drawable.MakeCurrent() && m_clientWidth > 0 && m_clientHeight > 0)
        SetProjection(m_clientWidth, m_clientHeight, m_pixelAspect, GetSettings().m_projection);
    return true;
}

// EnsureContext hands this to the drawable, to be run when the context is first current; the state
// and the display lists made here belong to that context.
void CPlot3DViewScene::SetUpContext()
{
    InitGLState();
    const CModelViewSettings& settings = GetSettings();
    const COLORREF back = settings.m_backgroundColor;
    const COLORREF fore = settings.m_framesColor;
    // The triad's cube gets the colour halfway between background and frames, channel by channel:
    // 255 and 0 give 127. OnUpdate computes the same mix when the settings change.
    m_triad->Configure(settings.m_framesColor,
                       RGB((GetRValue(back) + GetRValue(fore)) / 2,
                           (GetGValue(back) + GetGValue(fore)) / 2,
                           (GetBValue(back) + GetBValue(fore)) / 2),
                       fore, m_env.labelFont);
    m_labels->textColor = fore;
    m_labels->Configure(fore, m_env.labelFont);
    m_cursor->AllocateLists();
    BuildSymbolLists();
    // A window that got its context late builds the scene it could not build yet.
    if (!m_sceneBuiltByUpdate && !m_package && HasResults())
    {
        // The order matters: BuildScene makes the package and the matrices, and without a package
        // the two calls after it leave their lists empty.
        BuildScene();
        RebuildSectionObjects();
        BuildStreamlineObjects();
    }
}

void CPlot3DViewScene::OnSize(UINT /*type*/, int width, int height)
{
    // A minimised window reports a zero size. The last real size is kept, so the aspect scale and
    // the projection do not have to deal with a zero.
    if (width == 0 || height == 0)
        return;
    m_clientWidth = width;
    m_clientHeight = height;
    double sx = 1, sy = 1;
    GetAspectScale(width, height, m_pixelAspect, sx, sy);
    // The tools learn the new size even without a context, so that they are ready when one is
    // made.
    m_panTool->SetScale(sx, sy);
    m_panTool->SetClientSize(width, height);
    m_rotationTool->SetCentre(0, 0, width, height);
    // The surface follows the window's size when it is made current.
    if (HasContext() && m_drawable.GetSurface()->MakeCurrent())
        SetProjection(width, height, m_pixelAspect, GetSettings().m_projection);
    if (GetSafeHwnd())
        Invalidate();
}

void CPlot3DViewScene::OnPaint()
{
    // Needed even when GL does the drawing: it validates the window, and without that WM_PAINT
    // would keep coming.
    CPaintDC dc(this);
    // The context is made only once there are results to draw; an empty view is painted with the
    // plain fill below.
    if (HasResults())
        (void)EnsureContext();
    if (!HasContext())
    {
        // Nothing to draw yet, or no GL: the background, without a context made for it.
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(client, GetSettings().m_backgroundColor);
        return;
    }
    Repaint();
}

void CPlot3DViewScene::OnDestroy()
{
    // Runs before the base handler, while the window that the GL surface belongs to still exists.
    DestroyContext();
    CWnd::OnDestroy();
}

void CPlot3DViewScene::Repaint()
{
    // Without a context, or when it cannot be made current, the window keeps what it shows.
    if (!HasContext() || !m_drawable.MakeCurrent())
        return;
    if (m_frozen)
        DrawFrozenImage();
    else
        RenderScene(0);
    m_drawable.SwapBuffers();
}

void CPlot3DViewScene::DestroyContext()
{
    if (!HasContext())
        return;
    // GL objects can be deleted only while their context is current. If that fails, the deletions
    // are skipped and the drawable is destroyed all the same.
    if (m_drawable.MakeCurrent())
    {
        FreeScene();
        m_triad->FreeLists();
        m_labels->FreeLists();
        m_cursor->FreeLists();
        FreeSymbolLists();
        if (m_fogTexturePresent)
            glDeleteTextures(1, &m_fogTexture);
        // Cleared with the texture, so that a context made later does not take the old name for a
        // living texture.
        m_fogTexturePresent = 0;
        if (CTexturesLibsContainer* textures = CTexturesLibsContainer::GetInstance())
            textures->DeleteGLTexturesOfContext();
    }
    m_drawable.Destroy();
}

// ---- Variables -----------------------------------------------------------------------------

CSVarDescriptor* CPlot3DViewScene::GetCurrentScalarVar() const
{
    // The variable named in the settings wins if the document knows it; an empty or unknown name
    // falls through to the variable of the variable part.
    const CString& name = GetSettings().m_scalarVariable;
    if (!name.IsEmpty())
        if (CSVarDescriptor* variable = m_doc.FindScalarVariable(name))
            return variable;
    return m_doc.GetVariablePart().GetViewScalarVariable();
}

CSVarDescriptor* CPlot3DViewScene::GetPaletteVariable() const
{
    // The palette window shows none of its own yet: the document's default scalar variable.
    return m_doc.GetVariablePart().GetCurrentScalarVariable();
}

CSVarDescriptor* CPlot3DViewScene::GetLegendVariable() const
{
    // The legend follows the kind of the selected node: components show the component variable,
    // sections the section variable. Another kind of node, or no selection, gives null.
    const CObjManNode* node = m_doc.GetCurrentObject();
    if (dynamic_cast<const CObjManComp*>(node) || dynamic_cast<const CObjManGroupComp*>(node))
        return GetCurrentScalarVar();
    if (dynamic_cast<const CObjManSection*>(node) || dynamic_cast<const CObjManGroupSection*>(node))
        return m_doc.GetSectionPart().GetCurrentSectionVariable();
    return nullptr;
}

// Scales by the ratio of scene to domain extent on the longest scene axis. One axis can stand for
// the three because the scene matrix scales them alike, and the longest is the one least likely to
// be flat. If a domain side of 4 spans 2 in the scene, a length of 1 becomes 0.5; a domain without
// extent returns the length unchanged.
double CPlot3DViewScene::ModelToSceneLength(double length) const
{
    int axis = 0;
    const double e[3] = {m_sceneBox[3] - m_sceneBox[0], m_sceneBox[4] - m_sceneBox[1],
                         m_sceneBox[5] - m_sceneBox[2]};
    if (e[1] > e[0])
        axis = 1;
    if (e[2] > std::max(e[0], e[1]))
        axis = 2;
    const double domain = m_domainBox[axis + 3] - m_domainBox[axis];
    return domain > 0 ? length * e[axis] / domain : length;
}

// ---- Scene ---------------------------------------------------------------------------------

void CPlot3DViewScene::BuildScene()
{
    if (!HasResults() || !HasContext() || !m_drawable.MakeCurrent())
        return;
    const std::array<TPoint3D, 3>& domain = m_doc.GetDomainBox();
    const double world[6] = {domain[0].x, domain[0].y, domain[0].z,
                             domain[1].x, domain[1].y, domain[1].z};
    // The matrices are set before any object is made, since the objects below take their place in
    // the scene from them.
    MakeSceneMatrices(world, m_sceneMatrix, m_inverseSceneMatrix);
    // The scene box is the image of the domain, not the whole cube: a domain of 4 x 2 x 1 fills
    // the cube along the first axis, half of it along the second and a quarter along the third.
    m_sceneMatrix.TransformPoint(world, m_sceneBox);
    m_sceneMatrix.TransformPoint(world + 3, m_sceneBox + 3);
    std::copy(world, world + 6, m_domainBox);
    std::copy(m_sceneBox, m_sceneBox + 6, m_clipBox);

    m_package = std::make_unique<CScenePackage>();
    m_package->Init(*this);

    if (CTexturesLibsContainer* textures = CTexturesLibsContainer::GetInstance())
    {
        textures->DeleteGLTextures();
        textures->CreateGLTexturesOfContext();
    }

    // Fans gather by their node; the groups follow every other component.
    std::vector<const CObjManComp*> fanNodes;
    // The map has no fixed order, so fanNodes keeps the order in which the nodes were first met
    // and the groups are built in that order.
    std::unordered_map<const CObjManComp*, std::vector<const CPlotComponent*>> fans;
    std::vector<const CPlotComponent*> lonelyFans;
    for (int i = 0; i < m_doc.GetPlotComponentCount(); ++i)
    {
        const CPlotComponent& part = *m_doc.GetPlotComponent(i);
        if (!IsFiniteBox(part))
        {
            // Each name is logged once; the list outlives FreeScene, so building the scene again
            // does not repeat the message.
            if (std::find(m_reportedSkips.begin(), m_reportedSkips.end(), part.GetName()) ==
                m_reportedSkips.end())
            {
                m_reportedSkips.push_back(part.GetName());
                Log(FormatString("3-D view: component \"%s\" has a box that is not finite and "
                                 "is left out of the scene",
                                 part.GetName().GetString()));
            }
            continue;
        }
        if (part.GetType() == kFanPartType)
        {
            const CObjManComp* node = m_doc.GetComponentNode(&part).m_node;
            // A fan without a tree node cannot be grouped and becomes an object of its own below.
            if (!node)
                lonelyFans.push_back(&part);
            else
            {
                if (!fans.contains(node))
                    fanNodes.push_back(node);
                fans[node].push_back(&part);
            }
            continue;
        }
        auto object = std::make_unique<CSceneComponent>();
        object->InitFromComponent(*this, part);
        m_components.push_back(std::move(object));
    }
    for (const CObjManComp* node : fanNodes)
    {
        const std::vector<const CPlotComponent*>& members = fans[node];
        // There is at least one member, because a node enters fanNodes together with its first
        // part.
        const CPlotComponent& first = *members.front();
        // The fans are joined only when they are flat, share the normal axis and lie at exactly
        // the same coordinate; a rounding difference is enough to keep them apart. A single flat
        // fan passes, being compared with itself.
        const bool coplanar = std::all_of(members.begin(), members.end(),
                                          [&](const CPlotComponent* m)
                                          {
                                              return m->IsFlat() && first.IsFlat() &&
                                                     m->GetAxis() == first.GetAxis() &&
                                                     PlaneOf(*m) == PlaneOf(first);
                                          });
        if (coplanar)
        {
            auto object = std::make_unique<CSceneComponent>();
            object->InitFromFanGroup(*this, members);
            m_components.push_back(std::move(object));
            continue;
        }
        // Fans of one node that do not share a plane fall back to one object each.
        for (const CPlotComponent* member : members)
            lonelyFans.push_back(member);
    }
    for (const CPlotComponent* part : lonelyFans)
    {
        auto object = std::make_unique<CSceneComponent>();
        object->InitFromComponent(*this, *part);
        m_components.push_back(std::move(object));
    }
    // The colours of the current variable; the batches compile with the first frame.
    const CSVarDescriptor* variable = GetCurrentScalarVar();
    for (const std::unique_ptr<CSceneComponent>& component : m_components)
    {
        component->UpdateValueColorList(variable);
        component->BuildVariableList(variable);
    }
    m_componentBatches->Invalidate();
    m_cursor->SetBox(m_sceneBox);
}

void CPlot3DViewScene::FreeScene()
{
    // The animation stops before the streamline objects it moves are deleted.
    m_animating = 0;
    StopParticleTimer();
    // The lists are freed in the context that made them (elsewhere they are only forgotten).
    if (HasContext())
        (void)m_drawable.MakeCurrent();
    // With the package gone, RebuildSectionObjects and BuildStreamlineObjects leave their lists
    // empty until BuildScene has run again.
    m_package.reset();
    m_componentBatches->Free();
    m_components.clear();
    FreeSectionObjects();
    FreeStreamlineObjects();
    m_output = 0;
}

void CPlot3DViewScene::FreeSectionObjects()
{
    // The tool and m_currentSection hold plain pointers into m_sections, and the rectangles are
    // made from its objects, so these are let go before the sections are deleted.
    m_sectionTool->SetSection(nullptr);
    m_currentSection = nullptr;
    m_scalarRects.clear();
    m_sections.clear();
}

void CPlot3DViewScene::RebuildSectionObjects()
{
    // The old objects go first, also when there is no scene, so that no section of an earlier
    // state remains.
    FreeSectionObjects();
    if (!m_package)
        return;
    const CPlotSection* current = m_doc.GetCurrentSection();
    ForEachSectionNode(m_doc.GetSections(),
                       [&](CObjManSection& node)
                       {
                           if (!node.GetSection())
                               return;
                           auto object = std::make_unique<CSceneSection>();
                           object->Init(*this, node);
                           object->Update();
                           // Two separate tests: the drag tool takes the section whose node is the
                           // selected object, while the mark below goes to the document's current
                           // section. They need not be the same one.
                           if (&node == m_doc.GetCurrentObject())
                               m_sectionTool->SetSection(object.get());
                           if (node.GetSection() == current)
                           {
                               object->SetCurrent(true);
                               m_currentSection = object.get();
                           }
                           m_sections.push_back(std::move(object));
                       });
    // Comes last because the rectangles of a section depend on the positions of the others.
    BuildScalarRects();
}

// Moves the mark to the document's current section without rebuilding an object; with no match
// m_currentSection ends as null.
void CPlot3DViewScene::RemarkCurrentSection()
{
    const CPlotSection* current = m_doc.GetCurrentSection();
    m_currentSection = nullptr;
    for (const std::unique_ptr<CSceneSection>& section : m_sections)
    {
        // The test for null keeps an object without a plot section from matching when the document
        // has no current section.
        const bool isCurrent = current && section->GetSection() == current;
        section->SetCurrent(isCurrent);
        if (isCurrent)
            m_currentSection = section.get();
    }
}

void CPlot3DViewScene::UpdateSectionPlanes()
{
    for (const std::unique_ptr<CSceneSection>& section : m_sections)
        section->Update();
    // A section is cut where the others cross it, so moving one plane changes the rectangles of
    // its neighbours too, and the whole set is made again.
    BuildScalarRects();
}

void CPlot3DViewScene::BuildScalarRects()
{
    m_scalarRects.clear();
    // Each axis's cut coordinates: the box's ends and every section normal to it.
    std::vector<double> cuts[3];
    for (const std::unique_ptr<CSceneSection>& section : m_sections)
        cuts[section->GetNormalAxis()].push_back(section->GetScenePosition());
    for (int axis = 0; axis < 3; ++axis)
    {
        std::vector<double>& list = cuts[axis];
        std::sort(list.begin(), list.end());
        list.insert(list.begin(), m_sceneBox[axis]);
        list.push_back(m_sceneBox[axis + 3]);
        // Two sections in the same place, or one at the end of the box, give equal cuts; left in,
        // they would make rectangles without area.
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
    // Each section is divided by the cuts on its two in-plane axes. With one crossing section on
    // either axis there are 3 cuts per axis, hence 2 x 2 = 4 rectangles; with none there is a
    // single one over the whole box.
    for (const std::unique_ptr<CSceneSection>& section : m_sections)
    {
        const int type = section->GetNormalType();
        const std::vector<double>& us = cuts[CPlotSection::kAxisOrder[type][0]];
        const std::vector<double>& vs = cuts[CPlotSection::kAxisOrder[type][1]];
        for (std::size_t i = 0; i + 1 < us.size(); ++i)
            for (std::size_t j = 0; j + 1 < vs.size(); ++j)
            {
                // Stored as the lower corner (u, v) followed by the upper corner.
                const double rect[4] = {us[i], vs[j], us[i + 1], vs[j + 1]};
                m_scalarRects.push_back(std::make_unique<CSceneScalarRect>(*this, *section, rect));
            }
    }
}

namespace
{

// The first three rows of the scene matrix: world to scene coordinates.
TStreamTransform StreamTransformOf(const TMatrix4x4& scene)
{
    TStreamTransform transform;
    // The element of row r and column c is at 4r + c, so the scene matrix is read by rows, whereas
    // the camera's rotation is stored by columns.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            transform.m[r][c] = scene.m[4 * r + c];
    return transform;
}

} // namespace

void CPlot3DViewScene::BuildStreamlineObjects()
{
    // The old objects go first, so a missing group or scene leaves none behind.
    FreeStreamlineObjects();
    const CObjManGroup* group = m_doc.GetStreamlines();
    if (!m_package || !group)
        return;
    for (CObjManLeafIterator it = group->BeginLeaves(); !it.IsEqual(group->EndLeaves()); it.Next())
        if (auto* node = dynamic_cast<CObjManStreamtrace*>(it.GetLeaf()))
            if (node->GetStreamtrace())
            {
                m_streamlines.push_back(std::make_unique<CSceneStreamtrace>(*this, *node));
                // A new object takes over the view's state, so streamlines rebuilt during an
                // animation go on moving.
                m_streamlines.back()->SetAnimating(m_animating != 0);
            }
    RefreshStreamlines(false);
}

void CPlot3DViewScene::GetStreamlineTransform(TStreamTransform& transform) const
{
    transform = StreamTransformOf(m_sceneMatrix);
}

void CPlot3DViewScene::FreeStreamlineObjects()
{
    m_streamlines.clear();
}

void CPlot3DViewScene::RefreshStreamlines(bool retrace)
{
    const TStreamTransform transform = StreamTransformOf(m_sceneMatrix);
    for (const std::unique_ptr<CSceneStreamtrace>& object : m_streamlines)
        if (CPlotStreamtrace* line = object->GetStreamtrace())
        {
            // A retrace invalidates the line before Update sees it; without the flag Update works
            // on the line as it stands.
            if (retrace)
                line->Invalidate();
            line->Update(transform);
        }
    // The line data above is updated even without a context; only the rebuilding of the drawn
    // objects needs one.
    if (!HasContext() || !m_drawable.MakeCurrent())
        return;
    for (const std::unique_ptr<CSceneStreamtrace>& object : m_streamlines)
        object->Rebuild();
}

void CPlot3DViewScene::SetAnimating(bool animating)
{
    m_animating = animating ? 1 : 0;
    // Objects already in the wanted state are passed over, so they are not set a second time.
    for (const std::unique_ptr<CSceneStreamtrace>& object : m_streamlines)
        if (object->IsAnimating() != animating)
            object->SetAnimating(animating);
}

void CPlot3DViewScene::AnimateStreamlines(double elapsed)
{
    for (const std::unique_ptr<CSceneStreamtrace>& object : m_streamlines)
        object->Animate(elapsed);
}

void CPlot3DViewScene::UpdateComponentColors()
{
    const CSVarDescriptor* variable = GetCurrentScalarVar();
    // With no variable the components keep the colours they have.
    if (!variable)
        return;
    for (const std::unique_ptr<CSceneComponent>& component : m_components)
    {
        component->BuildVariableList(variable);
        component->UpdateValueColorList(variable);
    }
    m_componentBatches->Invalidate();
}

void CPlot3DViewScene::RebuildComponentLooks()
{
    for (const std::unique_ptr<CSceneComponent>& component : m_components)
        component->BuildCustomLists();
    m_componentBatches->Invalidate();
}

// Goes from the heaviest work to the lightest: context, whole scene, sections, streamlines,
// colours, settings, drag targets, repaint. The parts are tested separately, so one hint with
// several bits gets several of them.
void CPlot3DViewScene::OnUpdate(IPlotUpdateReceiver* /*sender*/, std::uint32_t hint)
{
    // A view that had nothing to show makes its context with the first result. A new file is
    // built below, so the context's set-up does not build it too.
    if (HasResults() && !HasContext())
    {
        m_sceneBuiltByUpdate = (hint & CPlot3DDoc::hintDocument) != 0;
        (void)EnsureContext();
        m_sceneBuiltByUpdate = false;
    }
    // Every rebuild below compiles lists: nothing can be done without the context.
    const bool gl = HasContext() && m_drawable.MakeCurrent();
    if (hint & CPlot3DDoc::hintDocument)
    {
        // The document has nothing left to show: the scene is freed and the rest, which expects
        // results, is not reached.
        if (!HasResults())
        {
            FreeScene();
            if (GetSafeHwnd())
                Invalidate();
            return;
        }
        ResetCamera();
        // The drag ends before FreeScene deletes the section object that a tool may be holding.
        StopDrag(nullptr);
        m_mode = m_savedMode = kModeSelect;
        FreeScene();
        // BuildScene makes no sections or streamlines; those follow below when the hint has bits
        // of their masks.
        BuildScene();
    }
    else if ((hint & CPlot3DDoc::hintTextures) && gl)
    {
        if (CTexturesLibsContainer* textures = CTexturesLibsContainer::GetInstance())
            textures->CreateGLTexturesOfContext();
        RebuildComponentLooks();
    }
    if (gl)
    {
        // Only the first match runs. A rebuild marks the current section and updates the planes
        // itself, so the two lighter steps would repeat its work.
        if (hint & kHintRebuildSections)
            RebuildSectionObjects();
        else if (hint & CPlot3DDoc::hintCurrentSection)
            RemarkCurrentSection();
        else if (hint & kHintSectionPlanes)
            UpdateSectionPlanes();
        if (hint & kHintRebuildStreamlines)
            BuildStreamlineObjects();
        else if (hint & kHintRefreshStreamlines)
            RefreshStreamlines((hint & kHintRetrace) != 0);
        const bool paletteRow = (hint & kHintPalette) != 0;
        if (paletteRow)
        {
            // The textures are renewed before the component colours and the section surfaces that
            // are shown with them.
            UpdatePaletteTextures();
            UpdateComponentColors();
            for (const std::unique_ptr<CSceneSection>& section : m_sections)
                if (const CPlotSection* plot = section->GetSection();
                    plot && plot->GetScalarVariable())
                {
                    section->BuildSurfaceList();
                    if (plot->GetVectorColorVariable())
                        section->BuildVectorList();
                }
        }
        if (hint & kHintSettings)
        {
            // The kind of projection is a setting, so it is applied again here; before the first
            // real size there is nothing to apply it to.
            if (m_clientWidth > 0 && m_clientHeight > 0)
                SetProjection(m_clientWidth, m_clientHeight, m_pixelAspect,
                              GetSettings().m_projection);
            UpdateComponentColors();
            for (const std::unique_ptr<CSceneSection>& section : m_sections)
                section->BuildVectorList();
            const CModelViewSettings& settings = GetSettings();
            m_cursor->lineColor = settings.m_framesColor;
            m_cursor->handleColor = settings.m_componentsColor;
            const COLORREF back = settings.m_backgroundColor;
            const COLORREF fore = settings.m_framesColor;
            m_triad->lineColor = fore;
            m_triad->cubeColor = RGB((GetRValue(back) + GetRValue(fore)) / 2,
                                     (GetGValue(back) + GetGValue(fore)) / 2,
                                     (GetBValue(back) + GetBValue(fore)) / 2);
            m_triad->letterColor = fore;
            // UpdatePaletteTextures has already built the fog texture if the palette branch ran,
            // so it is not built twice.
            if (!paletteRow)
                (void)BuildFogTexture(nullptr, nullptr, nullptr, false);
        }
    }
    if (hint & (kHintDragTargets | CPlot3DDoc::hintSections | CPlot3DDoc::hintCurrentSection))
        UpdateDragTargets();
    // Such a hint draws at once and does not wait for the next WM_PAINT.
    if ((hint & kHintRepaintNow) && GetSafeHwnd())
        Repaint();
    if (GetSafeHwnd())
        Invalidate();
}

// ---- Camera --------------------------------------------------------------------------------

namespace
{
/// The standard views' rotations, by command from 33154 (front) to 33160 (isometric).
struct TStandardView
{
    // In radians, about the axis that follows.
    double angle;
    double axis[3];
};
constexpr double kPi = 3.14159265358979323846;
// Commands find their entry by their distance from kFrontViewCommand and ResetCamera takes the
// last one, so the order must match the command numbers. The third entry, for example, is a
// quarter turn about the y axis.
constexpr TStandardView kStandardViews[7] = {
    {0, {0, 0, 1}},
    {kPi, {0, 1, 0}},
    {kPi / 2, {0, 1, 0}},
    {kPi / 2, {0, -1, 0}},
    {kPi / 2, {1, 0, 0}},
    {kPi / 2, {-1, 0, 0}},
    {0.987861057397801, {0.590284498587329, -0.769273735753856, -0.244503844973474}},
};
} // namespace

// Sets the default view without an undo step or a history entry, as a new document needs it.
// OnStandardView sets the same zoom and pan inside a recorded change.
void CPlot3DViewScene::ResetCamera()
{
    const TStandardView& isometric = kStandardViews[6];
    m_rotationTool->SetRotation(isometric.angle, isometric.axis[0], isometric.axis[1],
                                isometric.axis[2]);
    m_zoomTool->SetZoom(0.8);
    m_panTool->SetPan(0, 0);
    m_panTool->UpdateScrollBars();
}

double CPlot3DViewScene::GetZoom() const
{
    return m_zoomTool->GetZoom();
}

// This setter, SetPan and SetRotation only hand the value to a tool: they ask for no repaint and
// record no undo step, which is left to the caller.
void CPlot3DViewScene::SetZoom(double zoom)
{
    m_zoomTool->SetZoom(zoom);
}

double CPlot3DViewScene::GetPanX() const
{
    return m_panTool->GetX();
}

double CPlot3DViewScene::GetPanY() const
{
    return m_panTool->GetY();
}

void CPlot3DViewScene::SetPan(double x, double y)
{
    m_panTool->SetPan(x, y);
}

const double* CPlot3DViewScene::GetRotation() const
{
    return m_rotationTool->GetMatrix();
}

void CPlot3DViewScene::SetRotation(const double rotation[16])
{
    m_rotationTool->SetMatrix(rotation);
}

void CPlot3DViewScene::GetSceneRotation(double rotation[16]) const
{
    const std::unique_ptr<C3DViewState> state = CreateViewState();
    std::copy(std::begin(state->m_rotation), std::end(state->m_rotation), rotation);
}

void CPlot3DViewScene::RotateBy(const double axis[3], double angle)
{
    m_rotationTool->Rotate(axis, angle);
    if (GetSafeHwnd())
        Invalidate();
}

bool CPlot3DViewScene::FitNode(const CObjManNode* node)
{
    double world[6];
    if (!node || !HasScene() || !GetNodeWorldBox(node, world))
        return false;
    double a[3], b[3];
    // Two corners are enough, because the scene matrix scales and shifts but does not turn, so the
    // box stays parallel to the axes.
    m_sceneMatrix.TransformPoint(world, a);
    m_sceneMatrix.TransformPoint(world + 3, b);
    FitBox(a, b);
    return true;
}

// Centres the box and zooms so that it fits whichever way it is turned. D is the longest side of
// the scene box, d the longest side of the given box and c its centre.
void CPlot3DViewScene::FitBox(const double boxMin[3], const double boxMax[3])
{
    double D = 0, d = 0;
    float c[3];
    for (int a = 0; a < 3; ++a)
    {
        D = std::max(D, m_sceneBox[a + 3] - m_sceneBox[a]);
        d = std::max(d, std::abs(boxMax[a] - boxMin[a]));
        c[a] = static_cast<float>((boxMin[a] + boxMax[a]) / 2);
    }
    // A box without extent (a point) would need an infinite zoom: it is framed as a box of
    // 1 % of the scene instead.
    if (!(d > 0))
        d = 0.01 * D;
    // Turns the centre by the column-major rotation: x and y say how far the pan has to move, z is
    // the depth used for the correction below.
    const double* M = GetRotation();
    const auto x = static_cast<float>(M[0] * c[0] + M[4] * c[1] + M[8] * c[2]);
    const auto y = static_cast<float>(M[1] * c[0] + M[5] * c[1] + M[9] * c[2]);
    const auto z = static_cast<float>(M[2] * c[0] + M[6] * c[1] + M[10] * c[2]);
    // With a projection setting other than 0 the size on screen depends on depth, and s corrects
    // for it: z = 2 gives s = 0.75, which lowers the zoom by a quarter and turns an x of 0.3 into
    // a pan of -0.4. Otherwise s is 1.
    const double s = GetSettings().m_projection != 0 ? (8.0 - z) / 8.0 : 1.0;
    // Must precede the first change below, since it captures the camera as it stands.
    BeginRecordedChange();
    // A cube's diagonal is the square root of 3 times its edge, so dividing by it leaves room for
    // any rotation: D = 2, d = 0.5 and s = 1 give a zoom of about 2.31. Here d is 0 only if the
    // scene itself has no extent, and then the zoom stays.
    if (d > 0)
        m_zoomTool->SetZoom(D / (d * std::sqrt(3.0)) * s);
    m_panTool->SetPan(-x / s, -y / s);
    m_panTool->UpdateScrollBars();
    EndRecordedChange();
    if (GetSafeHwnd())
        Invalidate();
}

std::unique_ptr<C3DViewState> CPlot3DViewScene::CreateViewState() const
{
    auto state = std::make_unique<C3DViewState>();
    std::copy(GetRotation(), GetRotation() + 16, state->m_rotation);
    state->m_zoom = m_zoomTool ? m_zoomTool->GetZoom() : 0.8;
    state->m_panX = m_panTool->GetX();
    state->m_panY = m_panTool->GetY();
    // The flag travels with the camera, so going back to an earlier view also brings back its
    // setting.
    state->m_showOverheated = m_showOverheated;
    return state;
}

void CPlot3DViewScene::ApplyViewState(const C3DViewState* state)
{
    if (!state)
        return;
    m_rotationTool->SetMatrix(state->m_rotation);
    m_zoomTool->SetZoom(state->m_zoom);
    m_panTool->SetPan(state->m_panX, state->m_panY);
    // Comes after both zoom and pan are set, so the scroll bars are updated from the final camera.
    m_panTool->UpdateScrollBars();
    m_showOverheated = state->m_showOverheated;
    if (GetSafeHwnd())
        Invalidate();
}

std::unique_ptr<CObject> CPlot3DViewScene::CreateViewSnapshot() const
{
    return CreateViewState();
}

void CPlot3DViewScene::ApplyViewSnapshot(const CObject* snapshot)
{
    // A snapshot of another class, or null, casts to null, which ApplyViewState ignores.
    ApplyViewState(dynamic_cast<const C3DViewState*>(snapshot));
}

void CPlot3DViewScene::BeginRecordedChange()
{
    // Keeps the camera from before the change as pending. Each call needs EndRecordedChange after
    // the change, which commits it.
    m_history.SetPending(CreateViewState());
}

void CPlot3DViewScene::EndRecordedChange()
{
    // The document gets an undo step only when the history has taken an entry, so that the two
    // stay matched.
    if (m_history.Commit())
        m_doc.GetHistoryPart().PushUndoStep(CPlotUndoSteps::step3DView);
}

// The history holds the views from before each change, so the one on screen is not in it while the
// position is at the end. It is then added here, so that OnNextView can return to it.
void CPlot3DViewScene::OnPreviousView()
{
    std::unique_ptr<C3DViewState> present;
    if (m_history.IsAtEnd())
        present = CreateViewState();
    if (m_history.GetCount() == 0 || m_history.GetPosition() == 0)
        return;
    // The position moves back before the present view is appended. With A and B stored and C on
    // screen, it goes from 2 to 1, C becomes entry 2 and B is shown.
    m_history.SetPosition(m_history.GetPosition() - 1);
    if (present)
        m_history.Append(std::move(present));
    ApplyViewState(static_cast<const C3DViewState*>(m_history.GetEntry(m_history.GetPosition())));
}

void CPlot3DViewScene::OnNextView()
{
    // The last entry is where going forward stops: with 3 entries, position 2 has nothing after
    // it.
    if (m_history.IsAtEnd() || m_history.GetPosition() + 1 >= m_history.GetCount())
        return;
    m_history.SetPosition(m_history.GetPosition() + 1);
    ApplyViewState(static_cast<const C3DViewState*>(m_history.GetEntry(m_history.GetPosition())));
}

bool CPlot3DViewScene::CanPreviousView() const
{
    // Tests the same count and position as OnPreviousView, so the command is greyed when it would
    // do nothing.
    return HasScene() && m_history.GetCount() > 0 && m_history.GetPosition() > 0;
}

bool CPlot3DViewScene::CanNextView() const
{
    return HasScene() && !m_history.IsAtEnd() && m_history.GetPosition() + 1 < m_history.GetCount();
}

void CPlot3DViewScene::OnResetView()
{
    ResetCamera();
    m_history.Clear();
    // The document's view steps go together with the history entries they stand for; otherwise an
    // undo would ask for a view that is gone. The reset itself cannot be undone.
    m_doc.GetHistoryPart().RemoveUndoSteps(CPlotUndoSteps::step3DView);
    if (GetSafeHwnd())
        Invalidate();
}

void CPlot3DViewScene::OnStandardView(UINT id)
{
    // Guards the table access below: other command numbers would index outside the seven entries.
    if (id < kFrontViewCommand || id > kIsometricViewCommand)
        return;
    const TStandardView& view = kStandardViews[id - kFrontViewCommand];
    // Rotation, zoom and pan change inside one recorded change, so a single undo brings the whole
    // earlier view back.
    BeginRecordedChange();
    m_rotationTool->SetRotation(view.angle, view.axis[0], view.axis[1], view.axis[2]);
    m_zoomTool->SetZoom(0.8);
    m_panTool->SetPan(0, 0);
    m_panTool->UpdateScrollBars();
    EndRecordedChange();
    if (GetSafeHwnd())
        Invalidate();
}

// ---- Fog mode ------------------------------------------------------------------------------

void CPlot3DViewScene::ToggleFogMode()
{
    m_fogMode = m_fogMode ? 0 : 1;
    const bool gl = HasContext() && m_drawable.MakeCurrent();
    if (m_fogMode)
    {
        CSVarDescriptor* variable = nullptr;
        // These extremes mean that no range was found. If BuildFogTexture leaves them, or did not
        // run for want of a context, the palette range below stays untouched.
        double low = -DBL_MAX, high = DBL_MAX;
        const bool ranged = gl && BuildFogTexture(&variable, &low, &high, true);
        m_fogHidden.clear();
        std::vector<CObjManSection*> shown;
        ForEachSectionNode(m_doc.GetSections(),
                           [&](CObjManSection& node)
                           {
                               if (!node.HasFlags(CObjManNode::kHidden))
                                   shown.push_back(&node);
                           });
        // Only sections visible at this moment are hidden and remembered, so those the user had
        // already hidden stay hidden when the fog goes off.
        for (CObjManSection* node : shown)
        {
            m_fogHidden.push_back(node);
            (void)m_doc.ToggleObjectHidden(node);
        }
        if (variable && ranged && low > -DBL_MAX && high < DBL_MAX)
            m_doc.GetVariablePart().SetVariablePaletteRange(variable, low, high);
    }
    else
    {
        // Only nodes still in the tree: a section deleted meanwhile is gone from the list.
        std::vector<CObjManSection*> remembered;
        ForEachSectionNode(m_doc.GetSections(),
                           [&](CObjManSection& node)
                           {
                               // The remembered pointers are only compared here, not followed,
                               // because their nodes may have been deleted meanwhile.
                               if (std::find(m_fogHidden.begin(), m_fogHidden.end(), &node) !=
                                   m_fogHidden.end())
                                   remembered.push_back(&node);
                           });
        for (CObjManSection* node : remembered)
        {
            if (kFogOffShowsSections)
                (void)m_doc.SetObjectHidden(node, false);
            else
                (void)m_doc.ToggleObjectHidden(node);
        }
        m_fogHidden.clear();
        // Without a current context the texture and its flag stay as they are, and DestroyContext
        // deletes it later.
        if (gl && m_fogTexturePresent)
        {
            glDeleteTextures(1, &m_fogTexture);
            m_fogTexturePresent = 0;
        }
    }
    if (GetSafeHwnd())
        Invalidate();
}

// ---- Commands ------------------------------------------------------------------------------

bool CPlot3DViewScene::RunCommand(UINT id)
{
    // A disabled command stops here, so the cases below can rely on its conditions; hiding, for
    // example, is reached only with a current object.
    if (!GetCommandState(id).enabled)
        return false;
    CObjManNode* current = m_doc.GetCurrentObject();
    switch (id)
    {
    case kFitObjectCommand:
        return FitNode(current);
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
    case ID_FILE_PRINT_PREVIEW:
        return TRegistry<IWindowHost>::Get().PrintPage(
            m_doc.GetTitle(),
            [this](CDC& dc, const TPrintPage& page) { m_pictures.OnPrint(dc, page); },
            id == ID_FILE_PRINT_PREVIEW, GetPeer());
    case kAviParticlesCommand:
        return ExportAvi(IAnimationFrameCreator::kParticles) != FALSE;
    case kAviTimeStepsCommand:
        return ExportAvi(IAnimationFrameCreator::kTimeSteps) != FALSE;
    case kAviSectionPositionsCommand:
        return ExportAvi(IAnimationFrameCreator::kSectionPositions) != FALSE;
    case kStartAnimationCommand:
        ToggleStreamlineAnimation();
        return true;
    case kHideSelectedCommand:
        return m_doc.ToggleObjectHidden(current);
    case kUnhideAllCommand:
        m_doc.UnhideAllComponents();
        return true;
    case kShowOverheatedCommand:
        m_showOverheated = m_showOverheated ? 0 : 1;
        if (GetSafeHwnd())
            Invalidate();
        return true;
    case kFogCommand:
        ToggleFogMode();
        return true;
    case kMeshDisplayCommand:
        // The flag is flipped where GetSettings reads it: in the environment's settings if there
        // are any, else in the view's own defaults.
        if (m_env.settings)
            m_env.settings->m_bMeshDisplay = m_env.settings->m_bMeshDisplay ? 0 : 1;
        else
            m_defaultSettings->m_bMeshDisplay = m_defaultSettings->m_bMeshDisplay ? 0 : 1;
        m_doc.NotifyViews(nullptr, CPlot3DDoc::hintObjectLook);
        return true;
    case kZoomModeCommand:
    case kRotateModeCommand:
    case kMoveModeCommand:
    case kScreenshotModeCommand:
        // The move command chooses kModeSelect; the other three have a mode of their own.
        SetMode(id == kZoomModeCommand     ? kModeZoom
                : id == kRotateModeCommand ? kModeRotate
                : id == kMoveModeCommand   ? kModeSelect
                                           : kModeScreenshot);
        return true;
    case kResetViewCommand:
        OnResetView();
        return true;
    case kPreviousViewCommand:
        OnPreviousView();
        return true;
    case kNextViewCommand:
        OnNextView();
        return true;
    case kInsertTextCommand:
        (void)InsertMarkup(CObjManLabel::kText);
        return true;
    case kInsertLineCommand:
        (void)InsertMarkup(CObjManLabel::kLine);
        return true;
    case kInsertEllipseCommand:
        (void)InsertMarkup(CObjManLabel::kEllipse);
        return true;
    default:
        break;
    }
    if (id >= kFrontViewCommand && id <= kIsometricViewCommand)
    {
        OnStandardView(id);
        return true;
    }
    // The distance from the first command of the range is the appearance number, so the commands
    // must keep the order of the appearances. The range after it does the same for the root of all
    // components.
    if (id >= kAppearanceWireframeCommand && id <= kAppearanceVariableMaxCommand)
        return m_doc.SetObjectAppearance(current,
                                         static_cast<int>(id - kAppearanceWireframeCommand));
    if (id >= kAllWireframeCommand && id <= kAllVariableMaxCommand)
        return m_doc.SetObjectAppearance(m_doc.GetComponentsRoot(),
                                         static_cast<int>(id - kAllWireframeCommand));
    return false;
}

// The answer is the pair enabled and checked. RunCommand asks here first, so a new command also
// needs an entry here, or it will not run: unknown numbers give false for both.
TSceneCommandState CPlot3DViewScene::GetCommandState(UINT id) const
{
    const CObjManNode* current = m_doc.GetCurrentObject();
    const bool scene = HasScene();
    switch (id)
    {
    case kFitObjectCommand:
        return {scene && (dynamic_cast<const CObjManComp*>(current) ||
                          dynamic_cast<const CObjManGroupComp*>(current)),
                false};
    case kHideSelectedCommand:
        return {current != nullptr, current && current->HasFlags(CObjManNode::kHidden)};
    case kAviParticlesCommand:
        return {scene && m_doc.GetStreamlines() && m_doc.GetStreamlines()->CountLeaves() > 0,
                false};
    case kAviTimeStepsCommand:
        // One time step gives nothing to animate, so at least two are needed.
        return {scene && m_doc.GetTimeStepCount() > 1, false};
    case kStartAnimationCommand:
        // Stays enabled while the animation runs, even if the streamlines have gone, so that it
        // can still be stopped.
        return {scene && (m_animating || !m_streamlines.empty()), m_animating != 0};
    case kAviSectionPositionsCommand:
        return {scene, false};
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
    case ID_FILE_PRINT_PREVIEW:
        return {scene, false};
    case kUnhideAllCommand:
        return {scene, false};
    case kShowOverheatedCommand:
        return {true, m_showOverheated != 0};
    case kFogCommand:
        return {scene, m_fogMode != 0};
    case kMeshDisplayCommand:
        return {true, GetSettings().m_bMeshDisplay != 0};
    case kZoomModeCommand:
        return {scene, m_mode == kModeZoom};
    case kRotateModeCommand:
        return {scene, m_mode == kModeRotate};
    case kMoveModeCommand:
        return {true, m_mode == kModeSelect};
    case kScreenshotModeCommand:
        return {scene, m_mode == kModeScreenshot};
    case kResetViewCommand:
        return {scene, false};
    case kPreviousViewCommand:
        return {CanPreviousView(), false};
    case kNextViewCommand:
        return {CanNextView(), false};
    case kInsertTextCommand:
    case kInsertLineCommand:
    case kInsertEllipseCommand:
        return {HasResults() && m_doc.GetMarkUps() != nullptr, false};
    default:
        break;
    }
    if (id >= kFrontViewCommand && id <= kIsometricViewCommand)
    {
        // Checked only while the whole camera matches the standard view. The exact comparison with
        // 0.8 and 0 fits because OnStandardView sets these same values; a zoom or pan afterwards
        // takes the check mark away.
        const auto& view = kStandardViews[id - kFrontViewCommand];
        return {true,
                m_rotationTool->IsRotation(view.angle, view.axis[0], view.axis[1], view.axis[2]) &&
                    GetZoom() == 0.8 && GetPanX() == 0 && GetPanY() == 0};
    }
    if (id >= kAppearanceWireframeCommand && id <= kAppearanceVariableMaxCommand)
    {
        const auto mode = static_cast<std::uint32_t>(id - kAppearanceWireframeCommand);
        // Without a selected object that has an appearance, the whole range is disabled and
        // unchecked.
        if (!current || !current->HasFlags(CObjManNode::kHasAppearance))
            return {false, false};
        const int image = current->GetImageIndex();
        const bool enabled =
            !(mode == CObjManNode::kVariableColour && (image == 55 || image == 56));
        return {enabled, current->GetAppearance() == mode};
    }
    if (id >= kAllWireframeCommand && id <= kAllVariableMaxCommand)
        return {m_doc.GetComponentsRoot() != nullptr, false};
    // The mode, camera, picture, print and AVI rows wait for their code.
    return {false, false};
}

TSceneStatusTexts CPlot3DViewScene::GetStatusTexts() const
{
    TSceneStatusTexts texts;
    if (const CSVarDescriptor* variable = GetCurrentScalarVar())
    {
        texts.layout = 1;
        // The text must contain one %s, which takes the variable's title; the English text serves
        // when the string table has none.
        const CString format =
            LoadResStringOr(kIdsComponentVariable, "Component Surface Variable: %s");
        texts.panes[1] = FormatString(format.GetString(), variable->m_title.GetString());
    }
    if (const auto* node = dynamic_cast<const CObjManSection*>(m_doc.GetCurrentObject()))
        if (const CPlotSection* section = node->GetSection())
        {
            // Indexed by the section's normal: 0 is an XY plane, 1 an XZ plane and 2 a YZ plane.
            // The clamp below keeps another number inside the table.
            static const unsigned int formats[3] = {kIdsXySection, kIdsXzSection, kIdsYzSection};
            const int normal = std::clamp(section->GetNormal(), 0, 2);
            // While the section is dragged its object is ahead of the document.
            const double model = m_currentSection && m_currentSection->GetSection() == section
                                     ? m_currentSection->GetModelPosition()
                                     : section->GetPosition();
            // The position is held in model units, so it is converted to the user's length unit
            // before it goes into the text.
            const double position = m_doc.GetUnitsTable().ToDisplay(kLengthQuantity, model, false);
            const CString format = LoadResString(formats[normal]);
            texts.panes[0] = FormatString(format.GetString(), position);
        }
    return texts;
}

void CPlot3DViewScene::UpdatePaletteTextures()
{
    // The palette and fog textures are renewed together; OnUpdate counts on this and leaves out
    // its own fog rebuild after this call. The context must be current.
    m_renderer.LoadPaletteTexture();
    (void)m_renderer.BuildFogTexture(nullptr, nullptr, nullptr, false);
}
