// CSceneComponent and CScenePackage: a component's seven display lists and its two passes,
// the domain's wireframe.
#include "viewer/views/scene3d/CSceneComponent.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManComp.h"

#include "viewer/scenegl/CBoxFacePainter.h"
#include "viewer/scenegl/ComponentDrawing.h"
#include "viewer/scenegl/ComponentShapes.h"
#include "viewer/scenegl/TGLlabels.h"

#include "viewer/settings/CModelViewSettings.h"
#include "viewer/settings/CPaletteTable.h"

#include "viewer/fields/CPlotComponent.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/PaletteScale.h"

#include "common/gl/GLPrimitives.h"
#include "common/looks/IColorLookupTable.h"
#include "common/textures/CTexturesLibsContainer.h"

#include "model/looks/CVisualProps.h"
#include "model/looks/CVisualPropsSolid.h"

#include "foundation/TAxesOrientation.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace
{
// Draws the plot's parts in two passes, faces and then edges, and wraps them in display lists that
// are reused from frame to frame. GetLook reduces a node's flags, the settings and the quality to
// a small look; EmitFaces and EmitEdges draw by it, and its packed key tells the batches when a
// list is out of date. Build has to settle the value colour and variable before lists are
// compiled, since they are recorded into them. Picking goes round the batches and draws each
// component under its own name. The package draws the wireframe of the whole scene box from a list
// of its own.
constexpr int kTypeFan = 4;
constexpr int kTypeVent = 5;
constexpr int kTypeOpen = 2;
constexpr int kTypePlanarResistance = 9;
constexpr int kTypeGauge = 10;
constexpr int kTypeCooler = 19;
constexpr int kInclinedFanKind = 59;
/// The node flag that the scene treats like hidden.
constexpr std::uint32_t kSceneHidden = 0x100000;
/// Device parameter codes.
constexpr int kMaxTemperature = 2;
constexpr int kAverageSurfaceTemperature = 17;
constexpr int kTemperatureUnitKind = 19;

// Indexed by part type, 0 to 22, so the order is fixed and a new type's colour goes at the end. A
// fan, type 4, is yellow.
constexpr COLORREF kTypeColors[] = {
    RGB(128, 128, 128), RGB(192, 192, 192), RGB(0, 255, 255), RGB(64, 192, 0), RGB(255, 255, 0),
    RGB(164, 164, 0), RGB(174, 64, 174), RGB(64, 64, 224), RGB(0, 255, 0), RGB(0, 200, 164),
    RGB(224, 224, 224), RGB(174, 64, 174), RGB(174, 64, 174), RGB(174, 64, 174), RGB(174, 64, 174),
    RGB(30, 198, 206), RGB(174, 172, 94), RGB(255, 128, 0), RGB(128, 64, 64), RGB(255, 0, 0),
    RGB(174, 64, 174), RGB(174, 64, 174),
    // A resistor network: a copper brown of its own.
    RGB(184, 115, 51)};

/// Node kinds a component is not drawn for while surface parts show their meshes.
bool IsMeshReplacedKind(int kind)
{
    switch (kind)
    {
    case 16:
    case 17:
    case 28:
    case 29:
    case 30:
    case 31:
    case 34:
    case 40:
    case 44:
    case 52:
    case 59:
        return true;
    default:
        return false;
    }
}

/// Surface parts of these kinds show no edges in a coloured appearance.
bool HasNoSurfaceEdges(int kind)
{
    return kind == 17 || kind == 34 || kind == 46 || kind == 47 || kind == 48;
}

void Color(COLORREF color, GLubyte alpha = 255)
{
    glColor4ub(GetRValue(color), GetGValue(color), GetBValue(color), alpha);
}

COLORREF LookupColor(int id)
{
    return TRegistry<const IColorLookupTable>::Get().GetColor(id);
}

// The nine numbers are stored row by row, entry (r, c) at 3 * r + c, so (2, 1) is at 7. A matrix
// that FromMatrix refuses gives the identity.
TAxesOrientation NodeOrientation(const CObjManComp* node)
{
    TAxesOrientation orientation;
    if (!node)
        return orientation;
    int matrix[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            matrix[r][c] = node->GetData().orientation[static_cast<std::size_t>(3 * r + c)];
    if (!orientation.FromMatrix(matrix))
        orientation.SetIdentity();
    return orientation;
}

/// The 32 x 32 one-pixel checkerboard.
const GLubyte* Checkerboard()
{
    // Four bytes a row: 0x55 is 01010101 and 0xAA is 10101010, so each row is the one before
    // shifted by a pixel. The static lambda fills the table once, at the first call, and the
    // pointer stays good for the program's life.
    static GLubyte pattern[128];
    static const bool made = []
    {
        for (int row = 0; row < 32; ++row)
            for (int b = 0; b < 4; ++b)
                pattern[4 * row + b] = row % 2 == 0 ? 0x55 : 0xAA;
        return true;
    }();
    (void)made;
    return pattern;
}

// Only two opposite corners are transformed, which holds while the matrix keeps boxes along the
// axes. Each axis is sorted again because a mirroring matrix swaps the ends: 2 to 5 under a factor
// of -1 becomes -5 to -2.
void TransformBox(const TMatrix4x4& matrix, const double world[6], double out[6])
{
    double a[3], b[3];
    matrix.TransformPoint(world, a);
    matrix.TransformPoint(world + 3, b);
    for (int k = 0; k < 3; ++k)
    {
        out[k] = std::min(a[k], b[k]);
        out[k + 3] = std::max(a[k], b[k]);
    }
}
} // namespace

void ClearPartsBox(double box[6])
{
    // The empty box is inside out, so the first part added replaces both ends on each axis.
    // Skipping this before AddPartBox would leave old limits in the result.
    std::fill(box, box + 3, DBL_MAX);
    std::fill(box + 3, box + 6, -DBL_MAX);
}

void AddPartBox(const CPlotComponent& part, double box[6])
{
    const TPoint3D& lo = part.GetLowerCorner();
    const TPoint3D& hi = part.GetUpperCorner();
    box[0] = std::min(box[0], lo.x);
    box[1] = std::min(box[1], lo.y);
    box[2] = std::min(box[2], lo.z);
    box[3] = std::max(box[3], hi.x);
    box[4] = std::max(box[4], hi.y);
    box[5] = std::max(box[5], hi.z);
}

COLORREF GetSceneTypeColor(int type)
{
    // Any type outside the table gets the first entry's grey, negative ones included.
    if (type < 0 || type >= static_cast<int>(std::size(kTypeColors)))
        return kTypeColors[0];
    return kTypeColors[type];
}

// Gives the box face a normal points to, as 2 * axis plus 1 for the positive direction. (0, -3, 1)
// leans most along y and points down it, which gives face 2. A zero normal goes to face 5, one
// with three non-zero components to face 0.
int GetTriangleFace(const TPoint3D& normal)
{
    const double n[3] = {normal.x, normal.y, normal.z};
    int axes[3];
    int count = 0;
    for (int a = 0; a < 3; ++a)
        if (n[a] != 0)
            axes[count++] = a;
    int axis = 0;
    switch (count)
    {
    case 0:
        return 5;
    case 1:
        axis = axes[0];
        break;
    case 2:
    {
        // The larger component; a tie goes to x beside z, to y beside x, to z beside y.
        const int first = axes[0];
        const int second = axes[1];
        const double a = std::abs(n[first]);
        const double b = std::abs(n[second]);
        if (a != b)
            axis = a > b ? first : second;
        else
            axis = first == 0 && second == 2 ? 0 : second;
        break;
    }
    default:
        return 0;
    }
    return 2 * axis + (n[axis] >= 0 ? 1 : 0);
}

// Gives the positions strictly between lo and hi: 0 to 10 by 4 yields 4 and 8, while 0 to 8 by 4
// yields just 4, since the borders are left out.
std::vector<double> TileGridPositions(double lo, double hi, double step)
{
    std::vector<double> out;
    // Written as a negation so that a NaN step is refused as well; comparisons with NaN are false.
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(lo) || !std::isfinite(hi))
        return out;
    // The count bounds the loop: a step far below the box's precision still ends.
    const double count = (hi - lo) / step;
    // A grid of a million steps or more is not drawn at all.
    if (!(count < 1e6))
        return out;
    for (int k = 1;; ++k)
    {
        // Multiplying afresh keeps rounding errors from adding up, as repeated adding would.
        const double x = lo + k * step;
        if (!(x < hi))
            break;
        out.push_back(x);
    }
    return out;
}

