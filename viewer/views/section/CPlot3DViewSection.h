// CPlot3DViewSection: the two-dimensional view of the document's current section plane: its
// geometry model (client layout, zoomed image, scroll position, visible window, orientation per
// normal type), the mappings between window pixels, zoomed-image pixels and plane
// coordinates, the rasters sampled for the visible window, its reaction to document hints and
// its camera states with their history, and its printed pages, pictures and film frames. The
// window that shows it lends it its client size and draws what it composes.
#pragma once

#include "viewer/document/IPlotViewHistory.h"

#include "viewer/views/section/CSectionInput.h"
#include "viewer/views/section/CSectionMarkerDrawer.h"
#include "viewer/views/section/CSectionPictures.h"

#include "viewer/views/scene3d/ExportAviAnimation.h"
#include "viewer/views/scene3d/IAnimationFrameCreator.h"
#include "viewer/views/scene3d/TAreaSelection.h"

#include "viewer/fields/TArray3D.h"
#include "viewer/settings/CStateHistory.h"

#include "platform/CString.h"
#include "platform/paint/GdiTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct AviExportSettings;
class CDC;
class CFont;
class CObjManComp;
class CPlot3DDoc;
class CPlotComponent;
class CPlotSection;
class CSectionViewSettings;
class CSectViewState;
class CSVarDescriptor;
class CUnitsTable;
class CVVarDescriptor;
class IPlotSectionSource;
class CWnd;
struct TPrintPage;

/// How one kind of plane is turned and mirrored in the view.
struct SectionOrientation
{
    /// The in-plane axis (0 u, 1 v) that runs horizontally, and the other one.
    std::int32_t hAxis = 0;
    std::int32_t vAxis = 1;
    /// -1 when the horizontal axis runs from right to left.
    std::int32_t hSign = 1;
    /// -1 when the vertical axis runs from top to bottom.
    std::int32_t vSign = 1;

    void Reset() { *this = SectionOrientation(); }
    bool IsSwapped() const { return hAxis != 0; }
    void RotateClockwise();
    void RotateCounterClockwise();
    void FlipHorizontal() { hSign = -hSign; }
    void FlipVertical() { vSign = -vSign; }
    /// Default, then exchanged, flipped horizontally and vertically as the flags say.
    void Apply(int swap, int flipHorizontal, int flipVertical);
    bool operator==(const SectionOrientation&) const = default;
};

/// A probe the view marks: its 3-D position, and whether it is the document's current object.
struct TSectionProbeMark
{
    double m_point[3] = {0.0, 0.0, 0.0};
    bool m_current = false;
};

/// What the view asks of its surroundings while the user works in it (the window wires each to
/// the document and the main window; an unset one does nothing).
struct TSectionViewActions
{
    /// Makes the probe of `index` in the collected list the current object; -1: none.
    std::function<void(int index)> selectProbe;
    /// A new probe at the 3-D point, made the current object.
    std::function<void(const double xyz[3])> createProbe;
    /// Deletes the current object when it is a probe.
    std::function<void()> deleteCurrentProbe;
    /// Moves the current section up or down by step 0 (2 %), 1 (0.2 %) or 2 (10 %).
    std::function<void(bool up, int step)> stepSection;
    /// The main window shows its information-area bar / its probe bar.
    std::function<void()> showInfoBar;
    std::function<void()> showProbeBar;
    /// True when the probe bar exists and follows a probe of its own.
    std::function<bool()> probeBarHasSubject;
    /// The probe bar shows the values at the plane point of the section (`refresh`: also when
    /// the point is the one shown, whose values changed).
    std::function<void(CPlotSection* section, const double uv[2], bool refresh)> trackSectionPoint;
    /// The probe bar takes the document's current object as its subject again.
    std::function<void()> updateProbeBar;
    /// The sampled value under the pointer for the palette window's indicator.
    std::function<void(double value)> showValue;
};

/// One scroll bar as the view sets it.
struct TSectScrollBar
{
    int m_min = 0;
    int m_max = 0;
    int m_page = 0;
    int m_pos = 0;
    /// Shown disabled (no image).
    bool m_disabled = true;
};

