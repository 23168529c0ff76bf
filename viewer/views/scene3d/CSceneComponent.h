// CSceneComponent and CScenePackage: the scene objects of the 3-D results view that draw the
// model: one plot component (or a group of coplanar fans of one node) in the look its node's
// appearance asks for, and the wireframe of the whole domain. Their geometry is compiled into
// display lists once and called on every frame.
#pragma once

#include "viewer/scene/ComponentDrawing.h"
#include "viewer/scene/TGLObject.h"

#include "common/gl/TGLDisplayLists.h"

#include "platform/paint/GdiTypes.h"

#include <string_view>
#include <vector>

class CObjManComp;
class CPlot3DDoc;
class CPlot3DViewScene;
class CPlotComponent;
class CSVarDescriptor;
class TGLlabels;

/// An empty box (min x, y, z, max x, y, z) to grow with AddPartBox.
void ClearPartsBox(double box[6]);
/// Grows the box to hold the part's box (world coordinates).
void AddPartBox(const CPlotComponent& part, double box[6]);

/// The colour of a plot component type (types outside the table: the Unknown grey).
COLORREF GetSceneTypeColor(int type);

/// The tile grid of a floor or ceiling between lo and hi with the given step: the positions
/// lo + k step (k = 1, 2, ...) below hi. None for a step that is not positive or not finite.
std::vector<double> TileGridPositions(double lo, double hi, double step);

class CSceneComponent : public TGLObject
{
public:
    /// Offsets of the seven lists.
    enum EList
    {
        kEdges = 0,
        kPlain = 1,
        kSymbol = 2,
        kVariable = 3,
        kValueColor = 4,
        kCustom = 5,
        kOverheated = 6,
        kListCount = 7
    };

    CSceneComponent() = default;
    ~CSceneComponent() override;

    void InitFromComponent(CPlot3DViewScene& view, const CPlotComponent& part);
    void InitFromFanGroup(CPlot3DViewScene& view,
                          const std::vector<const CPlotComponent*>& members);

    void Build() override;
    void FreeLists() override;
    bool OwnsPickName(int name) const override;

    void BuildVariableList(const CSVarDescriptor* variable);
    void UpdateValueColorList(const CSVarDescriptor* variable);
    void BuildCustomLists();

    /// Pass 0 the faces, 1 the edges.
    void DrawPass(int quality, int pass);
    /// The node's label over its box, and a floor's or ceiling's tile grid.
    void DrawLabel(const TGLlabels& labels) const;

    const CPlotComponent* GetPart() const { return m_part; }
    const double* GetBox() const { return m_box; }
    const CSVarDescriptor* GetListVariable() const { return m_listVariable; }
    const TGLDisplayLists& GetLists() const { return m_lists; }
    /// The node of the part; null when it has none.
    const CObjManComp* GetNode() const;
    /// Whether the faces pass would draw the overheated look now.
    bool IsOverheated() const;
    /// The type colour as the faces pass sets it (node kinds may replace it).
    COLORREF GetFaceTypeColor() const;

private:
    void SetUp(CPlot3DViewScene& view, const CPlotComponent& part, const double worldBox[6]);
    /// The value colour of the variable (the statistics maximum), or the type colour.
    void EmitValueColor(const CSVarDescriptor* variable) const;
    void CallList(int offset) const;
    /// In the pick pass the geometry is drawn as it is compiled: the selection mode of the
    /// software rasteriser fails on display lists.
    void DrawGeometry(int offset, int quality) const;
    /// The source of the shape drawing for the part and its node.
    TShapeSource MakeShapeSource() const;
    /// The node's box in world coordinates; false without one.
    bool GetNodeBox(double box[6]) const;
    void DrawTypeColorFaces(const CObjManComp* node) const;

    double m_box[6] = {};
    const CPlotComponent* m_part = nullptr;
    CPlot3DViewScene* m_view = nullptr;
    CPlot3DDoc* m_doc = nullptr;
    TGLDisplayLists m_lists;
    const CSVarDescriptor* m_listVariable = nullptr;
};

class CScenePackage : public TGLObject
{
public:
    CScenePackage() = default;
    ~CScenePackage() override;

    void Init(CPlot3DViewScene& view);
    void Draw(int quality) override;
    void Build() override;
    void FreeLists() override;
    bool OwnsPickName(int name) const override;

    const double* GetBox() const { return m_box; }

private:
    double m_box[6] = {};
    int m_hasData = 0;
    CPlot3DViewScene* m_view = nullptr;
    CPlot3DDoc* m_doc = nullptr;
    TGLDisplayLists m_lists;
};