// ---- CSceneComponent -----------------------------------------------------------------------

std::uint32_t CSceneComponent::TLook::Key(int pass) const
{
    // Bit 0 says that the pass draws something, so a key of 0 means nothing to show. Appearance 3
    // on an overheated part packs to 1 + 6 + 32 = 39. A new look field that alters the drawing
    // must be packed too, or the batches go on using a stale list; appearances are told apart only
    // below 8.
    if (pass == 0)
        return faces ? 1u | static_cast<std::uint32_t>(appearance & 7) << 1 |
                           static_cast<std::uint32_t>(stipple) << 4 |
                           static_cast<std::uint32_t>(overheated) << 5
                     : 0u;
    return edges ? 1u | static_cast<std::uint32_t>(wireframe) << 1 |
                       static_cast<std::uint32_t>(symbol) << 2 |
                       static_cast<std::uint32_t>(highlighted) << 3 |
                       static_cast<std::uint32_t>(edgeLines) << 4
                 : 0u;
}

// Takes the box in model units and keeps it in scene units. The view, document and part are held
// by pointer and must outlive the component.
void CSceneComponent::SetUp(CPlot3DViewScene& view, const CPlotComponent& part,
                            const double worldBox[6])
{
    m_view = &view;
    m_doc = &view.GetDocument();
    m_part = &part;
    TransformBox(view.GetSceneMatrix(), worldBox, m_box);
}

void CSceneComponent::InitFromComponent(CPlot3DViewScene& view, const CPlotComponent& part)
{
    const TPoint3D& lo = part.GetLowerCorner();
    const TPoint3D& hi = part.GetUpperCorner();
    const double box[6] = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
    SetUp(view, part, box);
}

// One component stands for the whole group: its box spans all members, but type, values and node
// are the first member's. An empty group leaves the component unset, and Build and DrawPass then
// do nothing.
void CSceneComponent::InitFromFanGroup(CPlot3DViewScene& view,
                                       const std::vector<const CPlotComponent*>& members)
{
    if (members.empty())
        return;
    double box[6];
    ClearPartsBox(box);
    for (const CPlotComponent* member : members)
        AddPartBox(*member, box);
    SetUp(view, *members.front(), box);
}

// Looked up at every call rather than kept, so no pointer to a tree node can go stale here.
// Callers must be ready for null.
const CObjManComp* CSceneComponent::GetNode() const
{
    return m_doc && m_part ? m_doc->GetComponentNode(m_part).m_node : nullptr;
}

// The box is copied, while the part and the scene matrix are only pointed to, so a source is meant
// for immediate use. Without a node the kind is 0 and neither mark is set.
TShapeSource CSceneComponent::MakeShapeSource(const CObjManComp* node) const
{
    TShapeSource source;
    source.part = m_part;
    source.sceneMatrix = &m_view->GetSceneMatrix();
    std::copy(m_box, m_box + 6, source.box);
    source.nodeKind = node ? node->GetKind() : 0;
    source.floorOrCeiling = node && (node->GetName() == "Floor" || node->GetName() == "Ceiling");
    if (node && node->GetParent())
        if (const auto* group = dynamic_cast<const CObjManGroupComp*>(node->GetParent()))
            source.perforated = group->GetKind() == 49;
    return source;
}