class CPlot3DViewSection : public IPlotViewHistory, public IAnimationFrameCreator
{
public:
    /// The interaction modes.
    enum EMode
    {
        kModeZoom = 0,
        kModeMove = 1,
        kModeArea = 2,
    };
    /// The button of a drag.
    enum EDragButton
    {
        kDragLeft = 0,
        kDragMiddle = 1,
    };
    /// The cursor the pointer shows.
    enum ECursor
    {
        kCursorArrow = 0,
        kCursorZoom = 1,
        kCursorMove = 2,
        kCursorArea = 3,
        /// Left to the area selection's handles.
        kCursorAreaHandle = 4,
    };
    /// Wheel delta of one notch.
    static constexpr int kWheelNotch = 120;
    /// Longest status text.
    static constexpr int kStatusTextLimit = 127;
    /// Shifts of a probe placed where one already lies, at most.
    static constexpr int kProbeShiftLimit = 100;
    static constexpr double kMinZoom = 1.0;
    static constexpr double kMaxZoom = 100000.0;
    static constexpr int kHistoryLimit = 100;

    /// Bound to the document behind `source` (its current section) and to the program's
    /// section-view settings, whose orientations start the view's table. `units` (optional)
    /// converts the rulers' lengths.
    CPlot3DViewSection(IPlotSectionSource* source, CSectionViewSettings* settings,
                       const CUnitsTable* units = nullptr);
    ~CPlot3DViewSection();
    CPlot3DViewSection(const CPlot3DViewSection&) = delete;
    CPlot3DViewSection& operator=(const CPlot3DViewSection&) = delete;

    // Geometry

    /// Takes the document's current section and its variables (no section or no results: no
    /// image).
    void BindSection();
    /// A new client size (nothing for a zero size): layout, and the rasters sampled anew.
    void OnSize(const CRect& client);
    /// Recomputes every rectangle and the image sizes, keeping the relative scroll centre.
    void Layout();
    void SetScrollPosition(int x, int y, bool recomputeTicks);
    /// Samples the raster and/or the vector and colour grids for the visible window.
    void Refresh(bool raster, bool vectors);
    void UpdateDisplayExtents(bool recomputeTicks);
    /// Clamped into [kMinZoom, kMaxZoom]; the zoomed-image point at `anchorFraction` stays
    /// under `anchorPixel`.
    void SetZoom(double zoom, CPoint anchorPixel, const double anchorFraction[2]);
    void CentreOn(CPoint pixel);
    /// The text height of the label font (the layout reserves room for the unit label).
    void SetLabelTextHeight(int height) { m_labelTextHeight = height; }

    // Mappings

    void WindowToImage(CPoint pixel, CPoint& image, bool orient) const;
    void ImageToWindow(CPoint image, CPoint& pixel, bool orient) const;
    /// Plane coordinates of a window pixel, snapped to the pixel's size; in section axes (u, v)
    /// with `orient`, else in view axes.
    void PixelToWorld(CPoint pixel, double world[2], bool orient) const;
    /// `point` is in section axes (exchanged in place when swapped).
    void WorldToWindow(double point[2], CPoint& pixel) const;
    void WorldRectToWindowRect(const double rect[4], CRect& out) const;

    // Document hints

    void OnUpdate(std::uint32_t hint);
    /// After an update: the probe bar follows the cursor point again and takes its subject
    /// anew when the hint changed what it shows (nothing without a section).
    void UpdateProbeBar(std::uint32_t hint);

    // States and history

    /// A new record of the view now (owned by the caller).
    std::unique_ptr<CSectViewState> CreateViewState() const;
    void ApplyViewState(const CSectViewState* state);
    /// Before a recorded change: a snapshot becomes the pending entry.
    void BeginRecordedChange();
    /// After it: the pending entry is committed; the document hears of an undo step.
    void EndRecordedChange();
    void OnPreviousView() override;
    void OnNextView() override;
    std::unique_ptr<CObject> CreateViewSnapshot() const override;
    void ApplyViewSnapshot(const CObject* snapshot) override;
    /// Makes the view the document's section view (null: none): its committed changes
    /// become the document's undo steps of kind 2, whose Undo and Redo walk its history.
    void SetUndoDocument(CPlot3DDoc* doc);
    void OnResetView();
    bool CanPreviousView() const;
    bool CanNextView() const;
    /// Writes the current normal type's orientation into the settings.
    void SaveOrientationToSettings();
    /// Recorded orientation commands: flip, and quarter turns.
    void FlipHorizontal();
    void FlipVertical();
    void Rotate(bool clockwise);
    /// Called with 2 when a change was committed to the view history.
    std::function<void(int)> m_pushUndoStep;
    /// Called when every step of the view history is to leave the document's undo list.
    std::function<void(int)> m_removeUndoSteps;

