// CSceneRenderer: the 3-D view's rendering passes and picking.
#include "viewer/views/scene3d/CSceneRenderer.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"

#include "viewer/views/scene3d/CSceneComponent.h"
#include "viewer/views/scene3d/CSceneSection.h"
#include "viewer/views/scene3d/CSceneStreamtrace.h"
#include "viewer/views/scene3d/TDragCursorPos.h"
#include "viewer/views/scene3d/TDragRotation.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManComp.h"

#include "viewer/scenegl/ComponentDrawing.h"
#include "viewer/scenegl/SceneGLDraw.h"
#include "viewer/scenegl/TGLAxesTriad.h"
#include "viewer/scenegl/TGLCursor3D.h"
#include "viewer/scenegl/TGLlabels.h"

#include "viewer/settings/CModelViewSettings.h"
#include "viewer/settings/CPaletteTable.h"

#include "viewer/fields/CGrid.h"
#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CScalarField.h"
#include "viewer/fields/CScalarFieldContainer.h"
#include "viewer/fields/CScalarValidityMask.h"

#include "common/gl/GLPrimitives.h"
#include "common/gl/TSelectBuffer.h"

#include "platform/gl/GLProcs.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace
{
/// The node flag that the scene treats like hidden.
constexpr std::uint32_t kPassHidden = 0x100000;
/// A bin of the fog histogram is significant from &m_view share of the lattice's samples on.
constexpr double kSignificantShare = 0.0038671875;
// The fog is drawn in 200 steps, hence 201 quads. Over the depth of 3.6 that DrawFog covers they
// lie 0.018 apart.
constexpr int kFogSlices = 200;

void SceneClearColor(COLORREF color)
{
    glClearColor(GetRValue(color) / 255.0f, GetGValue(color) / 255.0f, GetBValue(color) / 255.0f,
                 1.0f);
}

// Turns a rotation into its inverse, which is what DrawFog and the axes triad use it for. The two
// arrays must be different ones, because writing in place would overwrite elements that are still
// to be read.
void Transpose(const double in[16], double out[16])
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[4 * r + c] = in[4 * c + r];
}

// GL multiplies the position by the modelview matrix that is current at the call, so the place of
// the call in the drawing order decides what the light is fixed to. A `w` of 1 makes it a point, 0
// would make it a direction.
void LightPosition(double z, double w)
{
    const GLfloat position[4] = {0.0f, 0.0f, static_cast<GLfloat>(z), static_cast<GLfloat>(w)};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
}
} // namespace

/// Loads GL's index-to-colour maps with n palette entries (blue, green, red, reserved).
void SetPalettePixelMaps(int n, const TPaletteEntry* palette)
{
    // The maps take floats from 0 to 1, so each channel is split off and divided by 255. GL
    // accepts index-to-colour maps only with a size that is a power of two, so `n` must be one.
    std::vector<GLfloat> red(static_cast<std::size_t>(n)), green(red.size()), blue(red.size());
    for (int i = 0; i < n; ++i)
    {
        red[static_cast<std::size_t>(i)] = palette[i].red / 255.0f;
        green[static_cast<std::size_t>(i)] = palette[i].green / 255.0f;
        blue[static_cast<std::size_t>(i)] = palette[i].blue / 255.0f;
    }
    glPixelMapfv(GL_PIXEL_MAP_I_TO_R, n, red.data());
    glPixelMapfv(GL_PIXEL_MAP_I_TO_G, n, green.data());
    glPixelMapfv(GL_PIXEL_MAP_I_TO_B, n, blue.data());
}

// Turns section clips into GL plane equations, which keep the points where a*x + b*y + c*z + d >=
// 0. Clips with an unknown orientation and those after the third of one orientation are skipped;
// once `maxPlanes` planes exist, the rest is dropped, so the order of `clips` decides which
// survive.
std::vector<std::array<double, 4>> MakeSectionClipPlanes(const std::vector<TSectionClip>& clips,
                                                         int maxPlanes)
{
    // Orientation 0 cuts along z, 1 along y, 2 along x.
    static constexpr int kNormalAxis[3] = {2, 1, 0};
    std::vector<std::array<double, 4>> planes;
    int perOrientation[3] = {};
    for (const TSectionClip& clip : clips)
    {
        if (clip.orientation < 0 || clip.orientation > 2 || perOrientation[clip.orientation] >= 3)
            continue;
        if (static_cast<int>(planes.size()) >= maxPlanes)
            break;
        ++perOrientation[clip.orientation];
        // Side 0 keeps the coordinates up to the position, any other side those from it on.
        // Orientation 2 at position 0.3 with side 0 gives (-1, 0, 0, 0.3), that is x <= 0.3.
        const double s = clip.side == 0 ? -1.0 : 1.0;
        std::array<double, 4> plane{0, 0, 0, -s * clip.position};
        plane[static_cast<std::size_t>(kNormalAxis[clip.orientation])] = s;
        planes.push_back(plane);
    }
    return planes;
}