// Settles the colour and variable that the passes read later; nothing is drawn here. It must run
// again when the view's scalar variable changes.
void CSceneComponent::Build()
{
    if (!m_part || !m_view)
        return;
    const CSVarDescriptor* variable = m_view->GetCurrentScalarVar();
    UpdateValueColorList(variable);
    BuildVariableList(variable);
    BuildCustomLists();
}

bool CSceneComponent::OwnsPickName(int name) const
{
    return m_view && m_view->GetPickItem(name) == this;
}

// One colour for the whole part, taken from its maximum of the variable. A part without statistics
// or surface values for it shows its type colour.
COLORREF CSceneComponent::MakeValueColor(const CSVarDescriptor* variable) const
{
    const CVariableStats* stats = variable ? m_part->FindVariableStats(variable) : nullptr;
    if (variable && stats && m_part->FindSurfaceValues(variable))
    {
        // Values outside the palette take its end colours: with a range of 20 to 80, a maximum of
        // 95 is looked up as 80.
        const double value =
            std::clamp(stats->maximum, variable->m_paletteMin, variable->m_paletteMax);
        const TPaletteEntry& entry =
            m_view
                ->GetPalette()[PaletteIndex(value, variable->m_paletteMin, variable->m_paletteMax)];
        return RGB(entry.red, entry.green, entry.blue);
    }
    return GetSceneTypeColor(m_part->GetType());
}

void CSceneComponent::UpdateValueColorList(const CSVarDescriptor* variable)
{
    if (m_part && m_view)
        m_valueColor = MakeValueColor(variable);
}

void CSceneComponent::BuildVariableList(const CSVarDescriptor* variable)
{
    if (!m_part || !m_view)
        return;
    // Kept whatever the part holds, because a cylinder takes its colour from device parameters.
    // m_listVariable is set only when there are surface values to draw, and null sends other parts
    // to a single colour.
    m_variable = variable;
    m_listVariable = m_part->GetType() != CPlotComponent::kSolidCylinder && variable &&
                             m_part->FindSurfaceValues(variable)
                         ? variable
                         : nullptr;
}

// Uses the GL colour in force, so the caller sets it first, except when picking, where colour does
// not matter.
void CSceneComponent::DrawPlain(const CObjManComp* node, bool symbolsImmediate) const
{
    TShapeSource source = MakeShapeSource(node);
    source.symbolsImmediate = symbolsImmediate;
    DrawShape(source, kShapePlain);
}

// A cylinder gets one colour, from its average surface temperature if the variable is a
// temperature and the value is known, otherwise m_valueColor. Other parts are coloured by their
// surface values, or by type where they have none.
void CSceneComponent::DrawVariableColour(const CObjManComp* node) const
{
    if (m_part->GetType() == CPlotComponent::kSolidCylinder)
    {
        double value = 0;
        const CDeviceParamValues* params = m_part->GetDeviceParams(-1);
        const CSVarDescriptor* variable = m_variable;
        if (variable && variable->m_unitKind == kTemperatureUnitKind && params &&
            params->FindValue(kAverageSurfaceTemperature, value))
        {
            value = std::clamp(value, variable->m_paletteMin, variable->m_paletteMax);
            const TPaletteEntry& entry = m_view->GetPalette()[PaletteIndex(
                value, variable->m_paletteMin, variable->m_paletteMax)];
            glColor3ub(entry.red, entry.green, entry.blue);
        }
        else
            Color(m_valueColor);
        DrawPlain(node, false);
    }
    else if (const CSurfaceValues* values =
                 m_listVariable ? m_part->FindSurfaceValues(m_listVariable) : nullptr)
        DrawShape(MakeValueSource(node, values), kShapeVariable);
    else
    {
        Color(GetSceneTypeColor(m_part->GetType()));
        DrawPlain(node, false);
    }
}

// Reads m_listVariable without a test. Both callers reach this only with values found through that
// variable, so it is set.
TShapeSource CSceneComponent::MakeValueSource(const CObjManComp* node,
                                              const CSurfaceValues* values) const
{
    TShapeSource source = MakeShapeSource(node);
    // The coloured drawing has always gone without the floor and perforation marks (a
    // floor's planar resistance then shows its grille).
    source.floorOrCeiling = false;
    source.perforated = false;
    source.values = values;
    source.min = m_listVariable->m_paletteMin;
    source.max = m_listVariable->m_paletteMax;
    return source;
}

// Decides whether a part can join a shared run of value-coloured faces; EmitFaces opens and closes
// the run by this answer. The tests here have to stay in step with the branches there, or a part
// would be drawn in the wrong mode.
const CSurfaceValues* CSceneComponent::GetFaceValues(const TLook& look, int quality) const
{
    // As EmitFaces and DrawShape decide: the variable colour of a part that is neither drawn
    // as a symbol nor a cylinder nor overheated.
    if (!look.faces || look.overheated || look.stipple || quality == kQualityPick ||
        look.appearance != CObjManNode::kVariableColour || !m_listVariable)
        return nullptr;
    const int type = m_part->GetType();
    const CObjManComp* node = GetNode();
    if (type == kTypeFan || type == kTypeVent || type == kTypePlanarResistance ||
        type == CPlotComponent::kSolidCylinder ||
        (type == CPlotComponent::kSolidSurface && node && node->GetKind() == kInclinedFanKind))
        return nullptr;
    return m_part->FindSurfaceValues(m_listVariable);
}

// The result is in model units and spans all of the node's parts, not just this one. On false the
// box is left untouched.
bool CSceneComponent::GetNodeBox(double box[6]) const
{
    const CObjManComp* node = GetNode();
    if (!node || node->GetParts().empty())
        return false;
    ClearPartsBox(box);
    for (const CPlotComponent* part : node->GetParts())
        AddPartBox(*part, box);
    return true;
}

void CSceneComponent::BuildCustomLists()
{
    // Nothing is kept: the node's own look and the overheated texture are drawn when the
    // batches compile, which the view asks for after this.
}