    // Interaction (window points in client pixels; flags as the mouse messages carry them:
    // MK_SHIFT, MK_CONTROL)

    void SetMode(int mode) { m_input.SetMode(mode); }
    int GetMode() const { return m_mode; }
    int GetPreviousMode() const { return m_previousMode; }
    /// Left press: picks a probe under the point (or clears the current object), then starts
    /// the drag of the mode.
    void OnLButtonDown(UINT flags, CPoint point) { m_input.OnLButtonDown(flags, point); }
    void OnLButtonUp(UINT flags, CPoint point) { m_input.OnLButtonUp(flags, point); }
    /// Double click: in area mode on the area, true (the area is to be copied); elsewhere the
    /// corner turns the view, the rulers flip it, move mode centres on the point.
    bool OnLButtonDblClk(UINT flags, CPoint point) { return m_input.OnLButtonDblClk(flags, point); }
    void OnMButtonDown(UINT flags, CPoint point) { m_input.OnMButtonDown(flags, point); }
    void OnMButtonUp(UINT flags, CPoint point) { m_input.OnMButtonUp(flags, point); }
    void OnMouseMove(UINT flags, CPoint point) { m_input.OnMouseMove(flags, point); }
    /// Zooms about the pointer by 2^(0.05 d / 120) (the window layer hands on whole notches
    /// of smooth wheels). True: handled.
    bool OnMouseWheel(UINT flags, int delta, CPoint point, bool reverse)
    {
        return m_input.OnMouseWheel(flags, delta, point, reverse);
    }
    void OnRButtonDown() { m_input.OnRButtonDown(); }
    /// True when the context menu is to open.
    bool OnRButtonUp() { return m_input.OnRButtonUp(); }
    /// A scroll-bar request (SB_LINELEFT ... SB_ENDSCROLL) with the thumb's track position.
    void OnScroll(bool horizontal, UINT code, int trackPosition)
    {
        m_input.OnScroll(horizontal, code, trackPosition);
    }
    /// A key press: true when the area is to be copied (Enter on an area).
    bool OnKeyDown(UINT key, bool shift, bool control)
    {
        return m_input.OnKeyDown(key, shift, control);
    }
    void StartDrag(CPoint point, int button, UINT flags)
    {
        m_input.StartDrag(point, button, flags);
    }
    void StopDrag(bool commit) { m_input.StopDrag(commit); }
    bool IsDragging() const { return m_dragging != 0; }
    int GetDragButton() const { return m_dragButton; }
    /// The information-area rubber band (drag start to end) while it is drawn.
    bool GetRubberBand(CRect& band) const { return m_input.GetRubberBand(band); }
    /// The pointer moved (or the cursor is asked for) at `point`: the cursor point, the
    /// values there, and the cross; returns the cursor to show.
    int OnSetCursor(CPoint point, UINT flags) { return m_input.OnSetCursor(point, flags); }
    /// The mode cursor inside the image, else the arrow.
    int GetCursorForPoint(CPoint point) const { return m_input.GetCursorForPoint(point); }
    /// The cursor point of a pixel in the image (snapped), sampled with `sample`.
    void SetCursorFromPoint(CPoint point, bool sample)
    {
        m_input.SetCursorFromPoint(point, sample);
    }
    const double* GetCursorPoint() const { return m_cursorPoint; }
    double GetCursorValue() const { return m_cursorValue; }
    const double* GetCursorVector() const { return m_cursorVector; }
    const CPlotComponent* GetCursorComponent() const { return m_cursorComponent; }
    /// A probe at the plane point (section axes); (DBL_MAX, DBL_MAX): at the centre of the
    /// visible window. Where a probe lies already, shifted by 5 % of the visible extent along
    /// the plane's first axis.
    void InsertProbe(const double point[2], bool centre) { m_input.InsertProbe(point, centre); }
    /// The status-bar text at the cursor point: "[type] name", shortened to 127 characters.
    CString GetStatusText() { return m_input.GetStatusText(); }
    TAreaSelection& GetAreaSelection() { return m_area; }
    /// The area to copy, shown no more (the copy must not show its outline).
    void HideAreaForCopy() { m_area.Hide(); }
    /// After the copy: the area stays, the view moves on in move mode.
    void AreaCopied() { m_input.AreaCopied(); }
    TSectionViewActions m_actions;