// Enables one GL clip plane for each plane made from the sections' clips and reports their number,
// so that RenderScene can switch off exactly these. The scene's modelview matrix must be current,
// because glClipPlane converts the equations to eye space at the call.
void CSceneRenderer::DrawSectionClipPlanes(int& planeCount)
{
    planeCount = 0;
    std::vector<TSectionClip> clips;
    for (const std::unique_ptr<CSceneSection>& object : m_view.m_sections)
    {
        const CPlotSection* section = object->GetSection();
        if (section && section->GetClip())
            clips.push_back(
                {object->GetNormalType(), object->GetScenePosition(), section->GetClipSide()});
    }
    if (clips.empty())
        return;
    // Planes the context does not offer are left out.
    GLint maxPlanes = 6;
    // Six is the least number of planes GL guarantees, and it stands if the query writes nothing.
    glGetIntegerv(GL_MAX_CLIP_PLANES, &maxPlanes);
    const std::vector<std::array<double, 4>> planes = MakeSectionClipPlanes(clips, maxPlanes);
    for (const std::array<double, 4>& plane : planes)
    {
        const GLenum name = static_cast<GLenum>(GL_CLIP_PLANE0 + planeCount);
        glClipPlane(name, plane.data());
        glEnable(name);
        ++planeCount;
    }
}

// Hands the view's palette to GL twice, as pixel maps and as a one-dimensional texture. It acts on
// the current context, and on whichever 1-D texture is bound there.
void CSceneRenderer::LoadPaletteTexture()
{
    const TPaletteEntry* palette = m_view.GetPalette();
    SetPalettePixelMaps(CPaletteTable::kPaletteSize, palette);
    // The entries lie in memory as blue, green, red, reserved, which is what GL_BGRA reads. The
    // internal format GL_RGB drops the reserved byte, so it never acts as alpha.
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, CPaletteTable::kPaletteSize, 0, GL_BGRA,
                 GL_UNSIGNED_BYTE, palette);
}

// Sets the state that the drawing code takes for granted in a new context, which must be current.
// The light gets its colours here but not its position, since RenderScene places it anew in each
// frame.
void CSceneRenderer::InitGLState()
{
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // strtod reads the number at the front of the version string and stops at the first character
    // that does not fit, so "4.6.0" gives 4.6. Without a string the version is 0, which PickAt
    // treats as older than 1.1.
    m_view.m_glVersion = version ? static_cast<float>(std::strtod(version, nullptr)) : 0.0f;
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // Normals are brought back to unit length after the modelview transformation, so a scaling in
    // that matrix does not change the lighting.
    glEnable(GL_NORMALIZE);
    LoadPaletteTexture();
    (void)BuildFogTexture(nullptr, nullptr, nullptr, false);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const GLfloat diffuse[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    const GLfloat specular[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    const GLfloat materialSpecular[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, materialSpecular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 2.0f);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    // Texture colours are multiplied by the lit colour, so textured surfaces keep their shading.
    // DrawFog replaces this mode for its own slices.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The default minifying filter needs mipmaps, and LoadPaletteTexture loads level 0 alone. With
    // that default the palette texture would be incomplete and GL would draw as if it were off.
    // Nearest filtering also keeps neighbouring palette colours from being mixed.
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
}

void CSceneRenderer::GetAspectScale(int width, int height, double pixelAspect, double& sx,
                                    double& sy) const
{
    // The height is converted to the width's units, and the longer side is then shrunk so that a
    // scene unit is equally long both ways. With 800 x 600 pixels and an aspect of 1, q is 600 and
    // the factors are 0.75 and 1.
    const double q = height / pixelAspect;
    if (q > width)
    {
        sx = 1;
        sy = width / q;
    }
    else
    {
        sx = q / width;
        sy = 1;
    }
}

// Loads projection and viewport for a picture of the given size and leaves the modelview matrix
// selected. An empty size changes nothing, which also avoids a division by zero in the aspect
// scale.
void CSceneRenderer::SetProjection(int width, int height, double pixelAspect, int perspective)
{
    if (width <= 0 || height <= 0)
        return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    double sx = 1, sy = 1;
    GetAspectScale(width, height, pixelAspect, sx, sy);
    glScaled(sx, sy, 1);
    // Half the visible extent shrinks as the zoom grows: a zoom of 2 shows 0.5 to each side of the
    // centre. The pan is subtracted from both edges, so a positive pan moves the scene right and
    // up.
    const double g = 1 / m_view.GetZoom();
    const double panX = m_view.GetPanX(), panY = m_view.GetPanY();
    const double left = -panX - g, right = g - panX;
    const double bottom = -panY - g, top = g - panY;
    // RenderScene puts the scene's origin 8 units before the eye. Dividing the window by 8 at the
    // near distance of 1 gives it its full size at the origin, so both projections show the scene
    // equally large there. Changing one 8 without the other breaks this.
    if (perspective)
        glFrustum(left / 8, right / 8, bottom / 8, top / 8, 1, 20);
    else
        glOrtho(left, right, bottom, top, -20, 20);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_MODELVIEW);
    const double scale = m_view.m_output ? m_view.m_outputScale : 1.0;
    m_view.m_triadViewport[0] = 0;
    m_view.m_triadViewport[1] = 0;
    // The triad gets a square of one inch, 25.4 mm. At 0.25 mm a pixel that is 101 pixels after
    // truncation, and in output the scale enlarges it with the picture.
    m_view.m_triadViewport[2] = static_cast<int>(25.4 / m_view.m_mmPerPixelX * scale);
    m_view.m_triadViewport[3] = static_cast<int>(25.4 / m_view.m_mmPerPixelY * scale);
}

// While output is on, RenderScene neither sets the projection nor draws the screen-only overlays,
// so whoever turns it on has to set the projection. Turning it off also resets the scale to 1.
void CSceneRenderer::SetOutput(bool output, double scale)
{
    m_view.m_output = output ? 1 : 0;
    m_view.m_outputScale = output ? scale : 1.0;
}

// Registers an object for picking and returns its index, which the drawing code loads as a GL
// name. PickAt turns the name back into the object through the same index, valid until the next
// RenderScene empties the lists.
int CSceneRenderer::AddPickItem(const void* object, int kind)
{
    if (m_view.m_pickItems.size() == m_view.m_pickCapacity)
    {
        // The capacity at least doubles, so a frame with many items reallocates rarely.
        m_view.m_pickCapacity =
            std::max<std::size_t>({2 * m_view.m_pickCapacity, m_view.m_pickItems.size() + 1,
                                   static_cast<std::size_t>(CPlot3DViewScene::kMinPickCapacity)});
        m_view.m_pickItems.reserve(m_view.m_pickCapacity);
    }
    m_view.m_pickItems.push_back(object);
    // Items and kinds are parallel lists and must keep the same length, as one index serves both.
    m_view.m_pickKinds.resize(m_view.m_pickItems.size());
    m_view.m_pickKinds.back() = static_cast<std::uint8_t>(kind);
    return static_cast<int>(m_view.m_pickItems.size()) - 1;
}

// Null stands for an index out of range and also for the empty placeholder that RenderScene may
// register, so callers cannot tell the two apart.
const void* CSceneRenderer::GetPickItem(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_view.m_pickItems.size()))
        return nullptr;
    return m_view.m_pickItems[static_cast<std::size_t>(index)];
}