void CSceneComponent::DrawOwnLook(const CObjManComp* node) const
{
    const CVisualProps* look = node ? node->GetVisualProps() : nullptr;
    if (!look)
    {
        // A node that was given no look of its own shows its type colour.
        Color(GetFaceTypeColor());
        DrawPlain(node, false);
        return;
    }
    TPoint3D lo, hi;
    const bool hasBox = node->GetBoundingBox(lo, hi, false);
    const double nodeBox[6] = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
    quenvale::TFacePainterSource source;
    // The source points at the local nodeBox, so the painter has to finish its work within this
    // function.
    source.nodeBox = hasBox ? nodeBox : nullptr;
    source.sceneMatrix = &m_view->GetSceneMatrix();
    source.sceneBox = m_view->GetSceneBox();
    source.look = look;
    source.orientation = NodeOrientation(node);
    source.solidCylinder = m_part->GetType() == CPlotComponent::kSolidCylinder;
    // The painters leave a texture bound: the components after this one in the batch's list
    // must find texturing as they left it.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT);
    const std::unique_ptr<quenvale::CBoxFacePainter> painter = quenvale::CreateFacePainter(source);
    if (!painter)
        DrawPlain(node, false);
    else
    {
        const CComponentMesh* mesh =
            m_part->GetType() == CPlotComponent::kSolidSurface ? m_part->GetMesh() : nullptr;
        // A mesh without segments, or with more than 12 segments and 12 triangles, is painted
        // triangle by triangle. One with exactly 12 of each is painted as the box from
        // GetShapeBox, and a surface part without a mesh paints nothing.
        if (mesh && (mesh->GetSegmentCount() == 0 ||
                     (mesh->GetSegmentCount() > 12 && mesh->GetTriangleCount() > 12)))
            DrawPaintedTriangles(*mesh, *painter);
        else if (m_part->GetType() != CPlotComponent::kSolidSurface || mesh)
        {
            double shapeBox[6];
            GetShapeBox(*m_part, m_box, shapeBox);
            GLDrawPaintedBox(shapeBox[0], shapeBox[1], shapeBox[2], shapeBox[3], shapeBox[4],
                             shapeBox[5], painter.get());
        }
        painter->End();
    }
    glPopAttrib();
}

void CSceneComponent::DrawPaintedTriangles(const CComponentMesh& mesh,
                                           IBoxFacePainter& painter) const
{
    const TMatrix4x4& matrix = m_view->GetSceneMatrix();
    for (int i = 0; i < mesh.GetTriangleCount(); ++i)
    {
        const TMeshTriangle* t = mesh.GetTriangle(i);
        const int face = GetTriangleFace(t->normal);
        // A face may bind a texture, which GL refuses between begin and end.
        painter.BeginFace(face);
        glBegin(GL_TRIANGLES);
        glNormal3d(t->normal.x, t->normal.y, t->normal.z);
        for (const TPoint3D* corner : {&t->a, &t->b, &t->c})
        {
            const double model[3] = {corner->x, corner->y, corner->z};
            double scene[3];
            matrix.TransformPoint(model, scene);
            // The painter goes first because GL takes the current colour and texture coordinates
            // at the moment the vertex is issued.
            painter.Vertex(face, TPoint3D{scene[0], scene[1], scene[2]});
            glVertex3dv(scene);
        }
        glEnd();
        painter.EndFace(face);
    }
}

void CSceneComponent::DrawOverheated(const CObjManComp* node) const
{
    double nodeBox[6];
    CTexturesLibsContainer* textures = CTexturesLibsContainer::GetInstance();
    if (!GetNodeBox(nodeBox) || !textures || !textures->GetSecondTexture())
        return;
    double shapeBox[6];
    GetShapeBox(*m_part, m_box, shapeBox);
    CVisualPropsSolid look;
    look.SetTexture(textures->GetSecondTexture(), 0);
    double box[6];
    // The painter is given the whole node's box while only this part's shape is drawn, so all
    // parts of a node are painted against the same box.
    TransformBox(m_view->GetSceneMatrix(), nodeBox, box);
    const double* scene = m_view->GetSceneBox();
    // The scene's longest side, the same for every part: a scene of 4 by 10 by 3 gives 10.
    double scale = 0;
    for (int a = 0; a < 3; ++a)
        scale = std::max(scale, std::abs(scene[a + 3] - scene[a]));
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    quenvale::CSolidBoxFacePainter painter(scale, box, &look, NodeOrientation(node));
    painter.Begin();
    GLDrawPaintedBox(shapeBox[0], shapeBox[1], shapeBox[2], shapeBox[3], shapeBox[4], shapeBox[5],
                     &painter);
    painter.End();
    glPopAttrib();
}

// A few node kinds override the part's type. A node of kInclinedFanKind can come as a surface
// part, whose type would not give the fan's colour, so it is named here.
COLORREF CSceneComponent::GetFaceTypeColor() const
{
    const CObjManComp* node = GetNode();
    switch (node ? node->GetKind() : 0)
    {
    case 35:
        return LookupColor(3);
    case 39:
        return LookupColor(4);
    case 54:
        return LookupColor(10);
    case 56:
        return LookupColor(11);
    case kInclinedFanKind:
        return GetSceneTypeColor(kTypeFan);
    default:
        return GetSceneTypeColor(m_part->GetType());
    }
}

bool CSceneComponent::IsOverheated() const
{
    return IsOverheated(GetNode());
}

bool CSceneComponent::IsOverheated(const CObjManComp* node) const
{
    if (!m_view || !m_view->IsShowOverheated())
        return false;
    if (!node || !node->GetData().maxTemperature)
        return false;
    // An unset, zero or negative limit turns the check off. Reaching the limit is not yet
    // overheating: with 85 set, a highest value of 85 passes and 85.1 does not.
    const double limit = *node->GetData().maxTemperature;
    double highest = 0;
    const CDeviceParamValues* params = m_part->GetDeviceParams(-1);
    // The order of the tests matters, as FindValue fills in highest before the last comparison
    // reads it.
    return params && params->FindValue(kMaxTemperature, highest) && limit > -DBL_MAX && limit > 0 &&
           limit < highest;
}