    // Drawing

    /// Composes the whole picture into `dc` (the client rectangle): background, frame,
    /// rulers, then clipped to the image the raster, grid, footprints, vectors, information
    /// area, probes and extremes, then the orientation indicator and the cursor cross.
    void DrawAll(CDC& dc);
    /// The picture without what follows the pointer (the one the overlays are drawn over).
    void DrawComposition(CDC& dc);
    /// What follows the pointer: the area being chosen, the information-area rubber band and
    /// the cursor cross.
    void DrawOverlays(CDC& dc);
    void DrawComponentFootprints(CDC& dc);
    void DrawGrid(CDC& dc);
    void DrawVectors(CDC& dc);
    /// The cross at a window pixel (shown only inside the image) with the plane values there,
    /// or hidden.
    void SetCursorCross(CPoint pixel, bool shown);
    /// The cross to a new pixel (hidden outside the image).
    void MoveCursorCross(CPoint pixel) { SetCursorCross(pixel, true); }
    /// Shows the cross at its pixel again, or hides it.
    void ShowCursorCross(bool show) { SetCursorCross(m_crossPixel, show); }
    bool IsCursorCrossShown() const { return m_crossShown != 0; }
    /// The 256 palette colours (blue, green, red, reserved each), index 0 at the range minimum.
    void SetPalette(const std::uint8_t* entries);
    /// The label fonts (not owned; null: the context's font).
    void SetFonts(CFont* plain, CFont* vertical)
    {
        m_plainFont = plain;
        m_verticalFont = vertical;
    }
    void SetFocused(bool focused) { m_focused = focused; }
    /// The probes to mark (hidden ones left out by the caller).
    std::function<void(std::vector<TSectionProbeMark>&)> m_collectProbes;
    /// The state flags of a component's tree node (hidden 0x2, highlighted 0x8, 0x100000).
    std::function<std::uint32_t(const CObjManComp*)> m_nodeFlags;

    // Pages and pictures (logical units of 0.1 mm)

    CSectionPictures& GetPictures() { return m_pictures; }
    const CSectionPictures& GetPictures() const { return m_pictures; }
    /// The pictures' OnPrint and SaveImage.
    void OnPrint(CDC& dc, const TPrintPage& page) { m_pictures.OnPrint(dc, page); }
    bool SaveImage(const char* path, CSize size) { return m_pictures.SaveImage(path, size); }
    /// `point` in section axes (exchanged in place when swapped) onto the picture `q` of the
    /// visible window.
    void WorldToOutput(const CRect& q, double point[2], CPoint& pixel) const;
    /// The screen's resolution, which sizes the arrows of pictures.
    void SetScreenDpi(int dpi) { m_screenDpi = dpi > 0 ? dpi : 96; }

    // Films

    /// A film of time steps or section positions of the client's size, widened by the legend
    /// when the section has a scalar variable. TRUE when the film was written.
    BOOL ExportAvi(int mode, CWnd* window);
    bool BeginFrames(int mode, CDC& frameDC, double frameRate, int totalFrames, CSize frameSize,
                     CObject*& context) override;
    bool RenderFrame(int index, CObject* context) override;
    bool EndFrames(CObject* context) override;
    /// Frozen, the window shows the picture it has and composes none (the cursor cross is
    /// left out of it); nothing when unchanged.
    void SetFrozen(bool frozen);
    bool IsFrozen() const { return m_frozen != 0; }
    /// The window redraws itself at once (composing anew).
    std::function<void()> m_redrawNow;
    /// The main window's variable bars follow the document's time step.
    std::function<void()> m_refreshVariableBars;
    /// The films' settings (null: defaults) and how the user chooses a film's file and
    /// settings (unset: no film).
    AviExportSettings* m_aviSettings = nullptr;
    TAviFilmChooser m_chooseFilm;