int CSceneRenderer::GetPickKind(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_view.m_pickKinds.size()))
        return CPlot3DViewScene::kPickOther;
    return m_view.m_pickKinds[static_cast<std::size_t>(index)];
}

// The markers have no object of their own, so the addresses of two tokens in the view identify
// them: 0 is the minimum, 1 the maximum, and -1 means the token is something else.
int CSceneRenderer::GetExtremumMarkerIndex(const void* token) const
{
    if (token == &m_view.m_markerTokens[0])
        return 0;
    if (token == &m_view.m_markerTokens[1])
        return 1;
    return -1;
}

// Builds what the scene's objects keep in GL, in the context that is current at the call. After a
// change of context it has to run again, as display lists belong to a context or the group it
// shares them with.
void CSceneRenderer::CreateSceneGLResources()
{
    if (m_view.m_package)
        m_view.m_package->Build();
    BuildSymbolLists();
    for (const std::unique_ptr<CSceneComponent>& component : m_view.m_components)
        component->Build();
    // The batches compile in &m_view context with the next frame.
    m_view.m_componentBatches->Free();
    for (const std::unique_ptr<CSceneSection>& section : m_view.m_sections)
        section->Build();
    for (const std::unique_ptr<CSceneStreamtrace>& streamline : m_view.m_streamlines)
        streamline->Build();
    m_view.m_cursor->Build();
    m_view.m_triad->Build();
    m_view.m_labels->Build();
}

// Has to run while the context that holds the lists is still current, since GL deletes names in
// the current context.
void CSceneRenderer::ReleaseSceneGLResources()
{
    if (m_view.m_package)
        m_view.m_package->FreeLists();
    m_view.m_componentBatches->Free();
    FreeSymbolLists();
    for (const std::unique_ptr<CSceneSection>& section : m_view.m_sections)
        section->FreeLists();
    for (const std::unique_ptr<CSceneStreamtrace>& streamline : m_view.m_streamlines)
        streamline->FreeLists();
    m_view.m_cursor->FreeLists();
    m_view.m_triad->FreeLists();
    m_view.m_labels->FreeLists();
}

