// C3DViewStl: the import window's 3-D preview: every body of the window's list, solid or as
// wireframes, with the assembly's box and the axes triad; bodies are picked with a click or a
// rubber band (tiled into small regions) in select mode, and the camera zooms or turns in the
// other two modes.
#pragma once

#include "exchange/model/CStlEdgeList.h"
#include "exchange/model/dialog/CStlImportWnd.h"

#include "views/model3d/C3DViewBase.h"

#include "common/gl/TSelectBuffer.h"

#include <memory>
#include <unordered_map>
#include <vector>

class CStlObject;
class TGLAxesTriadSW;

class C3DViewStl : public C3DViewBase, public IStlImportPreview
{
public:
    static constexpr int kPickStart = 1024;
    static constexpr int kPickCap = 32768;
    static constexpr int kRectTile = 40;
    /// Colour table entries: the box and unselected wireframes, selected wireframes.
    static constexpr int kColorLines = 1;
    static constexpr int kColorSelected = 3;

    explicit C3DViewStl(CStlImportWnd& window);
    ~C3DViewStl() override;

    /// Made in the placeholder's place with its id.
    BOOL CreatePreview(CWnd& parent, int placeholderId);

    // IStlImportPreview
    void RepaintPreview() override;
    void SetExtents(const double centre[3], double size) override;
    int GetPreviewMode() const override { return CProjView::GetPreviewMode(); }
    void SetPreviewMode(int mode) override;
    int GetDisplayMode() const override { return m_display; }
    void SetDisplayMode(int mode) override;
    void ReloadColors() override;

    void ResetView();
    /// The nearest body under a point of the client area, or null.
    CStlObject* PickBody(int x, int y);
    /// Every body drawn inside the rectangle (client area), each once.
    void PickBodiesInRect(const CRect& rect, std::vector<CStlObject*>& bodies);
    /// Draws the whole picture into the current context (no buffer swap).
    void DrawScene();
    int GetPickBufferSize() const { return m_pickBuffer.GetSize(); }

    // The select row's entries.
    void SelectModeClick(CPoint point);
    void SelectModeDoubleClick(CPoint point);
    void OnRubberBandDone() override;
    /// The preview's own keys; true when taken.
    bool PreviewKey(UINT key, bool repeat);

    const TViewModeRow& ChooseModeRow() const override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnContextCreated() override;
    void OnContextDestroying() override;
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void DrawBodies();
    /// With `eye` (model coordinates, faces drawn), only the edges the faces leave in sight.
    void DrawBodyWireframe(const CStlObject& body, unsigned int name, const double* eye = nullptr);
    void DrawGadgets();
    std::vector<THitRecord> SelectPass(TSelectBuffer& buffer, double x, double y, double w,
                                       double h);
    CStlObject* BodyOfName(unsigned int name) const;
    /// A body's corners and normals as client arrays (three floats a vertex), made once per
    /// body and made again when its triangles were replaced.
    struct TBodyArrays
    {
        const StlTriangle* source = nullptr;
        int count = 0;
        std::vector<float> vertices;
        std::vector<float> normals;
        /// Each edge once (an edge two triangles share is drawn once), as index pairs, and
        /// which of them the body's own faces hide.
        CStlEdgeList edges;
        /// The edges and the faces' corners seen from `seenFrom` at the last drawing with
        /// faces; drawings from the same place (a repaint, each region of a pick) take them
        /// again.
        std::vector<unsigned int> seen;
        std::vector<unsigned int> seenFaces;
        double seenFrom[3] = {0, 0, 0};
        bool seenValid = false;
    };
    TBodyArrays& ArraysOf(const CStlObject& body);
    /// The arrays with their edges and faces seen from `eye` brought up to date.
    static void UpdateSeen(TBodyArrays& arrays, const double eye[3]);
    void DrawArrays(const TBodyArrays& arrays, bool withNormals);

    CStlImportWnd& m_window;
    int m_display = 1;
    int m_savedMode = 0;
    bool m_picking = false;
    std::unique_ptr<TGLAxesTriadSW> m_axes;
    float m_lineColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_selectedColor[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    std::vector<CStlObject*> m_names;
    std::unordered_map<const CStlObject*, TBodyArrays> m_arrays;
    TSelectBuffer m_pickBuffer{kPickStart, kPickCap};
    TSelectBuffer m_rectBuffer{kPickStart, kPickCap};
};