    // What the drawing reads

    bool HasImage() const { return m_hasImage != 0; }
    /// The scalar variable of the document's current section, or null.
    CSVarDescriptor* GetSectionVariable() const;
    CPlotSection* GetSection() const { return m_section; }
    CSVarDescriptor* GetScalarVariable() const { return m_scalar; }
    CVVarDescriptor* GetVectorVariable() const { return m_vector; }
    CSVarDescriptor* GetColourVariable() const { return m_colour; }
    CSectionViewSettings* GetSettings() const { return m_settings; }
    const CRect& GetClientRect() const { return m_client; }
    const CRect& GetFrameRect() const { return m_frame; }
    const CRect& GetImageRect() const { return m_image; }
    const CRect& GetHorzRulerRect() const { return m_horzRuler; }
    const CRect& GetVertRulerRect() const { return m_vertRuler; }
    const CRect& GetCornerRect() const { return m_corner; }
    const CRect& GetUnitLabelRect() const { return m_unitLabel; }
    int GetScrollX() const { return m_scrollX; }
    int GetScrollY() const { return m_scrollY; }
    int GetScrollEndX() const { return m_scrollEndX; }
    int GetScrollEndY() const { return m_scrollEndY; }
    int GetBaseWidth() const { return m_baseWidth; }
    int GetBaseHeight() const { return m_baseHeight; }
    int GetZoomedWidth() const { return m_zoomedWidth; }
    int GetZoomedHeight() const { return m_zoomedHeight; }
    double GetZoom() const { return m_zoom; }
    /// Minimum horizontal, minimum vertical, maximum horizontal, maximum vertical (view axes).
    const double* GetSectionBounds() const { return m_bounds; }
    const double* GetVisibleWindow() const { return m_visible; }
    const double* GetDisplayExtents() const { return m_displayExtents; }
    double GetTickStep(int axis) const { return m_tickStep[axis != 0 ? 1 : 0]; }
    const TSectScrollBar& GetScrollBar(bool horizontal) const
    {
        return horizontal ? m_hBar : m_vBar;
    }
    /// The orientation of normal type `normal`, and of the bound section's normal type.
    const SectionOrientation& GetOrientation(int normal) const;
    const SectionOrientation& GetCurrentOrientation() const;
    /// The palette-index raster of the image rectangle as a bitmap keeps it: row 0 at the
    /// bottom, rows `GetRasterStride()` bytes apart (a multiple of 4); empty without a scalar
    /// variable.
    const std::vector<std::uint8_t>& GetRaster() const { return m_raster; }
    int GetRasterWidth() const { return m_rasterWidth; }
    int GetRasterHeight() const { return m_rasterHeight; }
    int GetRasterStride() const { return m_rasterStride; }
    const TArray3D<double>& GetVectorGrid() const { return m_vectorGrid; }
    const TArray2D<double>& GetColourGrid() const { return m_colourGrid; }
    int GetArrowUnit() const { return m_arrowUnit; }
    const CStateHistory& GetHistory() const { return m_history; }
    /// How often the raster and the vectors were sampled, and the raster (re)allocated.
    int GetRasterSampleCount() const { return m_rasterSamples; }
    int GetVectorSampleCount() const { return m_vectorSamples; }
    int GetRasterAllocationCount() const { return m_rasterAllocations; }
    int GetVectorAllocationCount() const { return m_vectorAllocations; }
    /// The arrow counts along u and v from the settings for the bound section's normal type
    /// (at least 1 each).
    void GetArrowCounts(int& alongU, int& alongV) const;

private:
    /// Where a layer draws: the window's image rectangle, or a picture of the visible window.
    struct TLayerTarget
    {
        CRect rect;
        bool output = false;
    };
    CPoint MapToTarget(const TLayerTarget& target, double u, double v) const;
    /// The footprints; `everyEntry` draws hidden components too.
    void DrawFootprintsInto(CDC& dc, const TLayerTarget& target, COLORREF background,
                            bool everyEntry);
    /// The grid lines at the major ticks of the scales laid from the pixel ranges.
    void DrawGridInto(CDC& dc, const TLayerTarget& target, const double hPixels[2],
                      const double vPixels[2], const double steps[2]);
    void DrawArrowsInto(CDC& dc, const CRect& rect, double scale, double head, int penWidth);
    /// Drops the rasters, the section and its variables (new results).
    void Reset();
    void ReleaseRaster();