// Samples the variable on a regular lattice over the domain box, colours the samples by palette
// and loads them as the 3-D texture that DrawFog slices. With `rangeOnly` it returns the value
// range of the significant bins instead, if there are any. Without fog mode or glTexImage3D it
// returns false and leaves texture and outputs as they were.
bool CSceneRenderer::BuildFogTexture(CSVarDescriptor** variableOut, double* lowOut, double* highOut,
                                     bool rangeOnly)
{
    const auto texImage3D = GLProcs().TexImage3D;
    if (!m_view.m_fogMode || !texImage3D)
        return false;
    // glIsTexture keeps the deletion to a name that the current context knows as a texture.
    if (m_view.m_fogTexturePresent && glIsTexture(m_view.m_fogTexture))
        glDeleteTextures(1, &m_view.m_fogTexture);
    m_view.m_fogTexturePresent = 0;
    CSVarDescriptor* variable = m_view.m_doc.GetSectionPart().GetCurrentSectionVariable();
    if (!variable)
        variable = m_view.m_doc.FindScalarVariable("T");
    // Written before the checks that follow, so a caller may get a variable, or null, together
    // with a result of false.
    if (variableOut)
        *variableOut = variable;
    const CScalarFieldContainer* fields = m_view.m_doc.GetCurrentFields();
    const CGrid* root = m_view.m_doc.GetRootGrid();
    const CScalarField* field = variable && fields ? fields->FindField(variable) : nullptr;
    if (!variable || !field || !root)
        return false;
    const double min = variable->m_paletteMin;
    const double max = variable->m_paletteMax;
    // A range without width (or not a number) has no bands to show: no fog.
    if (!(max > min) || !std::isfinite(max - min))
        return false;
    // Maps the palette range to 0 to 255. For a range of 0 to 100, k is 2.55 and the value 40
    // falls into bin 102.
    const double k = 255 / (max - min);

    const std::array<TPoint3D, 3>& box = m_view.m_doc.GetDomainBox();
    const double x0 = box[0].x, y0 = box[0].y, z0 = box[0].z;
    const double dx = box[1].x - x0, dy = box[1].y - y0, dz = box[1].z - z0;
    // Half the longest side over each side, for scene coordinates in which the longest side spans
    // 2 units. A box of 4 x 2 x 1 gives 0.5, 1 and 2; along y the scene then reaches from -0.5 to
    // 0.5, and DrawFog's shift by 0.5 makes that 0 to 1. A side of length 0 gets the factor 0, so
    // its texture coordinate stays at 0.5.
    const double m = 0.5 * std::max({std::abs(dx), std::abs(dy), std::abs(dz)});
    m_view.m_fogScale[0] = dx != 0 ? m / dx : 0;
    m_view.m_fogScale[1] = dy != 0 ? m / dy : 0;
    m_view.m_fogScale[2] = dz != 0 ? m / dz : 0;

    const CScalarValidityMask* mask = field->GetMask();
    std::vector<std::uint8_t> lattice(
        CPlot3DViewScene::kFogSize * CPlot3DViewScene::kFogSize * CPlot3DViewScene::kFogSize, 0);
    std::array<long, 256> histogram{};
    std::size_t index = 0;
    CGridLocation location;
    for (int kz = 1; kz <= CPlot3DViewScene::kFogSize; ++kz)
        for (int j = 1; j <= CPlot3DViewScene::kFogSize; ++j)
            for (int i = 1; i <= CPlot3DViewScene::kFogSize; ++i, ++index)
            {
                // Dividing by the size plus one keeps the samples strictly between the faces of a
                // box that has extent. x runs fastest and z slowest, the order in which
                // glTexImage3D reads its texels.
                const double point[3] = {x0 + i * dx / (CPlot3DViewScene::kFogSize + 1),
                                         y0 + j * dy / (CPlot3DViewScene::kFogSize + 1),
                                         z0 + kz * dz / (CPlot3DViewScene::kFogSize + 1)};
                location.Reset();
                // A point outside the grid keeps byte 0, which becomes transparent, and is not
                // counted in the histogram.
                if (!root->LocatePoint(point, location, false))
                    continue;
                double v = field->ValueAt(location);
                if (mask)
                    if (const auto* valid = mask->FindArray(location.GetGrid()))
                        if (valid->At(location.GetCell(0), location.GetCell(1),
                                      location.GetCell(2)) == 0)
                            v = min;
                const double t = (v - min) * k;
                // The negated comparison also catches a value that is not a number, whose
                // conversion to an integer would be undefined. Values above the range end at 255.
                const std::uint8_t byte =
                    !(t >= 0) ? 0 : static_cast<std::uint8_t>(std::min(255.0, t));
                lattice[index] = byte;
                ++histogram[byte];
            }
    int first = -1, last = -1;
    constexpr double kSamples =
        CPlot3DViewScene::kFogSize * CPlot3DViewScene::kFogSize * CPlot3DViewScene::kFogSize;
    // Bin 255 is left out, because it gathers the values at or beyond the palette maximum.
    for (int b = 0; b < 255; ++b)
        if (histogram[static_cast<std::size_t>(b)] / kSamples >= kSignificantShare)
        {
            if (first < 0)
                first = b;
            last = b;
        }
    if (first >= 0 && rangeOnly)
    {
        // Bins are turned back into values, with the upper end at the far edge of the last bin.
        // For a range of 0 to 100, bins 51 to 101 give 20 to 40.
        if (lowOut)
            *lowOut = first / k + min;
        if (highOut)
            *highOut = (last + 1) / k + min;
        return true;
    }

    const TPaletteEntry* palette = m_view.GetPalette();
    const auto alpha = static_cast<std::uint8_t>(m_view.GetSettings().m_fogOpacity * 4);
    std::vector<std::uint8_t> texels(lattice.size() * 4);
    for (std::size_t t = 0; t < lattice.size(); ++t)
    {
        const int b = lattice[t];
        const TPaletteEntry& entry = palette[b];
        texels[4 * t] = entry.red;
        texels[4 * t + 1] = entry.green;
        texels[4 * t + 2] = entry.blue;
        // Five bands of values are visible, around the multiples of 64: 4 to 8, 56 to 72, 120 to
        // 136, 184 to 200 and 248 to 254. The rest is transparent, including byte 0 of samples
        // without a value and byte 255.
        texels[4 * t + 3] = b >= 4 && b <= 254 && (b % 64 <= 8 || b % 64 >= 56) ? alpha : 0;
    }
    glGenTextures(1, &m_view.m_fogTexture);
    glBindTexture(GL_TEXTURE_3D, m_view.m_fogTexture);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    const GLfloat border[4] = {1, 1, 1, 0};
    glTexParameterfv(GL_TEXTURE_3D, GL_TEXTURE_BORDER_COLOR, border);
    texImage3D(GL_TEXTURE_3D, 0, GL_RGBA, CPlot3DViewScene::kFogSize, CPlot3DViewScene::kFogSize,
               CPlot3DViewScene::kFogSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_3D, 0);
    // Set last, so DrawFog never uses a texture that has not been loaded.
    m_view.m_fogTexturePresent = 1;
    return true;
}

