// CPlot3DViewScene: the 3-D results view. It shows the loaded results as a scene of component
// objects inside the domain's wireframe, builds and rebuilds its scene objects from the
// document's update hints, renders them with fixed-function OpenGL in passes (faces, edges,
// labels, sections, streamlines, fog, gadgets, overlays), picks through the selection buffer
// and carries the commands that need only the view. Scene coordinates map the domain's
// bounding cube onto [-1, 1] on every axis.
#pragma once

#include "viewer/commands/ViewerCommandIds.h"
#include "viewer/views/scene3d/CSceneAnimation.h"
#include "viewer/views/scene3d/CSceneInput.h"
#include "viewer/views/scene3d/CSceneMarkUpDrawer.h"
#include "viewer/views/scene3d/CSceneMarkerDrawer.h"
#include "viewer/views/scene3d/CScenePictures.h"
#include "viewer/views/scene3d/CSceneRenderer.h"
#include "viewer/views/scene3d/ExportAviAnimation.h"
#include "viewer/views/scene3d/IAnimationFrameCreator.h"
#include "viewer/views/scene3d/TAreaSelection.h"

#include "viewer/document/IPlotSceneView.h"
#include "viewer/document/IPlotUpdateReceiver.h"
#include "viewer/document/IPlotViewHistory.h"

#include "viewer/settings/CStateHistory.h"

#include "viewer/fields/TMatrix4x4.h"

#include "common/gl/TGLDrawable.h"

#include "platform/CString.h"
#include "platform/window/CWnd.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct AviExportSettings;
class C3DViewState;
class CDC;
class CModelViewSettings;
class CObjManLabel;
class CObjManNode;
class CPaletteTable;
class CPlot3DDoc;
class CUnitsTable;
class CPlotComponent;
class CScenePackage;
class CSceneComponent;
class CSceneComponentBatches;
class CSceneScalarRect;
class CSceneSection;
class CSceneStreamtrace;
class CSectionViewSettings;
class CSVarDescriptor;
class ISectionDragTarget;
class TDragCursorPos;
class TDragPan;
class TDragRotation;
class TDragSectionPos;
class TDragValue;
class TDragZoom;
class TGLAxesTriad;
class TGLCursor3D;
class TGLlabels;
struct TCursorDragLine;
struct TGLFontSpec;
struct TGLMatrices;
struct TDibImage;
struct TPaletteEntry;

/// What a pick found: the pick-list object of the nearest hit and the names below it.
struct TScenePickResult
{
    const void* object = nullptr;
    /// What the object is (CPlot3DViewScene::EPickKind).
    int kind = 0;
    int nameCount = 0;
    std::uint32_t names[16] = {};
};

/// Whether a command of the view is on, and checked.
struct TSceneCommandState
{
    bool enabled = false;
    bool checked = false;
    bool operator==(const TSceneCommandState&) const = default;
};

/// The status bar's texts: layout 0 one pane, 1 two panes.
struct TSceneStatusTexts
{
    int layout = 0;
    CString panes[2];
};