void CSceneComponent::DrawTypeColorFaces(const CObjManComp* node) const
{
    const TAxesOrientation orientation = NodeOrientation(node);
    if (m_part->GetType() == kTypeCooler)
    {
        // The part is cut in half across its local axis 1, and the sign decides which half gets
        // which colour, so the colouring turns with the node. From 0 to 4 with a positive sign, 2
        // to 4 takes colour 1 and 0 to 2 colour 2. A negative axis index falls back to x.
        const int i = std::max(0, orientation.GetLocalAxis(1));
        const int s = orientation.entry[i].sign;
        const double middle = (m_box[i] + m_box[i + 3]) / 2;
        double lower[6], upper[6];
        std::copy(m_box, m_box + 6, lower);
        std::copy(m_box, m_box + 6, upper);
        lower[i + 3] = middle;
        upper[i] = middle;
        Color(LookupColor(s > 0 ? 1 : 2));
        GLDrawPaintedBox(upper[0], upper[1], upper[2], upper[3], upper[4], upper[5], nullptr);
        Color(LookupColor(s > 0 ? 2 : 1));
        GLDrawPaintedBox(lower[0], lower[1], lower[2], lower[3], lower[4], lower[5], nullptr);
        return;
    }
    if (node && node->GetKind() == 38)
    {
        const int i = std::max(0, orientation.GetLocalAxis(2));
        const int s = orientation.entry[i].sign;
        const auto* group = dynamic_cast<const CObjManGroupComp*>(node->GetParent());
        const bool coolingGroup = group && group->GetKind() == 53;
        const COLORREF c = LookupColor(coolingGroup ? 9 : 6);
        const COLORREF side = LookupColor(coolingGroup ? 8 : 5);
        const TBox3D box({m_box[0], m_box[1], m_box[2]}, {m_box[3], m_box[4], m_box[5]});
        // Face k lies across axis k / 2. With i = 2 and a positive sign, face 4 takes colour 7 and
        // face 5 takes c, while faces 0 to 3 take the side colour.
        for (int k = 0; k < 6; ++k)
        {
            COLORREF color = side;
            if (k / 2 == i)
                color = (k % 2 == 0) == (s > 0) ? LookupColor(7) : c;
            Color(color);
            GLDrawBoxFaces(box, 1u << k, true, nullptr);
        }
        return;
    }
    Color(GetFaceTypeColor());
    DrawPlain(node, false);
}

// Decides without drawing, so the batches can compare looks before they compile anything. Parts
// that are not to be shown return early with the look untouched.
CSceneComponent::TLook CSceneComponent::GetLook(int quality, const CObjManComp* node) const
{
    TLook look;
    if (!m_part || !m_view)
        return look;
    const int type = m_part->GetType();
    const int kind = node ? node->GetKind() : 0;
    const std::uint32_t flags = node ? node->GetFlags() : 0;
    auto appearance = static_cast<int>(node ? node->GetAppearance() : CObjManNode::kVariableColour);
    const bool surface = type == CPlotComponent::kSolidSurface;
    const bool meshMode = m_doc->IsMeshDisplayMode();
    // Surface parts show only in mesh display mode. The node kinds they stand in for step aside in
    // that mode, which keeps an object from being drawn twice.
    if (surface ? !meshMode : meshMode && IsMeshReplacedKind(kind))
        return look;
    const bool hidden = (flags & (CObjManNode::kHidden | kSceneHidden)) != 0;
    const bool highlighted = (flags & CObjManNode::kInsideCurrent) != 0;
    // A hidden node that carries the kInsideCurrent flag is still outlined, as a bare wireframe
    // without its symbol.
    if (hidden)
    {
        if (!highlighted)
            return look;
        appearance = CObjManNode::kWireframe;
    }
    // Picking needs shapes and not colours, so any faces do. Fast quality trades surface values
    // for the one maximum colour and a node's own look for its type colour; wireframes stay as
    // they are in both.
    if (quality == kQualityPick && appearance != CObjManNode::kWireframe)
        appearance = CObjManNode::kTypeColour;
    else if (quality == kQualityFast)
    {
        if (appearance == CObjManNode::kVariableColour)
            appearance = CObjManNode::kVariableMaxColour;
        else if (appearance == CObjManNode::kOwnColour)
            appearance = CObjManNode::kTypeColour;
    }
    look.appearance = appearance;
    look.wireframe = appearance == CObjManNode::kWireframe;
    look.faces = !look.wireframe;
    // These two types show through a checkerboard whenever they are drawn in a single colour or
    // their own look, but not with surface values or as a wireframe.
    look.stipple =
        (type == kTypeOpen || type == kTypeGauge) &&
        (appearance == CObjManNode::kTypeColour || appearance == CObjManNode::kOwnColour ||
         appearance == CObjManNode::kVariableMaxColour);
    look.overheated = look.faces && quality != kQualityPick && IsOverheated(node);
    // A node the scene hides for itself shows no edges even when highlighted.
    look.edges =
        !(flags & kSceneHidden) && (look.wireframe || m_view->GetSettings().m_bHighlightEdges != 0);
    look.symbol = look.wireframe && !hidden;
    look.highlighted = highlighted;
    look.edgeLines = !(surface && !look.wireframe && HasNoSurfaceEdges(kind));
    return look;
}

