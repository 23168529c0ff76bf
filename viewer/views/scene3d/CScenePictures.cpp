// CScenePictures: pictures of the 3-D view for files, pages and the clipboard.
#include "viewer/views/scene3d/CScenePictures.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"

#include "viewer/views/scene3d/CSceneSection.h"
#include "viewer/views/scene3d/OutputComposition.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManComp.h"

#include "viewer/settings/CModelViewSettings.h"
#include "viewer/settings/CPaletteTable.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/gl/CGLFramebuffer.h"
#include "platform/image/TDibImage.h"
#include "platform/paint/BitmapInfo.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CFont.h"
#include "platform/paint/CGdiObject.h"
#include "platform/window/Clipboard.h"
#include "platform/window/IWindowHost.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace
{

constexpr unsigned int kAreaCopiedNotice = 482;

// GetLegendContext hands palette entries on as RGBQUAD by casting the pointer, so a difference in
// size would misplace each entry after the first.
static_assert(sizeof(TPaletteEntry) == sizeof(RGBQUAD));

} // namespace

// The current section's scalar goes before the view's own. The result may be null, and
// ComposeOutput then keeps no room for a legend.
CSVarDescriptor* CScenePictures::GetOutputLegendVariable() const
{
    if (m_view.m_currentSection)
        if (CPlotSection* section = m_view.m_currentSection->GetSection())
            if (CSVarDescriptor* scalar = section->GetScalarVariable())
                return scalar;
    return m_view.GetCurrentScalarVar();
}

