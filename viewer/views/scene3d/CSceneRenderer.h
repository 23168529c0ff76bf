// CSceneRenderer: renders the 3-D view's scene with fixed-function OpenGL in passes (faces,
// edges, labels, sections, streamlines, fog, gadgets, overlays), keeps the GL state, the
// projection, the palette and fog textures and the pick list, and picks through the selection
// buffer.
#pragma once

class CPlot3DViewScene;
class CSVarDescriptor;
struct TScenePickResult;

class CSceneRenderer
{
public:
    explicit CSceneRenderer(CPlot3DViewScene& view) : m_view(view) {}
    CSceneRenderer(const CSceneRenderer&) = delete;
    CSceneRenderer& operator=(const CSceneRenderer&) = delete;

    void InitGLState();
    void SetProjection(int width, int height, double pixelAspect, int perspective);
    void GetAspectScale(int width, int height, double pixelAspect, double& sx, double& sy) const;
    void RenderScene(int pick);
    bool PickAt(int x, int y, TScenePickResult& result);
    /// `kind`: what the object is (CPlot3DViewScene::EPickKind, 0 for other objects).
    int AddPickItem(const void* object, int kind = 0);
    const void* GetPickItem(int index) const;
    int GetPickKind(int index) const;
    int GetExtremumMarkerIndex(const void* token) const;
    void CreateSceneGLResources();
    void ReleaseSceneGLResources();
    bool BuildFogTexture(CSVarDescriptor** variable, double* low, double* high, bool rangeOnly);
    void SetOutput(bool output, double scale);
    /// Sets and enables the clip planes of the sections that clip the scene, from
    /// GL_CLIP_PLANE0 on; `planeCount` is how many were enabled.
    void DrawSectionClipPlanes(int& planeCount);
    void DrawExtremumMarkers(const CSVarDescriptor* variable, double d);
    void DrawFog();
    void DrawSelectedBox(double d);
    /// The sections' colour surfaces, translucent ones from back to front.
    void DrawScalarRects();
    void LoadPaletteTexture();

private:
    CPlot3DViewScene& m_view;
};