// Blends slices that face the viewer through the fog texture. It comes after the scene's other
// objects, because the slices mix with what is already in the picture and the depth test hides
// them behind solid parts. The scene's modelview matrix must be current.
void CSceneRenderer::DrawFog()
{
    if (!m_view.m_fogMode || !m_view.m_fogTexturePresent)
        return;
    // Saves the clip planes, blending, texture and lighting state changed below. Matrix stacks are
    // not part of the attributes, so the loop pushes and pops those itself.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    const double* b = m_view.m_clipBox;
    // Six half-spaces that together keep the inside of the clip box. GL fixes them in eye space
    // here, so they turn with the scene while the slices do not.
    const double planes[6][4] = {{1, 0, 0, -b[0]}, {-1, 0, 0, b[3]}, {0, 1, 0, -b[1]},
                                 {0, -1, 0, b[4]}, {0, 0, 1, -b[2]}, {0, 0, -1, b[5]}};
    for (int i = 0; i < 6; ++i)
    {
        glClipPlane(static_cast<GLenum>(GL_CLIP_PLANE0 + i), planes[i]);
        glEnable(static_cast<GLenum>(GL_CLIP_PLANE0 + i));
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_R);
    glEnable(GL_TEXTURE_3D);
    glBindTexture(GL_TEXTURE_3D, m_view.m_fogTexture);
    double transposed[16];
    Transpose(m_view.GetRotation(), transposed);
    for (int i = 0; i <= kFogSlices; ++i)
    {
        // z grows towards the eye, so the slices come farthest first, as this blending needs.
        const double z = -1.8 + 3.6 * i / kFogSlices;
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        // The inverse rotation cancels the scene's own, which leaves the slices at right angles to
        // the line of sight.
        glMultMatrixd(transposed);
        glMatrixMode(GL_TEXTURE);
        glPushMatrix();
        glLoadIdentity();
        // Read from the last call back: the slice's depth is added, the rotation undone, the
        // result scaled by the box's proportions and centred on 0.5. With GL's default generation
        // planes s and t are eye x and y and r is 0, so the translation by z supplies the third
        // coordinate.
        glTranslated(0.5, 0.5, 0.5);
        glScaled(m_view.m_fogScale[0], m_view.m_fogScale[1], m_view.m_fogScale[2]);
        glMultMatrixd(transposed);
        glTranslated(0, 0, z);
        glBegin(GL_QUADS);
        glNormal3d(0, 0, 1);
        glVertex3d(-1.8, -1.8, z);
        glVertex3d(1.8, -1.8, z);
        glVertex3d(1.8, 1.8, z);
        glVertex3d(-1.8, 1.8, z);
        glEnd();
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    glBindTexture(GL_TEXTURE_3D, 0);
    glPopAttrib();
}

// Marks the places of the variable's minimum and maximum in the lowest and highest palette colour.
// Each marker is a pick item of its own, known by its token.
void CSceneRenderer::DrawExtremumMarkers(const CSVarDescriptor* variable, double d)
{
    glPushAttrib(GL_CURRENT_BIT);
    const TPaletteEntry* palette = m_view.GetPalette();
    for (int i = 0; i < 2; ++i)
    {
        const TPoint3D& where = i == 0 ? variable->m_stepMinPoint : variable->m_stepMaxPoint;
        if (where.x == -DBL_MAX)
            continue; // never located
        const double world[3] = {where.x, where.y, where.z};
        double p[3];
        m_view.m_sceneMatrix.TransformPoint(world, p);
        glLoadName(static_cast<GLuint>(AddPickItem(&m_view.m_markerTokens[i])));
        const TPaletteEntry& entry = palette[i == 0 ? 0 : 255];
        glColor3f(entry.red / 255.0f, entry.green / 255.0f, entry.blue / 255.0f);
        m_view.m_markerDrawer.DrawMarker(p, d);
        glPushAttrib(GL_LIGHTING_BIT);
        glDisable(GL_LIGHTING);
        const double* b = m_view.m_sceneBox;
        // Three lines through the point reach from face to face of the scene box. They are drawn
        // under the marker's name, so a click on a line picks the marker too.
        glBegin(GL_LINES);
        glVertex3d(p[0], p[1], b[2]);
        glVertex3d(p[0], p[1], b[5]);
        glVertex3d(p[0], b[1], p[2]);
        glVertex3d(p[0], b[4], p[2]);
        glVertex3d(b[0], p[1], p[2]);
        glVertex3d(b[3], p[1], p[2]);
        glEnd();
        glPopAttrib();
        // Without the reset, geometry drawn later without a name of its own would be picked as
        // this marker.
        glLoadName(0);
    }
    glPopAttrib();
}

// Opaque rectangles need no order, since the depth test settles what is in front. Translucent ones
// are blended and therefore sorted by depth; an opacity of 0 draws nothing.
void CSceneRenderer::DrawScalarRects()
{
    const int opacity = std::clamp(m_view.GetSettings().m_sectionOpacity, 0, 255);
    if (m_view.m_scalarRects.empty() || opacity == 0)
        return;
    glPushAttrib(GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    if (opacity == 255)
        for (const std::unique_ptr<CSceneScalarRect>& rect : m_view.m_scalarRects)
            rect->Draw();
    else
    {
        glColor4ub(0, 0, 0, static_cast<GLubyte>(opacity));
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        GLdouble m[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        // Farthest first: the eye looks down its -z.
        std::vector<std::pair<double, const CSceneScalarRect*>> order;
        order.reserve(m_view.m_scalarRects.size());
        for (const std::unique_ptr<CSceneScalarRect>& rect : m_view.m_scalarRects)
        {
            const double* c = rect->GetCentre();
            // Elements 2, 6 and 10 are the third row of GL's column-wise matrix, so the sum is the
            // centre's depth in eye space. The translation is left out, being the same for all. A
            // rectangle at -0.7 is drawn before one at 0.2.
            order.emplace_back(m[2] * c[0] + m[6] * c[1] + m[10] * c[2], rect.get());
        }
        // A stable sort keeps rectangles of equal depth in their list order, so they do not change
        // places from frame to frame.
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [depth, rect] : order)
            rect->Draw();
    }
    glPopAttrib();
}

void CSceneRenderer::DrawSelectedBox(double d)
{
    double world[6];
    const CObjManNode* node = m_view.m_doc.GetCurrentObject();
    const auto* comp = dynamic_cast<const CObjManComp*>(node);
    if (!comp || comp->GetParts().empty())
        return;
    // The box must be cleared before parts are added, as the array starts uninitialised.
    ClearPartsBox(world);
    for (const CPlotComponent* part : comp->GetParts())
        AddPartBox(*part, world);
    double a[3], b[3];
    m_view.m_sceneMatrix.TransformPoint(world, a);
    m_view.m_sceneMatrix.TransformPoint(world + 3, b);
    double e = 0;
    for (int k = 0; k < 3; ++k)
        e = std::max(e, m_view.m_sceneBox[k + 3] - m_view.m_sceneBox[k]);
    // A box that is a single point would be invisible, so it grows by a hundredth of the scene's
    // longest side each way. Dividing by the zoom `d` keeps sizes about constant on the screen:
    // with a side of 2 the frame's width is 0.006 at zoom 1 and 0.0015 at zoom 4.
    if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2])
        for (int k = 0; k < 3; ++k)
        {
            a[k] -= 0.01 * e / d;
            b[k] += 0.01 * e / d;
        }
    glPushAttrib(GL_CURRENT_BIT);
    const COLORREF color = m_view.GetSettings().m_selectionColor;
    glColor3ub(GetRValue(color), GetGValue(color), GetBValue(color));
    GLDrawBoxFrame(a, b, 0.003 * e / d);
    glPopAttrib();
}