class CPlot3DViewScene : public CWnd,
                         public IPlotUpdateReceiver,
                         public IPlotSceneView,
                         public IPlotViewHistory,
                         public IAnimationFrameCreator
{
public:
    /// The particle timer: its id and period (ms).
    static constexpr UINT_PTR kParticleTimer = 1341;
    static constexpr UINT kParticleTimerPeriod = 40;
    /// Selection-buffer size of a pick.
    static constexpr int kSelectBufferSize = 4096;
    /// The fog lattice's side.
    static constexpr int kFogSize = 64;
    /// Pick-list capacity at least.
    static constexpr int kMinPickCapacity = 16;
    /// What a pick-list object is.
    enum EPickKind
    {
        kPickOther = 0,
        kPickNode = 1,   ///< a CObjManNode (probes, monitor points)
        kPickVertex = 2, ///< a CVertex of the document's vertex list
    };
    /// Entries of the camera history.
    static constexpr int kHistoryLimit = 100;
    /// Interaction modes.
    enum EMode
    {
        kModeZoom = 0,
        kModeRotate = 1,
        kModeSelect = 2,
        kModeScreenshot = 3,
    };

    /// What the view reads of the application: its 3-D view settings (null: defaults), the
    /// palettes (null: a grey ramp), the label font (null: no letters) and where skipped
    /// components are reported (null: standard error).
    struct TEnvironment
    {
        CModelViewSettings* settings = nullptr;
        /// The section views' settings, whose vector counts and sizes the sections' arrows
        /// share (null: defaults).
        const CSectionViewSettings* sectionSettings = nullptr;
        const CPaletteTable* palettes = nullptr;
        const TGLFontSpec* labelFont = nullptr;
        std::function<void(const CString&)> log;
        /// The AVI export's settings (null: defaults) and how the user chooses a film's file
        /// and settings (null: no film is made).
        AviExportSettings* avi = nullptr;
        TAviFilmChooser chooseFilm;
        /// The units the extremum dialog shows and switches (null: the document's own).
        CUnitsTable* units = nullptr;
        /// Tells the user the screenshot area is on the clipboard (null: a message box).
        std::function<void(const CString&)> showNotice;
        /// Runs a command of the main window later, as its menu would (null: sent to the
        /// framework's main window when there is one).
        std::function<void(UINT)> postMainCommand;
    };

    explicit CPlot3DViewScene(CPlot3DDoc& doc);
    CPlot3DViewScene(CPlot3DDoc& doc, TEnvironment environment);
    ~CPlot3DViewScene() override;

    /// Makes the window on the registered GL surface factory; the document learns the view.
    /// The context comes with the first result (or EnsureContext): until then the view paints
    /// its background without GL.
    BOOL CreateView(CWnd* parent, const CRect& rect, UINT id);
    bool HasContext() const { return m_drawable.GetSurface() != nullptr; }
    /// Makes the window's context if it has none yet; false when there is none to be had
    /// (message 184 is shown once, the view stays and draws nothing with GL).
    bool EnsureContext();
    TGLDrawable& GetDrawable() { return m_drawable; }
    CPlot3DDoc& GetDocument() const { return m_doc; }
    const CModelViewSettings& GetSettings() const;
    const CSectionViewSettings& GetSectionSettings() const;
    /// The current palette's 256 entries.
    const TPaletteEntry* GetPalette() const;

    // Document updates
    void OnUpdate(IPlotUpdateReceiver* sender, std::uint32_t hint) override;
    void OnInitialUpdate() { OnUpdate(nullptr, 0x8000); }

    // IPlotSceneView
    CSVarDescriptor* GetLegendVariable() const override;
    CSVarDescriptor* GetPaletteVariable() const override;
    CSVarDescriptor* GetCurrentScalarVar() const override;
    void ToggleFogMode() override;
    bool GetSceneClientSize(int& width, int& height) const override
    {
        if (m_clientWidth <= 0 || m_clientHeight <= 0)
            return false;
        width = m_clientWidth;
        height = m_clientHeight;
        return true;
    }
    bool FitSceneToNode(const CObjManNode* node) override { return FitNode(node); }
    /// Posts "Start Animation" to the view's window (nothing without one).
    void PostStartAnimation() override { m_animation.PostStartAnimation(); }
    void GetStreamlineTransform(TStreamTransform& transform) const override;
    bool IsStreamlineAnimationRunning() const override { return IsAnimating(); }
    void GetSceneRotation(double rotation[16]) const override;
    void RotateSceneBy(const double axis[3], double angle) override { RotateBy(axis, angle); }
    void RedrawScene() override
    {
        if (GetSafeHwnd())
            Invalidate();
    }

    // The scene
    void BuildScene();
    void FreeScene();
    bool HasScene() const { return m_package != nullptr; }
    const TMatrix4x4& GetSceneMatrix() const { return m_sceneMatrix; }
    const TMatrix4x4& GetInverseSceneMatrix() const { return m_inverseSceneMatrix; }
    /// Minimum then maximum corner in scene coordinates.
    const double* GetSceneBox() const { return m_sceneBox; }
    /// The box the sections move in (scene coordinates, minimum then maximum corner).
    const double* GetClipBox() const { return m_clipBox; }
    CScenePackage* GetPackage() const { return m_package.get(); }
    const std::vector<std::unique_ptr<CSceneComponent>>& GetComponents() const
    {
        return m_components;
    }
    /// The display lists the components draw through.
    const CSceneComponentBatches& GetComponentBatches() const { return *m_componentBatches; }
    const std::vector<std::unique_ptr<CSceneSection>>& GetSectionObjects() const
    {
        return m_sections;
    }
    /// The section object of the document's current section, or null.
    CSceneSection* GetCurrentSectionObject() const { return m_currentSection; }
    const std::vector<std::unique_ptr<CSceneScalarRect>>& GetScalarRects() const
    {
        return m_scalarRects;
    }
    TGLCursor3D& GetCursor() const { return *m_cursor; }
    TGLlabels& GetLabels() const { return *m_labels; }
    /// A length in model units in scene units along the axis of the largest scene extent.
    double ModelToSceneLength(double length) const;
    bool IsShowOverheated() const { return m_showOverheated != 0; }
    bool IsFogMode() const { return m_fogMode != 0; }
    bool HasFogTexture() const { return m_fogTexturePresent != 0; }

    // Rebuilds the hints ask for (the streamline objects come with their code)
    virtual void RebuildSectionObjects();
    virtual void RemarkCurrentSection();
    virtual void UpdateSectionPlanes();
    virtual void BuildScalarRects();
    virtual void BuildStreamlineObjects();
    void FreeSectionObjects();
    void FreeStreamlineObjects();
    virtual void RefreshStreamlines(bool retrace);
    /// The streamline objects, in the tree order of the Streamlines group.
    const std::vector<std::unique_ptr<CSceneStreamtrace>>& GetStreamlineObjects() const
    {
        return m_streamlines;
    }
    /// Every streamline object takes the flag (the timer is not touched).
    void SetAnimating(bool animating);
    bool IsAnimating() const { return m_animating != 0; }
    /// Moves the particles of every streamline on by `elapsed`.
    void AnimateStreamlines(double elapsed);
    /// Stops the animation and its timer when it runs; else starts both with every
    /// streamline's particles from their beginning.
    void ToggleStreamlineAnimation() { m_animation.ToggleStreamlineAnimation(); }
    void StartParticleTimer() { m_animation.StartParticleTimer(); }
    void StopParticleTimer() { m_animation.StopParticleTimer(); }
    bool IsParticleTimerRunning() const { return m_particleTimer != 0; }
    /// A tick of the particle timer: every animating streamline whose particles have not run
    /// out moves on by the time since the last tick; when none does, the animation stops.
    void OnTimer(UINT_PTR id) { m_animation.OnTimer(id); }
    /// Every component object takes the component variable (none: nothing).
    virtual void UpdateComponentColors();
    /// Every component object rebuilds its custom and overheated looks.
    virtual void RebuildComponentLooks();

    // Camera: the values live in the drag tools
    void ResetCamera();
    /// Fits the camera to the node's box (recorded); false when it has none.
    bool FitNode(const CObjManNode* node);
    /// Fits the camera to a box in scene coordinates (recorded). A box without extent is
    /// fitted as one of 1 % of the scene's size.
    void FitBox(const double boxMin[3], const double boxMax[3]);
    double GetZoom() const;
    void SetZoom(double zoom);
    /// Pan x and y.
    double GetPanX() const;
    double GetPanY() const;
    void SetPan(double x, double y);
    /// Column-major, as GL takes it.
    const double* GetRotation() const;
    void SetRotation(const double rotation[16]);
    /// Turns the camera by `angle` radians about the axis (not recorded).
    void RotateBy(const double axis[3], double angle);
    TDragZoom& GetZoomTool() const { return *m_zoomTool; }
    TDragPan& GetPanTool() const { return *m_panTool; }
    TDragRotation& GetRotationTool() const { return *m_rotationTool; }
    TDragSectionPos& GetSectionTool() const { return *m_sectionTool; }
    TDragCursorPos& GetCursorTool() const { return *m_cursorTool; }
    TAreaSelection& GetAreaTracker() { return m_area; }

    // Camera states and their history
    /// A snapshot of the camera (the caller owns it).
    std::unique_ptr<C3DViewState> CreateViewState() const;
    /// Takes the camera of the state (null: nothing); neither recorded nor announced.
    void ApplyViewState(const C3DViewState* state);
    /// Before a recorded camera change: the present camera becomes the pending snapshot.
    void BeginRecordedChange();
    /// After it: the history commits; a committed snapshot becomes a 3-D view undo step.
    void EndRecordedChange();
    void OnPreviousView() override;
    void OnNextView() override;
    std::unique_ptr<CObject> CreateViewSnapshot() const override;
    void ApplyViewSnapshot(const CObject* snapshot) override;
    bool CanPreviousView() const;
    bool CanNextView() const;
    /// The default camera; the history is emptied and the document forgets the view's steps.
    void OnResetView();
    /// One of the seven standard views (recorded).
    void OnStandardView(UINT id);
    const CStateHistory& GetHistory() const { return m_history; }

    // Overlay markers and mark-ups: each kind has its drawer.
    const CSceneMarkerDrawer& GetMarkerDrawer() const { return m_markerDrawer; }
    const CSceneMarkUpDrawer& GetMarkUpDrawer() const { return m_markUpDrawer; }
    /// A new mark-up of `kind` at the point of the last right click. A point outside the client
    /// area (none yet, or the window shrank) becomes the client's centre, lifted 160 pixels
    /// when the centre lies lower than that, and stays the point for the next mark-up. A text
    /// opens its dialog and goes again when that is not left with OK.
    CObjManLabel* InsertMarkup(int kind) { return m_input.InsertMarkup(kind); }
    /// While the measure panel is shown the measure and its snap points are drawn and the
    /// pointer's hover picks the vertex under it.
    void SetMeasureMode(bool on) { m_input.SetMeasureMode(on); }
    bool IsMeasureMode() const { return m_measureMode; }
    int GetHighlightedVertex() const { return m_highlightedVertex; }
    /// Picks the vertex under the point (measure mode only); true when the highlight changed.
    bool UpdateHoverVertex(CPoint point) { return m_input.UpdateHoverVertex(point); }

    // Interaction
    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_input.SetMode(mode); }
    /// Ends the drag under way at the point (recorded), or cancels it without one.
    void StopDrag(const CPoint* point) { m_input.StopDrag(point); }
    bool IsDragActive() const { return m_dragActive; }
    bool IsButtonCaptured() const { return m_buttonCaptured != 0; }
    /// The result of the pick at the last left or right press.
    const TScenePickResult& GetClickedPicks() const { return m_clickedPicks; }
    /// Whether the pick at the press hit one of the 3-D cursor's axis handles, and its line.
    bool GetPressedCursorHandle(TCursorDragLine& line) const
    {
        return m_input.GetPressedCursorHandle(line);
    }
    /// The section the section tool drags: the current object when it is a section.
    void UpdateDragTargets() { m_input.UpdateDragTargets(); }
    /// The texts of the "Unhide Recently Hidden Objects" submenu, newest first (at most ten;
    /// "Empty" when none).
    std::vector<CString> GetRecentlyHiddenItems() const { return m_input.GetRecentlyHiddenItems(); }

    // What the tools ask of the frames
    /// Makes the context current and takes the matrices of a frame; false without a context.
    bool CaptureDragMatrices(TGLMatrices& matrices)
    {
        return m_input.CaptureDragMatrices(matrices);
    }
    /// The depth buffer's value at the window pixel (column, row from the bottom).
    float ReadDepth(int x, int row) { return m_input.ReadDepth(x, row); }

    // Rendering
    void InitGLState() { m_renderer.InitGLState(); }
    virtual void UpdatePaletteTextures();
    void SetProjection(int width, int height, double pixelAspect, int perspective)
    {
        m_renderer.SetProjection(width, height, pixelAspect, perspective);
    }
    void GetAspectScale(int width, int height, double pixelAspect, double& sx, double& sy) const
    {
        m_renderer.GetAspectScale(width, height, pixelAspect, sx, sy);
    }
    /// One frame into the current draw buffer; the caller swaps.
    void RenderScene(int pick) { m_renderer.RenderScene(pick); }
    /// Renders the view into its window (when it has a context) and shows it.
    void Repaint();
    bool PickAt(int x, int y, TScenePickResult& result) { return m_renderer.PickAt(x, y, result); }
    int AddPickItem(const void* object, int kind = kPickOther)
    {
        return m_renderer.AddPickItem(object, kind);
    }
    const void* GetPickItem(int index) const { return m_renderer.GetPickItem(index); }
    int GetPickKind(int index) const { return m_renderer.GetPickKind(index); }
    int GetPickCount() const { return static_cast<int>(m_pickItems.size()); }
    int GetExtremumMarkerIndex(const void* token) const
    {
        return m_renderer.GetExtremumMarkerIndex(token);
    }
    void CreateSceneGLResources() { m_renderer.CreateSceneGLResources(); }
    void ReleaseSceneGLResources() { m_renderer.ReleaseSceneGLResources(); }
    /// The fog variable, its significant range (range only) or the fog texture; false when
    /// nothing was done.
    bool BuildFogTexture(CSVarDescriptor** variable, double* low, double* high, bool rangeOnly)
    {
        return m_renderer.BuildFogTexture(variable, low, high, rangeOnly);
    }
    /// The size of the client area that frames are drawn for.
    int GetClientWidth() const { return m_clientWidth; }
    int GetClientHeight() const { return m_clientHeight; }
    /// For pictures drawn elsewhere: the projection is then set by the caller.
    void SetOutput(bool output, double scale) { m_renderer.SetOutput(output, scale); }
    double GetOutputScale() const { return m_outputScale; }

    // Pictures: files, pages and the clipboard.
    CScenePictures& GetPictures() { return m_pictures; }
    /// The picture helper's SaveImage.
    bool SaveImage(const char* path, CSize size) { return m_pictures.SaveImage(path, size); }
    /// The largest tile side of pictures (0: the context's limit); for trying tiles on
    /// small pictures.
    void SetOutputTileLimit(int limit) { m_outputTileLimit = limit; }
    /// Freezes the window on its present picture (rendered once, shown until thawed) or thaws
    /// it; nothing when the state is already the one asked for.
    void SetFrozen(bool frozen) { m_animation.SetFrozen(frozen); }
    bool IsFrozen() const { return m_frozen; }

    // Films
    /// A film of `mode` (IAnimationFrameCreator::EMode) of the client's size, widened by the
    /// legend when there is one. TRUE when the film was written.
    BOOL ExportAvi(int mode) { return m_animation.ExportAvi(mode); }
    bool BeginFrames(int mode, CDC& frameDC, double frameRate, int totalFrames, CSize frameSize,
                     CObject*& context) override
    {
        return m_animation.BeginFrames(mode, frameDC, frameRate, totalFrames, frameSize, context);
    }
    bool RenderFrame(int index, CObject* context) override
    {
        return m_animation.RenderFrame(index, context);
    }
    bool EndFrames(CObject* context) override { return m_animation.EndFrames(context); }

    // Commands
    bool RunCommand(UINT id);
    TSceneCommandState GetCommandState(UINT id) const;
    TSceneStatusTexts GetStatusTexts() const;
    /// Writes the status texts into the main status bar (SetLayout, SetText, as the viewer's
    /// status bar offers them).
    template <class Bar> void UpdateStatusBar(Bar& bar) const
    {
        const TSceneStatusTexts texts = GetStatusTexts();
        bar.SetLayout(texts.layout);
        if (texts.layout == 1)
            bar.SetText(1, texts.panes[1].GetString());
        bar.SetText(0, texts.panes[0].GetString());
    }

    /// Restores the window context's state after the window goes (also from the destructor).
    void DestroyContext();

    // Messages
    void OnLButtonDown(UINT flags, CPoint point) { m_input.OnLButtonDown(flags, point); }
    void OnLButtonUp(UINT flags, CPoint point) { m_input.OnLButtonUp(flags, point); }
    void OnLButtonDblClk(UINT flags, CPoint point) { m_input.OnLButtonDblClk(flags, point); }
    void OnMButtonDown(UINT flags, CPoint point) { m_input.OnMButtonDown(flags, point); }
    void OnMButtonUp(UINT flags, CPoint point) { m_input.OnMButtonUp(flags, point); }
    LRESULT OnMButtonDownMessage(WPARAM wParam, LPARAM lParam)
    {
        return m_input.OnMButtonDownMessage(wParam, lParam);
    }
    LRESULT OnMButtonUpMessage(WPARAM wParam, LPARAM lParam)
    {
        return m_input.OnMButtonUpMessage(wParam, lParam);
    }
    LRESULT OnMouseWheelMessage(WPARAM wParam, LPARAM lParam)
    {
        return m_input.OnMouseWheelMessage(wParam, lParam);
    }
    void OnRButtonDown(UINT flags, CPoint point) { m_input.OnRButtonDown(flags, point); }
    void OnMouseMove(UINT flags, CPoint point) { m_input.OnMouseMove(flags, point); }
    BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint)
    {
        return m_input.OnMouseWheel(flags, delta, screenPoint);
    }
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
    {
        return m_input.OnSetCursor(wnd, hitTest, message);
    }
    void OnKeyDown(UINT key, UINT repeat, UINT flags) { m_input.OnKeyDown(key, repeat, flags); }
    void OnKeyUp(UINT key, UINT repeat, UINT flags) { m_input.OnKeyUp(key, repeat, flags); }
    void OnSysKeyDown(UINT key, UINT repeat, UINT flags)
    {
        m_input.OnSysKeyDown(key, repeat, flags);
    }
    void OnCancelMode() { m_input.OnCancelMode(); }
    void OnHScroll(UINT code, UINT position, CWnd* bar) { m_input.OnHScroll(code, position, bar); }
    void OnVScroll(UINT code, UINT position, CWnd* bar) { m_input.OnVScroll(code, position, bar); }
    /// The position a scroll code moves bar SB_HORZ or SB_VERT to: a tenth of a page or a page
    /// either way, the thumb's track position, the top or the bottom, else where it is;
    /// clamped to the positions that keep the page inside the range. 0 without the bar.
    int GetNewScrollPos(int bar, UINT code) { return m_input.GetNewScrollPos(bar, code); }
    /// The context menu's recently hidden objects, newest first.
    void OnUnhideRecent(UINT id) { m_input.OnUnhideRecent(id); }
    void OnStartAnimation() { (void)RunCommand(kStartAnimationCommand); }