    /// The window point of a plane point in section axes.
    CPoint ToWindow(double u, double v) const;

    IPlotSectionSource* m_source = nullptr;
    CPlot3DDoc* m_undoDocument = nullptr;
    CSectionViewSettings* m_settings = nullptr;
    const CUnitsTable* m_units = nullptr;
    int m_hasImage = 0;
    CPlotSection* m_section = nullptr;
    CSVarDescriptor* m_scalar = nullptr;
    CSVarDescriptor* m_colour = nullptr;
    CVVarDescriptor* m_vector = nullptr;
    CRect m_client;
    CRect m_horzRuler;
    CRect m_vertRuler;
    CRect m_frame;
    CRect m_corner;
    CRect m_unitLabel;
    int m_labelTextHeight = 13;
    /// The pixel width of "thou" in the label font: the room reserved for the unit name.
    int m_thouWidth = 24;
    CRect m_image;
    int m_scrollX = 0;
    int m_scrollY = 0;
    int m_scrollEndX = 0;
    int m_scrollEndY = 0;
    int m_baseWidth = 0;
    int m_baseHeight = 0;
    int m_zoomedWidth = 0;
    int m_zoomedHeight = 0;
    double m_zoom = 1.0;
    double m_bounds[4] = {0, 0, 0, 0};
    double m_visible[4] = {0, 0, 0, 0};
    double m_displayExtents[4] = {0, 0, 0, 0};
    double m_tickStep[2] = {0, 0};
    SectionOrientation m_orientation[3];
    TSectScrollBar m_hBar;
    TSectScrollBar m_vBar;
    std::vector<std::uint8_t> m_raster;
    int m_rasterWidth = 0;
    int m_rasterHeight = 0;
    int m_rasterStride = 0;
    int m_arrowUnit = 10;
    TArray3D<double> m_vectorGrid;
    TArray2D<double> m_colourGrid;
    CStateHistory m_history{kHistoryLimit};
    std::uint8_t m_palette[256 * 4] = {};
    CFont* m_plainFont = nullptr;
    CFont* m_verticalFont = nullptr;
    bool m_focused = false;
    int m_crossShown = 0;
    CPoint m_crossPixel;
    double m_cursorVector[3] = {0.0, 0.0, 0.0};
    // Interaction
    int m_mode = kModeMove;
    int m_previousMode = kModeMove;
    int m_dragging = 0;
    int m_dragButton = kDragLeft;
    UINT m_dragFlags = 0;
    CPoint m_dragStart;
    double m_dragZoom = 1.0;
    double m_anchor[2] = {0.0, 0.0};
    CPoint m_bandEnd;
    bool m_bandShown = false;
    CPoint m_lastMouse;
    bool m_contextMenuPending = false;
    double m_cursorPoint[2] = {0.0, 0.0};
    double m_cursorValue = 0.0;
    const CPlotComponent* m_cursorComponent = nullptr;
    TAreaSelection m_area;
    int m_frozen = 0;
    int m_screenDpi = 96;
    int m_rasterSamples = 0;
    int m_vectorSamples = 0;
    int m_rasterAllocations = 0;
    int m_vectorAllocations = 0;
    CSectionPictures m_pictures{*this};
    CSectionInput m_input{*this};
    CSectionMarkerDrawer m_markers{*this};
    // The pictures compose the view's section, ranges and layers onto a page.
    friend class CSectionPictures;
    // The mouse and the keys drive the view's modes, drags, cursor and probes.
    friend class CSectionInput;
    // The marks read the view's section, probes, cursor and layout.
    friend class CSectionMarkerDrawer;
};