// Draws one frame, or with `pick` the same scene for GL's selection mode, where names matter and
// pixels do not. The order counts: clipped components first, then unclipped additions, translucent
// rectangles and fog, and the flat overlays at the end.
void CSceneRenderer::RenderScene(int pick)
{
    const CModelViewSettings& settings = m_view.GetSettings();
    int q = TGLObject::kQualityFull;
    if (pick)
        q = TGLObject::kQualityPick;
    else if (settings.m_bFastRepaint && (m_view.m_dragActive || m_view.m_animating))
        q = TGLObject::kQualityFast;
    // Indices start at 0 in each frame, so names from an earlier one no longer hold.
    m_view.m_pickItems.clear();
    m_view.m_pickKinds.clear();
    SceneClearColor(settings.m_backgroundColor);
    // Dithering is off while clearing, so that the background gets one even colour.
    glDisable(GL_DITHER);
    if (!pick)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DITHER);
    // A pick keeps the projection that PickAt has narrowed to the cursor, and output keeps the one
    // its caller has set for the picture or tile.
    if (!pick && !m_view.m_output)
        SetProjection(m_view.m_clientWidth, m_view.m_clientHeight, m_view.m_pixelAspect,
                      settings.m_projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0, 0, -8);
    // Placed after the shift but before the rotation, the light stays fixed to the viewer, 6.5
    // units before the eye, while the scene turns under it.
    LightPosition(1.5, 1);
    m_view.m_rotationTool->MultMatrix();
    glPushMatrix();
    if (m_view.HasResults() && m_view.HasScene())
    {
        // The lower limit of 0.4 stops markers and frames, whose sizes are divided by `d`, from
        // growing without bound when zoomed far out.
        const double d = std::max(0.4, m_view.GetZoom());
        if (settings.m_bEnclosureWireframe && m_view.m_package)
            m_view.m_package->Draw(q);
        int planeCount = 0;
        DrawSectionClipPlanes(planeCount);
        m_view.m_componentBatches->DrawPass(m_view.m_components, q, 0, 0);
        // The section planes cut the components' first pass and nothing else. DrawFog later uses
        // the same plane names for its box.
        for (int i = 0; i < planeCount; ++i)
            glDisable(static_cast<GLenum>(GL_CLIP_PLANE0 + i));
        // The cursor shows, and offers its handles, only while it stands for an object the
        // cursor tool can move.
        if (m_view.m_mode == CPlot3DViewScene::kModeSelect && m_view.m_cursorTool->GetTarget())
        {
            // A later hit whose first name is 0 never replaces an earlier one: as the first
            // pick item the cursor's outline, met first, would always win over its handles.
            if (m_view.m_pickItems.empty())
                (void)AddPickItem(nullptr);
            m_view.m_cursor->Draw(q, d,
                                  static_cast<std::uint32_t>(AddPickItem(m_view.m_cursor.get())));
        }
        // The frame colour fills the upper 32 bits and the selection colour the lower: 0x0000FF
        // and 0x00FF00 become 0x000000FF0000FF00. The cast before the shift is needed, as shifting
        // a 32-bit value by 32 is undefined.
        const std::uint64_t edgeColours =
            std::uint64_t{settings.m_framesColor} << 32 | std::uint64_t{settings.m_selectionColor};
        m_view.m_componentBatches->DrawPass(m_view.m_components, q, 1, edgeColours);
        for (const std::unique_ptr<CSceneComponent>& component : m_view.m_components)
        {
            const CObjManComp* node = component->GetNode();
            if (node && !node->HasFlags(kPassHidden) && !node->HasFlags(CObjManNode::kHidden))
                component->DrawLabel(*m_view.m_labels);
        }
        DrawSelectedBox(d);
        if (settings.m_bShowMinMax)
            if (const CSVarDescriptor* variable = m_view.GetPaletteVariable())
                DrawExtremumMarkers(variable, d);
        m_view.m_markerDrawer.DrawPointMarkers(d);
        m_view.m_markerDrawer.DrawXyPlotPaths(d);
        for (const std::unique_ptr<CSceneSection>& section : m_view.m_sections)
            section->Draw(q);
        if (q == TGLObject::kQualityFull)
            DrawScalarRects();
        if (m_view.m_measureMode)
        {
            m_view.m_markerDrawer.DrawMeasureOverlay(d);
            m_view.m_markerDrawer.DrawMeasureVertices(d);
        }
        const double zoom = std::max(m_view.GetZoom(), 0.4);
        for (const std::unique_ptr<CSceneStreamtrace>& streamline : m_view.m_streamlines)
            streamline->DrawAtZoom(q, zoom);
        DrawFog();
    }
    if (!pick)
    {
        GLint mode = GL_MODELVIEW;
        glPushAttrib(GL_VIEWPORT_BIT | GL_TRANSFORM_BIT);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        // The triad has a projection of its own, so zoom and pan do not move it. An opening of
        // 0.18 at distance 1 becomes 1.44 at the triad's distance of 8.
        glFrustum(-0.18, 0.18, -0.18, 0.18, 1, 100);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        LightPosition(0, 1);
        glTranslated(0, 0, -8);
        if (settings.m_bShowAxesTriad)
        {
            // In the picture's lower-left corner, also when it is drawn in tiles.
            glViewport(m_view.m_triadViewport[0] - m_view.m_tileOrigin.x,
                       m_view.m_triadViewport[1] - m_view.m_tileOrigin.y, m_view.m_triadViewport[2],
                       m_view.m_triadViewport[3]);
            double transposed[16];
            Transpose(m_view.GetRotation(), transposed);
            m_view.m_triad->Draw(q, transposed);
        }
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glPopAttrib();
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        glMatrixMode(static_cast<GLenum>(mode));
    }
    if (!pick && m_view.HasResults())
        m_view.m_markUpDrawer.DrawLabels(m_view.m_output ? m_view.m_outputScale : 1.0,
                                         m_view.m_tileOrigin, m_view.m_tiledSize,
                                         m_view.m_output != 0);
    // The selection area and the pivot belong to the screen and are left out of output pictures.
    if (!pick && !m_view.m_output)
    {
        m_view.m_area.DrawGl(m_view.m_clientWidth, m_view.m_clientHeight);
        if (m_view.m_rotationTool->IsRotating())
            m_view.m_markerDrawer.DrawPivotMarker();
    }
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // Waits until GL has carried out the drawing, so the caller can read or show a complete
    // picture.
    glFinish();
}