// With a state, neighbouring value-coloured parts share one BeginValueFaces and EndValueFaces
// pair, and the caller must close a run still open after its last part. Without a state every part
// is drawn by itself.
void CSceneComponent::EmitFaces(const TLook& look, int quality, TFaceState* state) const
{
    if (!look.faces)
        return;
    const CObjManComp* node = GetNode();
    if (state)
    {
        const CSurfaceValues* values = GetFaceValues(look, quality);
        // Switches only when the mode changes: plain, value, value, plain opens one run and closes
        // it again before the last part is drawn.
        if ((values != nullptr) != state->valueFaces)
        {
            if (values)
                BeginValueFaces();
            else
                EndValueFaces();
            state->valueFaces = values != nullptr;
        }
        if (values)
        {
            const TShapeSource source = MakeValueSource(node, values);
            double box[6];
            GetShapeBox(*m_part, source.box, box);
            DrawValueFaces(source, box);
            return;
        }
    }
    const int type = m_part->GetType();
    const int kind = node ? node->GetKind() : 0;
    if (look.stipple)
    {
        // Popped at the end under the same test. The return for value faces above cannot skip that
        // pop, as GetFaceValues gives null for a stippled look.
        glPushAttrib(GL_POLYGON_STIPPLE_BIT | GL_ENABLE_BIT);
        glPolygonStipple(Checkerboard());
        glEnable(GL_POLYGON_STIPPLE);
    }
    const bool special =
        look.appearance == CObjManNode::kTypeColour && (type == kTypeCooler || kind == 38);
    if (quality == kQualityPick)
    {
        // Picking needs the geometry only.
        if (special)
            DrawTypeColorFaces(node);
        else
            DrawPlain(node, true);
    }
    else if (special)
    {
        // The overheated texture is laid over these faces rather than replacing them, unlike the
        // next branch.
        DrawTypeColorFaces(node);
        if (look.overheated)
            DrawOverheated(node);
    }
    else if (look.overheated)
    {
        // The overheated look replaces the appearance's faces, though it takes the colour
        // the appearance set.
        if (look.appearance == CObjManNode::kVariableColour &&
            (type == kTypeFan || type == kTypeVent || type == kTypePlanarResistance ||
             (type == CPlotComponent::kSolidSurface && kind == kInclinedFanKind)))
            Color(m_valueColor);
        else if (look.appearance == CObjManNode::kTypeColour ||
                 look.appearance == CObjManNode::kOwnColour)
            Color(GetFaceTypeColor());
        else if (look.appearance == CObjManNode::kVariableMaxColour)
            Color(m_valueColor);
        DrawOverheated(node);
    }
    else
        switch (look.appearance)
        {
        case CObjManNode::kTypeColour:
            Color(GetFaceTypeColor());
            DrawPlain(node, false);
            break;
        case CObjManNode::kOwnColour:
            DrawOwnLook(node);
            break;
        case CObjManNode::kVariableColour:
            // These parts are drawn as symbols, not by surface values, so a colour is set for them
            // beforehand.
            if (type == kTypeFan || type == kTypeVent || type == kTypePlanarResistance ||
                (type == CPlotComponent::kSolidSurface && kind == kInclinedFanKind))
                Color(m_valueColor);
            DrawVariableColour(node);
            break;
        default:
            Color(m_valueColor);
            DrawPlain(node, false);
            break;
        }
    if (look.stipple)
        glPopAttrib();
}

std::size_t
CSceneComponent::TEdgeState::TEdgeHash::operator()(const std::array<double, 6>& ends) const noexcept
{
    // Multiplying before each xor makes the order of the numbers count, so an edge and the same
    // values in other places seldom share a hash. Equality still compares all six exactly.
    std::size_t h = 0;
    for (const double v : ends)
        h = h * 1099511628211u ^ std::hash<double>{}(v);
    return h;
}

// Draws the symbol first and the edge lines after it. The state goes from component to component
// within a list, so GL settings already in force are not sent again and shared box edges are drawn
// once.
void CSceneComponent::EmitEdges(const TLook& look, int quality, TEdgeState& state) const
{
    if (!look.edges)
        return;
    const int type = m_part->GetType();
    const CObjManComp* node = GetNode();
    const int kind = node ? node->GetKind() : 0;
    const auto use = [&state](COLORREF colour, int alpha, bool wide)
    {
        // An unset state sends every setting, since a list cannot know what GL held before it was
        // called.
        if (!state.set || state.colour != colour || state.alpha != alpha)
            Color(colour, static_cast<GLubyte>(alpha));
        if (!state.set || state.wide != wide)
            glLineWidth(wide ? 3.0f : 1.0f);
        // An edge may be left out only if the earlier one looked the same. After a change of
        // colour, alpha or width it is drawn again, or a wide highlighted edge would be lost under
        // a thin one.
        if (state.set && (state.colour != colour || state.alpha != alpha || state.wide != wide))
            state.boxEdges.clear();
        // Opaque colours draw without blending, which would leave them as they are.
        if (!state.set || (state.alpha == 255) != (alpha == 255))
        {
            if (alpha == 255)
                glDisable(GL_BLEND);
            else
                glEnable(GL_BLEND);
        }
        state.set = true;
        state.colour = colour;
        state.alpha = alpha;
        state.wide = wide;
    };
    // Wireframes are opaque in their type colour; edges over faces half through.
    const COLORREF colour = !look.wireframe            ? m_view->GetSettings().m_framesColor
                            : kind == kInclinedFanKind ? GetSceneTypeColor(kTypeFan)
                                                       : GetSceneTypeColor(type);
    const int alpha = look.wireframe ? 255 : 128;
    if (look.symbol)
    {
        use(colour, alpha, false);
        TShapeSource source = MakeShapeSource(node);
        source.symbolsImmediate = quality == kQualityPick;
        DrawShape(source, kShapeSymbol);
    }
    if (!look.edgeLines)
        return;
    if (look.highlighted)
        use(m_view->GetSettings().m_selectionColor, 255, true);
    else
        use(colour, alpha, false);
    TSolidLayout layout;
    const int axis = m_part->GetAxis();
    // A part with a layout of its own, or a cylinder along one of the three axes, has other
    // outlines than its box.
    const bool plainBox = type != CPlotComponent::kSolidSurface &&
                          !GetSolidLayout(type, axis, m_part->GetOrientation(), layout) &&
                          !(type == CPlotComponent::kSolidCylinder && axis >= 0 && axis < 3);
    // Other shapes leave their lines to GLDrawShapeEdges, and so does picking, where no component
    // may lose an edge to its neighbour.
    if (!plainBox || quality == kQualityPick)
    {
        GLDrawShapeEdges(*m_part, m_view->GetSceneMatrix(), m_box);
        return;
    }
    // The box's twelve edges as corner pairs (corner bit 0: x high, 1: y high, 2: z high).
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    glBegin(GL_LINES);
    for (const auto& edge : kEdges)
    {
        std::array<double, 6> ends;
        // For a box from (0, 0, 0) to (4, 2, 1), edge {1, 3} joins corner 1 at (4, 0, 0) to corner
        // 3 at (4, 2, 0), giving 4, 0, 0, 4, 2, 0.
        for (int e = 0; e < 2; ++e)
            for (int a = 0; a < 3; ++a)
                ends[static_cast<std::size_t>(3 * e + a)] =
                    (edge[e] >> a & 1) ? m_box[a + 3] : m_box[a];
        // Boxes that touch share edges, and a half-transparent line drawn twice would cover about
        // three quarters and stand out. Each pair runs from low corner to high, so the same edge
        // of two boxes gives the same key.
        if (!state.boxEdges.insert(ends).second)
            continue;
        glVertex3d(ends[0], ends[1], ends[2]);
        glVertex3d(ends[3], ends[4], ends[5]);
    }
    glEnd();
}

