// CPlot3DViewScene: the 3-D results view. It shows the loaded results as a scene of component
// objects inside the domain's wireframe, builds and rebuilds its scene objects from the
// document's update hints, renders them with fixed-function OpenGL in passes (faces, edges,
// labels, sections, streamlines, fog, gadgets, overlays), picks through the selection buffer
// and carries the commands that need only the view. Scene coordinates map the domain's
// bounding cube onto [-1, 1] on every axis.
#pragma once

#include "viewer/document/IPlotSceneView.h"
#include "viewer/document/IPlotUpdateReceiver.h"

#include "viewer/fields/TMatrix4x4.h"

#include "common/gl/TGLDrawable.h"

#include "platform/CString.h"
#include "platform/window/CWnd.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CModelViewSettings;
class CObjManNode;
class CPaletteTable;
class CPlot3DDoc;
class CPlotComponent;
class CScenePackage;
class CSceneComponent;
class CSVarDescriptor;
class TGLAxesTriad;
class TGLCursor3D;
class TGLlabels;
struct TGLFontSpec;
struct TPaletteEntry;

/// What a pick found: the pick-list object of the nearest hit and the names below it.
struct TScenePickResult
{
    const void* object = nullptr;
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

class CPlot3DViewScene : public CWnd, public IPlotUpdateReceiver, public IPlotSceneView
{
public:
    /// The commands that need only the view.
    enum ECommand : UINT
    {
        kFitObject = 33150,
        kHideSelected = 33161,
        kUnhideAll = 33078,
        kAppearanceWireframe = 33162,
        kAppearanceVariableMax = 33166,
        kShowOverheated = 33181,
        kFogMode = 33187,
        kMeshDisplay = 33192,
        kAllWireframe = 33127,
        kAllVariableMax = 33131,
        // Rows whose behaviour comes with the interaction, camera, picture and AVI code.
        kZoomMode = 33082,
        kRotateMode = 33068,
        kSelectMode = 33061,
        kScreenshotMode = 33194,
        kResetView = 33056,
        kPrint = 57607,
        kSaveImage = 33015,
        kLoadImageIntoPaint = 33013,
    };
    /// Selection-buffer size of a pick.
    static constexpr int kSelectBufferSize = 4096;
    /// The fog lattice's side.
    static constexpr int kFogSize = 64;
    /// Pick-list capacity at least.
    static constexpr int kMinPickCapacity = 16;

    /// What the view reads of the application: its 3-D view settings (null: defaults), the
    /// palettes (null: a grey ramp), the label font (null: no letters) and where skipped
    /// components are reported (null: standard error).
    struct TEnvironment
    {
        CModelViewSettings* settings = nullptr;
        const CPaletteTable* palettes = nullptr;
        const TGLFontSpec* labelFont = nullptr;
        std::function<void(const CString&)> log;
    };

    explicit CPlot3DViewScene(CPlot3DDoc& doc);
    CPlot3DViewScene(CPlot3DDoc& doc, TEnvironment environment);
    ~CPlot3DViewScene() override;

    /// Makes the window on the registered GL surface factory and its context; without a
    /// context message 184 is shown and the view stays (it draws nothing). The document
    /// learns the view.
    BOOL CreateView(CWnd* parent, const CRect& rect, UINT id);
    bool HasContext() const { return m_drawable.GetSurface() != nullptr; }
    TGLDrawable& GetDrawable() { return m_drawable; }
    CPlot3DDoc& GetDocument() const { return m_doc; }
    const CModelViewSettings& GetSettings() const;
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

    // The scene
    void BuildScene();
    void FreeScene();
    bool HasScene() const { return m_package != nullptr; }
    const TMatrix4x4& GetSceneMatrix() const { return m_sceneMatrix; }
    const TMatrix4x4& GetInverseSceneMatrix() const { return m_inverseSceneMatrix; }
    /// Minimum then maximum corner in scene coordinates.
    const double* GetSceneBox() const { return m_sceneBox; }
    CScenePackage* GetPackage() const { return m_package.get(); }
    const std::vector<std::unique_ptr<CSceneComponent>>& GetComponents() const
    {
        return m_components;
    }
    TGLCursor3D& GetCursor() const { return *m_cursor; }
    TGLlabels& GetLabels() const { return *m_labels; }
    /// A length in model units in scene units along the axis of the largest scene extent.
    double ModelToSceneLength(double length) const;
    bool IsShowOverheated() const { return m_showOverheated != 0; }
    bool IsFogMode() const { return m_fogMode != 0; }
    bool HasFogTexture() const { return m_fogTexturePresent != 0; }