// The context only points at the palettes and the units table; it owns neither.
TLegendContext CScenePictures::GetLegendContext() const
{
    TLegendContext context;
    context.units = &m_view.m_doc.GetUnitsTable();
    if (m_view.m_env.palettes)
    {
        context.currentPalette =
            reinterpret_cast<const RGBQUAD*>(m_view.m_env.palettes->GetCurrentPalette());
        context.greyPalette =
            reinterpret_cast<const RGBQUAD*>(m_view.m_env.palettes->GetGreyPalette());
    }
    // Reached without a palette table and also when the table has no current palette; both
    // palettes then become a grey ramp in which entry 128 is (128, 128, 128). The array is static
    // because the returned context still points at it.
    if (!context.currentPalette)
    {
        static RGBQUAD grey[256];
        for (int i = 0; i < 256; ++i)
            grey[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
        context.currentPalette = grey;
        context.greyPalette = grey;
    }
    return context;
}

bool CScenePictures::SaveImage(const char* path, CSize size)
{
    // The callback gets the drawing context and its extent, so a saved file goes through the same
    // ComposeOutput as a printed page, with square pixels.
    return SaveComposedImage(path, size, 1.0,
                             [this](CDC& dc, CSize extent)
                             { ComposeOutput(dc, extent.cx, extent.cy, 1.0); });
}

void CScenePictures::OnPrint(CDC& dc, const TPrintPage& page)
{
    // The resolutions are checked too, as dpiX divides below.
    if (page.width <= 0 || page.height <= 0 || page.dpiX <= 0 || page.dpiY <= 0)
        return;
    const int saved = dc.SaveDC();
    // Logical units are set to the page's own pixels, so ComposeOutput can lay out in page.width
    // by page.height.
    SetOutputMapping(dc, CRect(0, 0, page.width, page.height), CSize(page.width, page.height));
    // Devices with unequal resolutions have pixels that are not square: 600 dpi down and 300
    // across give an aspect of 2.
    ComposeOutput(dc, page.width, page.height,
                  static_cast<double>(page.dpiY) / static_cast<double>(page.dpiX));
    dc.RestoreDC(saved);
}

void CScenePictures::ComposeOutput(CDC& dc, int width, int height, double pixelAspect)
{
    // A minimised view has no picture to scale from.
    if (width <= 0 || height <= 0 || m_view.m_clientWidth <= 0 || m_view.m_clientHeight <= 0)
        return;
    // All spacing follows from the height, so the layout looks the same at any size. For a height
    // of 1000: c = 15 (text), d = 20 (line step), f = 50 (title band) and g = 17 (gap before the
    // legend), and the scene's rectangle runs from y = 50 to 880.
    const int c = static_cast<int>(0.015 * height);
    const int d = static_cast<int>(0.02 * height);
    const int f = static_cast<int>(0.05 * height);
    const int g = static_cast<int>(0.017 * height);
    // The fonts below are locals selected into dc; RestoreDC at the end takes them out again
    // before they are destroyed.
    const int savedLevel = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    CRect r(0, f, width, height - 6 * d);

    CSVarDescriptor* legend = GetOutputLegendVariable();
    int legendWidth = 0;
    if (legend)
    {
        legendWidth = CSVarDescriptor::GetScaledLegendWidth(height);
        // The scene gives up the legend's width and a gap on its right. This must come before the
        // title is centred and the scene's size is taken, as both use r.
        r.right -= g + legendWidth;
    }

    CFont titleFont;
    // A negative height asks GDI for the character height without the internal leading.
    titleFont.CreateFont(-2 * c, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    dc.SelectObject(&titleFont);
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.SetTextColor(0);
    dc.TextOut((r.left + r.right) / 2, r.top - f, m_view.m_doc.GetTitle());

    CFont lineFont;
    lineFont.CreateFont(-c, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    dc.SelectObject(&lineFont);
    DrawInfoLines(dc, lineFont, r, d);

    if (legend)
        legend->DrawScaledLegend(dc, CRect(r.right + g, r.top, r.right + g + legendWidth, r.bottom),
                                 GetLegendContext(), true, false, height);

    // The scene at the device size of its rectangle.
    CPoint topLeft = r.TopLeft();
    CPoint bottomRight = r.BottomRight();
    // The scene is rendered in device pixels, while r is in logical units that a printer or a
    // scaled mapping may stretch.
    dc.LPtoDP(&topLeft);
    dc.LPtoDP(&bottomRight);
    // The mapping may run an axis backwards, so the size is taken without its sign; the test for
    // direct rendering below then demands the unflipped direction.
    const int wp = std::abs(bottomRight.x - topLeft.x);
    const int hp = std::abs(bottomRight.y - topLeft.y);
    TDibImage image;
    bool drawn = false;
    bool inPlace = false;
    CBitmap* bitmap = dc.GetCurrentBitmap();
    if (wp > 0 && hp > 0 && bitmap && bitmap->GetBitCount() == 32 &&
        bottomRight.x - topLeft.x == wp && bottomRight.y - topLeft.y == hp && topLeft.x >= 0 &&
        topLeft.y >= 0 && bottomRight.x <= bitmap->GetWidth() &&
        bottomRight.y <= bitmap->GetHeight())
    {
        // Onto a bitmap at its own size: rendered straight into the bitmap's rows.
        const std::ptrdiff_t stride =
            bitmap->IsTopDown() ? bitmap->GetStride() : -bitmap->GetStride();
        // Output is this many times wider than the view on the screen: 3000 pixels from a client
        // width of 1000 give 3. RenderToRows reads the value from the view, so it has to be set
        // before the call, and it goes back to 1 after it.
        m_view.m_outputScale = static_cast<double>(wp) / m_view.m_clientWidth;
        // Rendering starts at the rectangle's top-left pixel, four bytes per pixel. A bottom-up
        // bitmap has its next lower row at a smaller address, hence the negative stride.
        drawn = RenderToRows(wp, hp, bitmap->GetRow(topLeft.y) + 4 * std::size_t(topLeft.x), stride,
                             true, pixelAspect);
        m_view.m_outputScale = 1.0;
        inPlace = true;
    }
    else if (wp > 0 && hp > 0)
    {
        // A large page can need more memory than there is; the failure then ends in the message
        // below instead of leaving this method.
        try
        {
            image.Allocate(wp, hp);
            m_view.m_outputScale = static_cast<double>(wp) / m_view.m_clientWidth;
            drawn = RenderToImageFbo(image, pixelAspect);
            m_view.m_outputScale = 1.0;
        }
        catch (const std::bad_alloc&)
        {
            drawn = false;
        }
    }
    if (drawn)
    {
        if (!inPlace)
            DrawPicture(dc, image, r);
        // The hollow brush lets Rectangle draw only the frame and keeps it from painting over the
        // scene.
        dc.SelectStockObject(HOLLOW_BRUSH);
        dc.SelectStockObject(BLACK_PEN);
        dc.Rectangle(r);
    }
    else
        AfxMessageBox(CString("Impossible to allocate memory for image"), MB_OK);
    dc.RestoreDC(savedLevel);
}

// The lines start one step below the scene's rectangle and go down by one step each. ComposeOutput
// leaves six steps there: at a height of 1000 the first stands at 900 and the fifth at 980.
void CScenePictures::DrawInfoLines(CDC& dc, CFont& font, const CRect& r, int step)
{
    dc.SelectObject(&font);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SetBkMode(TRANSPARENT);
    std::vector<CString> lines;
    if (CPlotSection* section =
            m_view.m_currentSection ? m_view.m_currentSection->GetSection() : nullptr)
        lines = SectionInfoLines(*section, m_view.m_doc.GetUnitsTable());
    // This line follows the view's current scalar, which can differ from the section's scalar that
    // the legend prefers.
    const CString painted =
        ComponentPaintLine(m_view.GetCurrentScalarVar(), m_view.m_doc.GetComponentsRoot());
    // An empty text is left out so that it takes up no step.
    if (!painted.IsEmpty())
        lines.push_back(painted);
    int y = r.bottom + step;
    for (const CString& line : lines)
    {
        dc.TextOut(r.left, y, line);
        y += step;
    }
}

void CScenePictures::DrawPicture(CDC& dc, const TDibImage& image, const CRect& target)
{
    // Onto a bitmap at its own size: straight into the bitmap's rows.
    CPoint a = target.TopLeft();
    CPoint b = target.BottomRight();
    dc.LPtoDP(&a);
    dc.LPtoDP(&b);
    CBitmap* bitmap = dc.GetCurrentBitmap();
    // Direct copying needs 32 bits per pixel, a mapping that neither scales nor flips, and a
    // target wholly inside the bitmap; otherwise a row pointer could lead outside its memory. The
    // rest goes through StretchDIBits.
    if (bitmap && bitmap->GetBitCount() == 32 && b.x - a.x == image.width &&
        b.y - a.y == image.height && a.x >= 0 && a.y >= 0 && b.x <= bitmap->GetWidth() &&
        b.y <= bitmap->GetHeight())
    {
        for (int y = 0; y < image.height; ++y)
        {
            BYTE* out = bitmap->GetRow(a.y + y) + 4 * static_cast<std::size_t>(a.x);
            const std::uint8_t* in = image.PixelFromTop(0, y);
            for (int x = 0; x < image.width; ++x, out += 4, in += 3)
            {
                // The three colour bytes have the same order on both sides; only the fourth is
                // added, as fully opaque.
                out[0] = in[0];
                out[1] = in[1];
                out[2] = in[2];
                out[3] = 0xFF;
            }
        }
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.width;
    // A positive height tells GDI that the rows are stored from the bottom up, which matches the
    // negative stride RenderToImageFbo uses for the same image.
    info.bmiHeader.biHeight = image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    dc.StretchDIBits(target.left, target.top, target.Width(), target.Height(), 0, 0, image.width,
                     image.height, image.bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

bool CScenePictures::RenderToImageFbo(TDibImage& image, double pixelAspect)
{
    if (image.IsEmpty())
        return false;
    // Rendering begins at the top row and steps back through memory, because the image keeps its
    // bottom row first.
    return RenderToRows(image.width, image.height, image.PixelFromTop(0, 0),
                        -static_cast<std::ptrdiff_t>(image.Stride()), false, pixelAspect);
}

// `top` is the picture's top row and `stride` the step to the row below it, negative for bottom-up
// storage. `kept` lets a caller hold one framebuffer over several pictures; without it one is made
// and destroyed here. The result is false when nothing could be rendered or a tile could not be
// read.
bool CScenePictures::RenderToRows(int width, int height, std::uint8_t* top, std::ptrdiff_t stride,
                                  bool fourBytes, double pixelAspect, CGLFramebuffer* kept)
{
    if (width <= 0 || height <= 0 || !top || !m_view.EnsureContext() ||
        !m_view.m_drawable.MakeCurrent())
        return false;
    // Pictures larger than a framebuffer may be are rendered tile by tile, each through the
    // whole picture's projection narrowed to the tile.
    GLint limit = 0;
    // The limit can be asked for only with a context current, which the check above sees to. The
    // view's own limit can lower it but not raise it.
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &limit);
    if (m_view.m_outputTileLimit > 0)
        limit = std::min<GLint>(limit, m_view.m_outputTileLimit);
    if (limit <= 0)
        return false;
    const int tileWidth = std::min(width, static_cast<int>(limit));
    const int tileHeight = std::min(height, static_cast<int>(limit));
    CGLFramebuffer own;
    CGLFramebuffer& framebuffer = kept ? *kept : own;
    // A kept framebuffer of the right size is used again. A failed Create returns before the view
    // is switched to output, so there is nothing to put back.
    if (!framebuffer.IsCreated() || framebuffer.GetWidth() != tileWidth ||
        framebuffer.GetHeight() != tileHeight)
        if (!framebuffer.Create(tileWidth, tileHeight))
            return false;
    const CGLFramebuffer::Layout layout =
        fourBytes ? CGLFramebuffer::Layout::Bgra : CGLFramebuffer::Layout::Bgr;
    const int bytes = CGLFramebuffer::BytesPerPixel(layout);
    framebuffer.Bind();
    const double scale = m_view.m_outputScale;
    m_view.SetOutput(true, scale);
    // The projection is set for the whole picture and read back, so each tile can be cut from the
    // same matrix and the tiles meet without a seam.
    m_view.SetProjection(width, height, pixelAspect, m_view.GetSettings().m_projection);
    double whole[16];
    glGetDoublev(GL_PROJECTION_MATRIX, whole);
    const bool tiled = tileWidth < width || tileHeight < height;
    // The size is set only for a tiled picture; empty, it tells the mark-up drawing that the
    // viewport is the whole picture.
    if (tiled)
        m_view.m_tiledSize = CSize(width, height);
    bool read = true;
    // Tiles go from the bottom up, as GL counts rows, and the first failed read ends both loops.
    for (int ty = 0; ty < height && read; ty += tileHeight)
        for (int tx = 0; tx < width && read; tx += tileWidth)
        {
            const double kx = static_cast<double>(width) / tileWidth;
            const double ky = static_cast<double>(height) / tileHeight;
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            // Scaling enlarges the whole picture until one tile fills the viewport, and the shift
            // brings the wanted tile there. For a width of 5000, tiles of 2000 and tx = 2000, kx
            // is 2.5 and the shift -0.5: the tile's edges at -0.2 and 0.6 land on -1 and 1. With a
            // single tile both steps change nothing.
            glTranslated(kx - 1.0 - 2.0 * tx / tileWidth, ky - 1.0 - 2.0 * ty / tileHeight, 0.0);
            glScaled(kx, ky, 1.0);
            // The picture's own projection is multiplied last and so acts on the points first; the
            // cut to the tile works on its result.
            glMultMatrixd(whole);
            glMatrixMode(GL_MODELVIEW);
            glViewport(0, 0, tileWidth, tileHeight);
            m_view.m_tileOrigin = CPoint(tx, ty);
            m_view.RenderScene(0);
            // The tile's lower-left part holds the picture's pixels from column tx and row ty
            // counted from the bottom; its top row is the picture's row height - ty - rows.
            const int columns = std::min(tileWidth, width - tx);
            // The last tile may stick out over the picture, and only the part inside is read. For
            // a height of 5000 and tiles of 2000, the tile at ty = 4000 has 1000 rows and starts
            // at picture row 0, while the one at ty = 0 starts at row 3000.
            const int rows = std::min(tileHeight, height - ty);
            std::uint8_t* tileTop = top + static_cast<std::ptrdiff_t>(height - ty - rows) * stride +
                                    static_cast<std::ptrdiff_t>(tx) * bytes;
            read = framebuffer.ReadRows(layout, columns, rows, tileTop, stride);
        }
    // From here on the view is put back for the screen, whether or not the reading succeeded, or
    // the next frame would be drawn as a tile of an output picture.
    m_view.m_tileOrigin = CPoint();
    m_view.m_tiledSize = CSize();
    m_view.SetOutput(false, 1.0);
    // The scale the caller had set is put back after SetOutput has been given 1; ComposeOutput
    // resets it itself.
    m_view.m_outputScale = scale;
    framebuffer.Unbind();
    if (!kept)
        framebuffer.Destroy();
    m_view.SetProjection(m_view.m_clientWidth, m_view.m_clientHeight, m_view.m_pixelAspect,
                         m_view.GetSettings().m_projection);
    return read;
}

bool CScenePictures::CopyAreaToClipboard()
{
    CRect area = m_view.m_area.GetRect();
    // The area may have been dragged in any direction, so its corners are sorted first. Clipping
    // to the client area then keeps each pixel index below inside the frame.
    area.NormalizeRect();
    area.IntersectRect(area, CRect(0, 0, m_view.m_clientWidth, m_view.m_clientHeight));
    // The frame is drawn with the area's outline hidden; then the area is back as it was and
    // the view in select mode.
    m_view.m_area.Hide();
    std::vector<std::uint32_t> frame;
    // An empty area, a frozen view or a missing context leaves the frame empty. The area and the
    // mode are still put back before the size test further down returns false.
    if (!area.IsRectEmpty() && !m_view.m_frozen && m_view.EnsureContext() &&
        m_view.m_drawable.MakeCurrent())
    {
        // Our own frame, not the screen's: what another window covers is copied whole.
        m_view.RenderScene(0);
        frame = m_view.m_drawable.GetSurface()->ReadPixels();
    }
    m_view.m_area.SetDefined();
    m_view.m_mode = CPlot3DViewScene::kModeSelect;
    if (m_view.GetSafeHwnd())
        m_view.Invalidate();
    // The rows below are addressed by the client width, so a frame of any other size is refused.
    if (frame.size() != static_cast<std::size_t>(m_view.m_clientWidth) *
                            static_cast<std::size_t>(m_view.m_clientHeight))
        return false;
    CDC screen;
    CBitmap picture;
    if (!picture.CreateCompatibleBitmap(&screen, area.Width(), area.Height()))
        return false;
    std::vector<std::uint32_t> row(static_cast<std::size_t>(area.Width()));
    for (int y = 0; y < area.Height(); ++y)
    {
        const std::uint32_t* source =
            frame.data() + static_cast<std::size_t>(area.top + y) * m_view.m_clientWidth +
            area.left;
        // The surface gives R, G, B, A bytes; the picture takes 0x00RRGGBB.
        for (int x = 0; x < area.Width(); ++x)
        {
            const std::uint32_t p = source[x];
            // Read as a little-endian word, the bytes 11 22 33 FF are 0xFF332211. Swapping the
            // outer two colours and dropping alpha gives 0x00112233.
            row[static_cast<std::size_t>(x)] =
                ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
        }
        picture.WriteRowRgb(y, row.data(), nullptr);
    }
    // The notice comes only after the clipboard has taken the picture.
    if (!SetClipboardBitmap(picture))
        return false;
    const CString notice = LoadResStringOr(
        kAreaCopiedNotice, "Selected area has been copied to clipboard as a picture.");
    // The environment may supply its own way to show the notice; without one a message box does.
    if (m_view.m_env.showNotice)
        m_view.m_env.showNotice(notice);
    else
        AfxMessageBox(notice, MB_OK | MB_ICONINFORMATION);
    return true;
}