void CSceneComponent::DrawPass(int quality, int pass)
{
    if (!m_part || !m_view)
        return;
    const TLook look = GetLook(quality, GetNode());
    if (pass == 0 ? !look.faces : !look.edges)
        return;
    // A name is taken only after the look test, so components that draw nothing in this pass use
    // up none. It is reset to 0 at the end, so later drawing is not credited to this component.
    glLoadName(static_cast<GLuint>(m_view->AddPickItem(this)));
    if (pass == 0)
    {
        glPushAttrib(GL_POLYGON_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
        // Pushes the faces slightly back in depth, so the edges drawn on them in the next pass win
        // the depth test. The batches set the same values.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(0.5f, 2.0f);
        EmitFaces(look, quality);
    }
    else
    {
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_LIGHTING_BIT | GL_LINE_BIT | GL_CURRENT_BIT |
                     GL_ENABLE_BIT);
        glDisable(GL_LIGHTING);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        TEdgeState state;
        EmitEdges(look, quality, state);
    }
    glPopAttrib();
    glLoadName(0);
}

void CSceneComponent::DrawLabel(const TGLlabels& labels) const
{
    const CObjManComp* node = GetNode();
    double world[6];
    if (!node || node->GetData().info.IsEmpty() || !GetNodeBox(world))
        return;
    const CString& info = node->GetData().info;
    const std::string_view all(info.GetString(), static_cast<std::size_t>(info.GetLength()));
    const std::size_t separator = all.find('\x01');
    // Without a separator find gives npos, and substr then returns the whole text, so plain info
    // is all label.
    const std::string_view text = all.substr(0, separator);
    double box[6];
    TransformBox(m_view->GetSceneMatrix(), world, box);
    if (!text.empty())
    {
        const TAxesOrientation orientation = NodeOrientation(node);
        double origin[3];
        (void)orientation.OriginCorner(box, box + 3, origin);
        double matrix[16];
        orientation.GetGLMatrix(matrix, origin);
        const double extent[3] = {std::abs(box[3] - box[0]), std::abs(box[4] - box[1]),
                                  std::abs(box[5] - box[2])};
        double local[3];
        // The extents are turned into the node's own axes, where a reversed axis would give a
        // negative length, hence the second abs.
        orientation.ApplyInverse(extent, local);
        for (double& v : local)
            v = std::abs(v);
        labels.DrawText(text, local, matrix);
    }
    if (separator == std::string_view::npos ||
        !(node->GetName() == "Floor" || node->GetName() == "Ceiling"))
        return;
    // "label" 0x01 level 0x01 tile, in model units.
    const std::string rest(all.substr(separator + 1));
    char* end = nullptr;
    // strtod stops at the separator by itself, so the level needs no cutting out. The copy in rest
    // supplies the terminating zero that a string_view does not promise.
    const double level = std::strtod(rest.c_str(), &end);
    const std::size_t second = rest.find('\x01');
    const double tile =
        second == std::string::npos ? 0.0 : std::strtod(rest.c_str() + second + 1, nullptr);
    const double point[3] = {tile, level, tile};
    double p[3];
    m_view->GetSceneMatrix().TransformPoint(point, p);
    // Lifted a little above the level, so the grid lines do not fight for depth with a face lying
    // there.
    const double y = p[1] + 0.001;
    glBegin(GL_LINES);
    for (const double x : TileGridPositions(box[0], box[3], p[0] - box[0]))
    {
        glVertex3d(x, y, box[2]);
        glVertex3d(x, y, box[5]);
    }
    for (const double z : TileGridPositions(box[2], box[5], p[2] - box[2]))
    {
        glVertex3d(box[0], y, z);
        glVertex3d(box[3], y, z);
    }
    glEnd();
}

// ---- CSceneComponentBatches ----------------------------------------------------------------

CSceneComponentBatches::~CSceneComponentBatches()
{
    Free();
}

void CSceneComponentBatches::Free()
{
    for (TBatch& batch : m_batches)
        batch.lists.Free();
    m_batches.clear();
}