    // Rebuilds the hints ask for (the section and streamline objects come with their code)
    virtual void RebuildSectionObjects();
    virtual void RemarkCurrentSection();
    virtual void UpdateSectionPlanes();
    virtual void BuildScalarRects();
    virtual void BuildStreamlineObjects();
    void FreeStreamlineObjects();
    virtual void RefreshStreamlines(bool retrace);
    /// Every component object takes the component variable (none: nothing).
    virtual void UpdateComponentColors();
    /// Every component object rebuilds its custom and overheated looks.
    virtual void RebuildComponentLooks();

    // Camera
    void ResetCamera();
    /// Fits the camera to the node's box; false when it has none.
    bool FitNode(const CObjManNode* node);
    void FitBox(const double boxMin[3], const double boxMax[3]);
    double GetZoom() const { return m_zoom; }
    void SetZoom(double zoom) { m_zoom = zoom; }
    const double* GetPan() const { return m_pan; }
    void SetPan(double x, double y);
    /// Column-major, as GL takes it.
    const double* GetRotation() const { return m_rotation; }
    void SetRotation(const double rotation[16]);

    // Rendering
    void InitGLState();
    virtual void UpdatePaletteTextures();
    void SetProjection(int width, int height, double pixelAspect, int perspective);
    void GetAspectScale(int width, int height, double pixelAspect, double& sx, double& sy) const;
    /// One frame into the current draw buffer; the caller swaps.
    void RenderScene(int pick);
    /// Renders the view into its window (when it has a context) and shows it.
    void Repaint();
    bool PickAt(int x, int y, TScenePickResult& result);
    int AddPickItem(const void* object);
    const void* GetPickItem(int index) const;
    int GetPickCount() const { return static_cast<int>(m_pickItems.size()); }
    int GetExtremumMarkerIndex(const void* token) const;
    void CreateSceneGLResources();
    void ReleaseSceneGLResources();
    /// The fog variable, its significant range (range only) or the fog texture; false when
    /// nothing was done.
    bool BuildFogTexture(CSVarDescriptor** variable, double* low, double* high, bool rangeOnly);
    /// The size of the client area that frames are drawn for.
    int GetClientWidth() const { return m_clientWidth; }
    int GetClientHeight() const { return m_clientHeight; }
    /// For pictures drawn elsewhere: the projection is then set by the caller.
    void SetOutput(bool output, double scale);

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

private:
    void OnSize(UINT type, int width, int height);
    void OnPaint();
    void OnDestroy();
    void Log(const CString& text) const;
    void DrawSectionClipPlanes(int& planeCount);
    void DrawExtremumMarkers(const CSVarDescriptor* variable, double d);
    void DrawMarker(const double p[3], double d) const;
    void DrawFog();
    void DrawSelectedBox(double d);
    void LoadPaletteTexture();
    bool HasResults() const;

    CPlot3DDoc& m_doc;
    TEnvironment m_env;
    std::unique_ptr<CModelViewSettings> m_defaultSettings;
    TGLDrawable m_drawable;
    bool m_creatingWindow = false;
    float m_glVersion = 0;
    double m_mmPerPixelX = 25.4 / 96;
    double m_mmPerPixelY = 25.4 / 96;
    double m_pixelAspect = 1.0;
    int m_output = 0;
    double m_outputScale = 1.0;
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

    int m_showOverheated = 1;
    int m_fogMode = 0;
    int m_fogTexturePresent = 0;
    unsigned int m_fogTexture = 0;
    double m_fogScale[3] = {1, 1, 1};
    /// Section nodes the fog hid, to show again when it goes.
    std::vector<CObjManNode*> m_fogHidden;
    std::vector<CString> m_reportedSkips;

    // Camera and interaction (the drag tools come with the interaction code)
    double m_rotation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double m_zoom = 0.8;
    double m_pan[2] = {0, 0};
    int m_mode = 2;
    int m_dragging = 0;
    int m_animating = 0;

    std::vector<const void*> m_pickItems;
    std::size_t m_pickCapacity = 0;
    /// Tokens of the extremum markers in the pick list.
    char m_markerTokens[2] = {};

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