// Draws the scene in selection mode under a small window around the cursor and looks up the
// nearest hit in the pick lists of that pass. False means no context or nothing hit, and `result`
// is then empty.
bool CSceneRenderer::PickAt(int x, int y, TScenePickResult& result)
{
    result = {};
    if (!m_view.HasContext() || !m_view.m_drawable.MakeCurrent())
        return false;
    if (!m_view.m_output)
        SetProjection(m_view.m_clientWidth, m_view.m_clientHeight, m_view.m_pixelAspect,
                      m_view.GetSettings().m_projection);
    std::vector<GLuint> buffer(CPlot3DViewScene::kSelectBufferSize, 0);
    // GL demands the buffer before selection mode is entered, and it must live until that mode is
    // left.
    glSelectBuffer(CPlot3DViewScene::kSelectBufferSize, buffer.data());
    glRenderMode(GL_SELECT);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    double saved[16];
    glGetDoublev(GL_PROJECTION_MATRIX, saved);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The pick matrix has to stand left of the projection, so it is loaded first and the saved one
    // multiplied onto it. Mouse y counts from the top and GL's from the bottom: y = 10 in a
    // viewport 600 high becomes 590. The window is 3 x 3 pixels.
    gluPickMatrix(x, viewport[3] - y, 3, 3, viewport);
    glMultMatrixd(saved);
    glMatrixMode(GL_MODELVIEW);
    glInitNames();
    // glLoadName is an error on an empty name stack, so one entry has to exist before the scene is
    // drawn.
    glPushName(0);
    if (m_view.m_glVersion < 1.1f)
    {
        glPushAttrib(GL_POLYGON_BIT);
        glFrontFace(GL_CW);
        RenderScene(1);
        glPopAttrib();
    }
    else
        RenderScene(1);
    glPopName();
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(saved);
    glMatrixMode(GL_MODELVIEW);
    GLint hits = glRenderMode(GL_RENDER);
    // GL reports an overflowed buffer as a negative count; -1 becomes 0 hits.
    if (hits < 0)
        hits = -1 - hits;
    const std::vector<THitRecord> records =
        TSelectBuffer::Parse(buffer.data(), CPlot3DViewScene::kSelectBufferSize, hits);
    if (records.empty())
        return false;
    const THitRecord* candidate = &records.front();
    for (std::size_t i = 1; i < records.size(); ++i)
    {
        const THitRecord& record = records[i];
        // A later hit must have a first name other than 0 and be strictly nearer, so equal depths
        // leave the earlier one. From names 3, 0 and 7 at depths 600, 200 and 400 the hit with 7
        // wins.
        if (!record.names.empty() && record.names[0] != 0 && record.minDepth < candidate->minDepth)
            candidate = &record;
    }
    if (candidate->names.empty())
        return false;
    result.object = GetPickItem(static_cast<int>(candidate->names[0]));
    result.kind = GetPickKind(static_cast<int>(candidate->names[0]));
    result.nameCount = static_cast<int>(candidate->names.size()) - 1;
    // The names below the first tell which part of the object was hit. At most 16 of them are
    // stored, while `nameCount` is their full number.
    for (std::size_t i = 1; i < candidate->names.size() && i <= 16; ++i)
        result.names[i - 1] = candidate->names[i];
    return true;
}