// Meant to be called for the faces and then for the edges of the same frame, with the same
// components and quality, so that the second pass can reuse the looks of the first.
void CSceneComponentBatches::DrawPass(
    const std::vector<std::unique_ptr<CSceneComponent>>& components, int quality, int pass,
    std::uint64_t edgeStamp)
{
    if (quality == TGLObject::kQualityPick)
    {
        // The selection mode of the software rasteriser fails on display lists, and every
        // component needs its own name.
        for (const std::unique_ptr<CSceneComponent>& component : components)
            component->DrawPass(quality, pass);
        return;
    }
    // Rounds up, so the last batch may be partly filled: with a batch size of 100, 250 components
    // would make 3 batches.
    const std::size_t count = (components.size() + kBatchSize - 1) / kBatchSize;
    if (m_batches.size() != count)
    {
        Free();
        m_batches.resize(count);
    }
    // Full and fast faces have lists of their own, so changing between them need not recompile
    // either. Edges get by with one slot, because fast quality leaves wireframes and edge settings
    // alone.
    const int slot = pass != 0                            ? kEdges
                     : quality == TGLObject::kQualityFast ? kFacesFast
                                                          : kFacesFull;
    // Mixing in edgeStamp lets a change that concerns only edges recompile their lists and leave
    // the faces as they are.
    const std::uint64_t stamp =
        pass != 0 ? m_stamp ^ (edgeStamp + 0x9E3779B97F4A7C15ull + (m_stamp << 6)) : m_stamp;
    if (pass == 0)
    {
        glPushAttrib(GL_POLYGON_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(0.5f, 2.0f);
    }
    else
    {
        // Wireframes draw opaque: their colours are whole, so blending leaves them as they are.
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_LIGHTING_BIT | GL_LINE_BIT | GL_CURRENT_BIT |
                     GL_ENABLE_BIT);
        glDisable(GL_LIGHTING);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // The faces pass takes every component's look for the frame; the edges pass that follows
    // it in the same frame uses them again.
    if (pass == 0 || !m_looksFresh || m_looksQuality != quality ||
        m_looks.size() != components.size())
    {
        m_looks.clear();
        for (const std::unique_ptr<CSceneComponent>& component : components)
            m_looks.push_back(component->GetLook(quality, component->GetNode()));
        m_looksQuality = quality;
    }
    // An edges pass uses the looks up: another one without a faces pass before it reads them from
    // the nodes again.
    m_looksFresh = pass == 0;
    for (std::size_t b = 0; b < count; ++b)
    {
        TBatch& batch = m_batches[b];
        const std::size_t first = b * kBatchSize;
        const std::size_t last = std::min(components.size(), first + kBatchSize);
        m_keys.clear();
        for (std::size_t i = first; i < last; ++i)
            m_keys.push_back(m_looks[i].Key(pass));
        // Called either while a list is being recorded or, when no lists can be had, to draw
        // directly, so both ways give the same picture.
        const auto emit = [&]
        {
            // Each list sets the state it needs: the one called before it may leave any.
            CSceneComponent::TEdgeState state;
            CSceneComponent::TFaceState faces;
            // Twelve edges a box is the most that can be kept, so the set need not grow while a
            // list is made.
            if (pass != 0)
                state.boxEdges.reserve(12 * (last - first));
            for (std::size_t i = first; i < last; ++i)
                if (pass == 0)
                    components[i]->EmitFaces(m_looks[i], quality, &faces);
                else
                    components[i]->EmitEdges(m_looks[i], quality, state);
            // A run still open is closed inside the list itself, so the next list starts outside
            // one.
            if (faces.valueFaces)
                EndValueFaces();
        };
        if (!batch.lists.IsAllocatedHere())
        {
            // Made in another context, or never: new names, everything compiled anew.
            if (!batch.lists.Allocate(kSlots))
            {
                emit();
                continue;
            }
            std::fill(std::begin(batch.compiled), std::end(batch.compiled), false);
        }
        const auto list = static_cast<GLuint>(batch.lists.first + slot);
        // The keys are compared component by component, so one changed look recompiles its own
        // batch and no other. A different number of components in the last batch shows up here
        // too.
        if (!batch.compiled[slot] || batch.stamps[slot] != stamp || batch.keys[slot] != m_keys)
        {
            // GL_COMPILE only records; the glCallList below does the drawing, the first time as
            // later.
            glNewList(list, GL_COMPILE);
            emit();
            glEndList();
            ++m_compiles;
            batch.compiled[slot] = true;
            batch.stamps[slot] = stamp;
            batch.keys[slot] = m_keys;
        }
        glCallList(list);
    }
    glPopAttrib();
}

// ---- CScenePackage -------------------------------------------------------------------------

CScenePackage::~CScenePackage()
{
    FreeLists();
}

void CScenePackage::Init(CPlot3DViewScene& view)
{
    m_view = &view;
    m_doc = &view.GetDocument();
    m_hasData = m_doc->IsDataLoaded() ? 1 : 0;
    // The box and the data flag must be in place before Build, which records them into the list. A
    // change to either needs a new Init.
    std::copy(view.GetSceneBox(), view.GetSceneBox() + 6, m_box);
    Build();
}

void CScenePackage::Build()
{
    // The list name is taken once and reused by later builds. If none can be had, the count stays
    // 0 and Draw shows nothing.
    if (m_lists.count == 0 && !m_lists.Allocate(1))
        return;
    glNewList(static_cast<GLuint>(m_lists.first), GL_COMPILE);
    // Without data the list is still compiled, only empty, so Draw can call it without asking.
    if (m_hasData)
        GLDrawBoxWireframe(m_box[0], m_box[1], m_box[2], m_box[3], m_box[4], m_box[5]);
    glEndList();
}

void CScenePackage::FreeLists()
{
    m_lists.Free();
}

bool CScenePackage::OwnsPickName(int name) const
{
    return m_view && m_view->GetPickItem(name) == this;
}

void CScenePackage::Draw(int quality)
{
    if (!m_view || m_lists.count == 0)
        return;
    glLoadName(static_cast<GLuint>(m_view->AddPickItem(this)));
    glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT | GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    // Set outside the list, so a new frame colour shows at the next draw without a rebuild.
    Color(m_view->GetSettings().m_framesColor);
    // Picking draws the box directly, for the same reason that the component batches avoid display
    // lists there.
    if (quality == kQualityPick)
    {
        if (m_hasData)
            GLDrawBoxWireframe(m_box[0], m_box[1], m_box[2], m_box[3], m_box[4], m_box[5]);
    }
    else
        glCallList(static_cast<GLuint>(m_lists.first));
    glPopAttrib();
    glLoadName(0);
}