private:
    void OnSize(UINT type, int width, int height);
    void OnPaint();
    /// The context's own state: what the view draws with, and the scene when it has a
    /// result but could not build it yet.
    void SetUpContext();
    void OnDestroy();
    void Log(const CString& text) const;
    /// The frozen picture over the whole window.
    void DrawFrozenImage() { m_animation.DrawFrozenImage(); }
    bool HasResults() const;

    CPlot3DDoc& m_doc;
    TEnvironment m_env;
    std::unique_ptr<CModelViewSettings> m_defaultSettings;
    std::unique_ptr<CSectionViewSettings> m_defaultSectionSettings;
    TGLDrawable m_drawable;
    /// The context could not be made: it is not tried again.
    bool m_contextFailed = false;
    /// The update that makes the context builds the scene itself: the context's set-up leaves
    /// it.
    bool m_sceneBuiltByUpdate = false;
    bool m_creatingWindow = false;
    float m_glVersion = 0;
    double m_mmPerPixelX = 25.4 / 96;
    double m_mmPerPixelY = 25.4 / 96;
    double m_pixelAspect = 1.0;
    int m_output = 0;
    /// The mark-up whose handle a drag moves; null while none.
    CObjManLabel* m_labelDrag = nullptr;

    double m_outputScale = 1.0;
    int m_outputTileLimit = 0;
    /// While a picture is rendered in tiles: the tile's lower-left pixel in the picture and
    /// the picture's size (0 x 0 otherwise).
    CPoint m_tileOrigin;
    CSize m_tiledSize;
    int m_clientWidth = 0;
    int m_clientHeight = 0;

    TMatrix4x4 m_sceneMatrix;
    TMatrix4x4 m_inverseSceneMatrix;
    double m_sceneBox[6] = {-1, -1, -1, 1, 1, 1};
    double m_clipBox[6] = {-1, -1, -1, 1, 1, 1};
    double m_domainBox[6] = {};
    int m_triadViewport[4] = {};

    std::unique_ptr<TGLAxesTriad> m_triad;
    std::unique_ptr<TGLlabels> m_labels;
    std::unique_ptr<TGLCursor3D> m_cursor;
    std::unique_ptr<CScenePackage> m_package;
    std::vector<std::unique_ptr<CSceneComponent>> m_components;
    std::unique_ptr<CSceneComponentBatches> m_componentBatches;
    std::vector<std::unique_ptr<CSceneSection>> m_sections;
    std::vector<std::unique_ptr<CSceneStreamtrace>> m_streamlines;
    std::vector<std::unique_ptr<CSceneScalarRect>> m_scalarRects;
    CSceneSection* m_currentSection = nullptr;

    int m_showOverheated = 1;
    int m_fogMode = 0;
    int m_fogTexturePresent = 0;
    unsigned int m_fogTexture = 0;
    double m_fogScale[3] = {1, 1, 1};
    /// Section nodes the fog hid, to show again when it goes.
    std::vector<CObjManNode*> m_fogHidden;
    std::vector<CString> m_reportedSkips;

    // Camera and interaction
    std::unique_ptr<TDragZoom> m_zoomTool;
    std::unique_ptr<TDragPan> m_panTool;
    std::unique_ptr<TDragRotation> m_rotationTool;
    std::unique_ptr<TDragSectionPos> m_sectionTool;
    std::unique_ptr<TDragCursorPos> m_cursorTool;
    TAreaSelection m_area;
    CStateHistory m_history{kHistoryLimit};
    bool m_dragActive = false;
    int m_buttonCaptured = 0;
    CPoint m_pressPoint;
    TScenePickResult m_clickedPicks;
    TScenePickResult m_hoveredPicks;
    int m_mode = kModeSelect;
    int m_savedMode = kModeSelect;
    TDragValue* m_activeTool = nullptr;
    /// Where the context menu was last asked for (client pixels); where new mark-ups go.
    CPoint m_markupPoint{-1, -1};
    int m_highlightedVertex = -1;
    int m_animating = 0;
    UINT_PTR m_particleTimer = 0;
    unsigned long long m_lastParticleTick = 0;
    bool m_frozen = false;
    std::unique_ptr<TDibImage> m_frozenImage;

    std::vector<const void*> m_pickItems;
    std::vector<std::uint8_t> m_pickKinds;
    bool m_measureMode = false;
    std::size_t m_pickCapacity = 0;
    /// Tokens of the extremum markers in the pick list.
    char m_markerTokens[2] = {};

    CSceneMarkerDrawer m_markerDrawer{*this};
    CSceneMarkUpDrawer m_markUpDrawer{*this};
    CScenePictures m_pictures{*this};
    CSceneRenderer m_renderer{*this};
    CSceneInput m_input{*this};
    CSceneAnimation m_animation{*this};
    // The pictures render the scene in tiles through the view's output state.
    friend class CScenePictures;
    // The renderer draws the view's scene objects in its passes and keeps its GL resources.
    friend class CSceneRenderer;
    // The mouse and the keyboard drive the view's tools, mode and picks.
    friend class CSceneInput;
    // The animation and the films turn the view's particles, frames and frozen picture.
    friend class CSceneAnimation;

    DECLARE_MESSAGE_MAP()
};

/// The scene matrix of a domain box (min x, y, z, max x, y, z) and its inverse: the cube of
/// side the largest extent, centred on the domain, onto [-1, 1] on every axis.
void MakeSceneMatrices(const double domain[6], TMatrix4x4& scene, TMatrix4x4& inverse);

/// A clip plane a section asks for: its orientation (0 normal z, 1 y, 2 x), its position on
/// the normal axis (scene coordinates) and the side it keeps (0: below the plane, 1: above).
struct TSectionClip
{
    int orientation = 0;
    double position = 0;
    int side = 0;
};
/// The plane equations of the sections' clip planes: at most three per orientation, and no
/// more than the context offers (`maxPlanes`).
std::vector<std::array<double, 4>> MakeSectionClipPlanes(const std::vector<TSectionClip>& clips,
                                                         int maxPlanes);
