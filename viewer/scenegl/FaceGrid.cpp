// FaceGrid: cells as fans with palette coordinates.
#include "viewer/scenegl/FaceGrid.h"

#include "viewer/fields/PaletteScale.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace
{
/// The node's coordinate on each axis; false when a line index falls outside its axis.
bool NodePosition(const TFaceGrid& face, int c, int r, double out[3])
{
    // Each axis is worked out on its own, and the first index off its axis ends the search; out
    // may then be partly written, so a caller must not use it after false.
    for (int a = 0; a < 3; ++a)
    {
        const long index =
            static_cast<long>(face.start[a]) + c * face.alongU[a] + r * face.alongV[a];
        // The negative test has to come before the cast to an unsigned index below.
        if (index < 0 || index >= static_cast<long>(face.lines[a].size()))
            return false;
        out[a] = face.lines[a][static_cast<std::size_t>(index)];
    }
    return true;
}

// Columns and rows past the value grid are clamped to its last: with one value column, nodes c = 0
// and c = 1 both read column 0. The counts must be at least 1, or the clamp would give -1;
// DrawFaceGridCells checks that first.
double NodeValue(const TFaceGrid& face, int c, int r)
{
    const int column = std::min(c, face.valueColumns - 1);
    const int row = std::min(r, face.valueRows - 1);
    return face.values[static_cast<std::size_t>(row) * face.valueColumns + column];
}
} // namespace

void DrawFaceGrid(const TFaceGrid& face)
{
    // The front-face mode is part of the polygon attributes, so the pop hands the caller's own
    // winding back.
    glPushAttrib(GL_POLYGON_BIT);
    glFrontFace(GL_CCW);
    DrawFaceGridCells(face);
    glPopAttrib();
}

void DrawFaceGridCells(const TFaceGrid& face)
{
    // A cell needs two nodes each way. The product is taken in size_t, so large counts do not
    // overflow an int.
    if (face.columns < 2 || face.rows < 2 || face.valueColumns < 1 || face.valueRows < 1 ||
        face.values.size() < static_cast<std::size_t>(face.valueColumns) * face.valueRows)
        return;
    // An axis-aligned normal sums to 1, a slanted one such as (1, 0, -1) to 2. Only the latter is
    // divided by the extents: a flat face has extent 0 along its normal, which would turn the
    // normal into zero.
    const bool slanted =
        std::abs(face.normal[0]) + std::abs(face.normal[1]) + std::abs(face.normal[2]) > 1;
    // The corners in the order that winds the front counter-clockwise.
    const int order[2][5] = {{0, 1, 2, 3, 0}, {0, 3, 2, 1, 0}};
    // Both orders begin and end on corner 0, which closes the fan round the centre.
    const int* corners = order[face.counterClockwise ? 0 : 1];
    for (int r = 0; r + 1 < face.rows; ++r)
        for (int c = 0; c + 1 < face.columns; ++c)
        {
            // The corners run round the cell, so 0 and 2 are diagonal; the extents and the centre
            // below rely on that.
            const int nodes[4][2] = {{c, r}, {c + 1, r}, {c + 1, r + 1}, {c, r + 1}};
            double position[4][3], value[4];
            bool inside = true;
            for (int k = 0; k < 4 && inside; ++k)
            {
                // The loop stops at the first node outside, leaving later entries unset; the cell
                // is then skipped before they are read.
                inside = NodePosition(face, nodes[k][0], nodes[k][1], position[k]);
                value[k] = NodeValue(face, nodes[k][0], nodes[k][1]);
            }
            if (!inside)
                continue;
            double normal[3];
            for (int a = 0; a < 3; ++a)
            {
                // For signs (1, 0, 1) and a cell measuring 2 by 3 by 4 the normal becomes (0.5, 0,
                // 0.25).
                normal[a] = face.normal[a];
                // A slanted face's normal is right for the cell's proportions.
                const double extent = std::abs(position[2][a] - position[0][a]);
                if (slanted)
                    normal[a] = extent > 0 ? normal[a] / extent : 0;
            }
            glBegin(GL_TRIANGLE_FAN);
            glNormal3dv(normal);
            const double mean = (value[0] + value[1] + value[2] + value[3]) / 4;
            glTexCoord1d(PaletteCoordinate(mean, face.min, face.max));
            glVertex3d((position[0][0] + position[2][0]) / 2, (position[0][1] + position[2][1]) / 2,
                       (position[0][2] + position[2][2]) / 2);
            for (int k = 0; k <= 4; ++k)
            {
                glTexCoord1d(PaletteCoordinate(value[corners[k]], face.min, face.max));
                glVertex3dv(position[corners[k]]);
            }
            glEnd();
        }
}

TFaceGrid BoxFaceGrid(const std::span<const double> lines[3], int i, int j)
{
    // The cyclic choice makes u × v point along +i: for i = 1, u is z and v is x.
    const int u = (i + 1) % 3, v = (i + 2) % 3;
    TFaceGrid face;
    face.alongU[static_cast<std::size_t>(u)] = 1;
    face.alongV[static_cast<std::size_t>(v)] = 1;
    face.normal[static_cast<std::size_t>(i)] = j ? 1 : -1;
    for (int a = 0; a < 3; ++a)
        face.lines[a] = lines[a];
    // The face at the maximum sits on its axis's last line; on u and v the start stays 0, so the
    // nodes cover those axes fully.
    face.start[i] = j ? static_cast<int>(lines[i].size()) - 1 : 0;
    face.columns = static_cast<int>(lines[u].size());
    face.rows = static_cast<int>(lines[v].size());
    // The face at the maximum faces along its axis with u × v: counter-clockwise.
    face.counterClockwise = j == 1;
    return face;
}

void DrawBoxFaceGrids(const std::span<const double> lines[3], const TFaceLayer layers[6],
                      double min, double max)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
        {
            TFaceGrid face = BoxFaceGrid(lines, i, j);
            const TFaceLayer& layer = layers[2 * i + j];
            face.values = layer.values;
            face.valueColumns = layer.columns;
            face.valueRows = layer.rows;
            face.min = min;
            face.max = max;
            DrawFaceGrid(face);
        }
}
