// CDC: the device context all 2-D painting goes through, shaped like the framework's. It
// draws either into the bitmap selected into it (a memory context: off-screen pictures and
// tests, no display needed) or onto a window's Cairo context lent by the window layer.
// Lines and shapes are drawn without smoothing and hit the same pixels as the framework's
// (a line leaves out its end point, a rectangle covers left..right-1); text is smoothed.
// XOR drawing does not exist here: rubber bands and cursor crosses are drawn as overlays.
#pragma once

#include "platform/paint/CBitmap.h"
#include "platform/paint/CBrush.h"
#include "platform/paint/CFont.h"
#include "platform/paint/CPen.h"

#include "platform/CString.h"

#include <cstddef>
#include <memory>
#include <string_view>

typedef struct _cairo cairo_t;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Text alignment of TextOut: horizontal (left, right, centre) or'ed with vertical.
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;

// DrawText formats.
inline constexpr UINT DT_TOP = 0x0;
inline constexpr UINT DT_LEFT = 0x0;
inline constexpr UINT DT_CENTER = 0x1;
inline constexpr UINT DT_RIGHT = 0x2;
/// Vertical centring and bottom alignment hold for single-line text only.
inline constexpr UINT DT_VCENTER = 0x4;
inline constexpr UINT DT_BOTTOM = 0x8;
inline constexpr UINT DT_WORDBREAK = 0x10;
inline constexpr UINT DT_SINGLELINE = 0x20;
inline constexpr UINT DT_NOCLIP = 0x100;
inline constexpr UINT DT_CALCRECT = 0x400;
inline constexpr UINT DT_NOPREFIX = 0x800;
inline constexpr UINT DT_END_ELLIPSIS = 0x8000;
inline constexpr UINT DT_WORD_ELLIPSIS = 0x40000;

// DrawState: kind of content and state.
inline constexpr UINT DST_TEXT = 0x1;
inline constexpr UINT DST_PREFIXTEXT = 0x2;
inline constexpr UINT DSS_NORMAL = 0x0;
/// Embossed: the highlight colour one pixel down and right, the shadow colour on top.
inline constexpr UINT DSS_DISABLED = 0x20;

// Polygon fill modes.
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;

// Clip region kinds answered by the clipping calls.
inline constexpr int RGN_ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

// Raster operations BitBlt supports.
inline constexpr DWORD SRCCOPY = 0x00CC0020;
/// The destination ANDed with the source (each channel).
inline constexpr DWORD SRCAND = 0x008800C6;
/// The destination ORed with the source (each channel).
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;
/// The destination ANDed with the brush's pattern (each channel).
inline constexpr DWORD PATAND = 0x00A000C9;
/// The destination ORed with the brush's pattern (each channel).
inline constexpr DWORD PATOR = 0x00FA0089;

// Mapping modes: MM_TEXT maps one logical unit to one pixel; MM_ANISOTROPIC scales by the
// ratio of the viewport extent to the window extent on each axis.
inline constexpr int MM_TEXT = 1;
inline constexpr int MM_ANISOTROPIC = 8;

// DrawState: bitmaps.
inline constexpr UINT DST_BITMAP = 0x4;

// GradientFill: corners with 16-bit colour channels, and the rectangles between them.
struct TRIVERTEX
{
    LONG x = 0;
    LONG y = 0;
    WORD Red = 0;
    WORD Green = 0;
    WORD Blue = 0;
    WORD Alpha = 0;
};
struct GRADIENT_RECT
{
    UINT UpperLeft = 0;
    UINT LowerRight = 0;
};
inline constexpr UINT GRADIENT_FILL_RECT_H = 0;
inline constexpr UINT GRADIENT_FILL_RECT_V = 1;

// DrawFrameControl: the kind and state of a button frame.
inline constexpr UINT DFC_BUTTON = 4;
inline constexpr UINT DFCS_BUTTONCHECK = 0x0000;
inline constexpr UINT DFCS_BUTTONRADIO = 0x0004;
inline constexpr UINT DFCS_BUTTONPUSH = 0x0010;
inline constexpr UINT DFCS_INACTIVE = 0x0100;
inline constexpr UINT DFCS_PUSHED = 0x0200;
inline constexpr UINT DFCS_CHECKED = 0x0400;
inline constexpr UINT DFCS_ADJUSTRECT = 0x2000;
inline constexpr UINT DFCS_FLAT = 0x4000;

/// Font measures in pixels.
struct TEXTMETRIC
{
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
};

class CDC
{
public:
    /// A context with nothing to draw on; it still measures text.
    CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    // Targets
    /// Makes this a memory context (the other context is not needed): it draws into the
    /// bitmap selected into it, and into nothing until one is.
    BOOL CreateCompatibleDC(CDC* dc);
    /// Paints on a window's Cairo context from now on; `bounds` is the window's client
    /// rectangle in the context's coordinates (the unclipped area). The context is kept
    /// referenced, and left in the state it was given after every call.
    BOOL AttachContext(cairo_t* context, const CRect& bounds);
    void DetachContext();
    /// Back to a context with nothing to draw on, with the initial tools and settings.
    BOOL DeleteDC();
    bool IsMemoryDC() const;

    // Tools. Each answers the tool selected before; the context copies the description of
    // pens, brushes and fonts, but a bitmap must live while it is selected.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    /// Memory contexts only (others answer null). Selecting null selects no bitmap.
    CBitmap* SelectObject(CBitmap* bitmap);
    /// Selects by the object's kind.
    CGdiObject* SelectObject(CGdiObject* object);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // Settings; setters answer the previous value.
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const;
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const;

    // Coordinates: device = logical - window origin + viewport origin.
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(CPoint point) { return SetViewportOrg(point.x, point.y); }
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint GetViewportOrg() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(CPoint point) { return SetWindowOrg(point.x, point.y); }
    CPoint GetWindowOrg() const;
    void LPtoDP(CPoint* point) const;
    void DPtoLP(CPoint* point) const;
    /// MM_TEXT or MM_ANISOTROPIC; answers the previous mode, 0 for any other mode.
    int SetMapMode(int mode);
    int GetMapMode() const;
    /// The extents count in MM_ANISOTROPIC only: device = (logical - window origin) *
    /// viewport extent / window extent + viewport origin. A zero extent is refused (FALSE).
    BOOL SetWindowExt(int cx, int cy, CSize* old = nullptr);
    BOOL SetViewportExt(int cx, int cy, CSize* old = nullptr);
    CSize GetWindowExt() const;
    CSize GetViewportExt() const;

    /// Saves tools, settings, origins, clipping and current position; answers the level
    /// (1 for the first save), 0 on failure.
    int SaveDC();
    /// A positive level restores that save and drops it and every later one; a negative one
    /// counts back from the latest (-1 the latest). FALSE for a level that does not exist.
    BOOL RestoreDC(int savedDC);

    // Clipping, in logical coordinates. Answers the kind of the resulting region.
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const CRect& rect);
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(const CRect& rect);
    /// Removes all clipping.
    int SelectClipRgn(std::nullptr_t);
    /// The smallest rectangle around the area that can be painted.
    int GetClipBox(CRect* rect) const;
    BOOL PtVisible(int x, int y) const;

    // Lines and shapes, with the current pen and brush.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(CPoint point) { return MoveTo(point.x, point.y); }
    /// From the current position to the point, which is left out; the point becomes the
    /// current position.
    BOOL LineTo(int x, int y);
    BOOL LineTo(CPoint point) { return LineTo(point.x, point.y); }
    CPoint GetCurrentPosition() const;
    /// Joined lines; the last point is left out, the current position stays.
    BOOL Polyline(const CPoint* points, int count);
    /// Closed and filled with the current brush by the polygon fill mode.
    BOOL Polygon(const CPoint* points, int count);
    /// Several closed polygons filled together by the polygon fill mode (ALTERNATE leaves
    /// the overlap of two of them unfilled), each outlined with the pen.
    BOOL PolyPolygon(const CPoint* points, const int* counts, int polygons);
    /// The part of the ellipse in the rectangle cut off by the line through the points where
    /// the rays from its centre to `start` and `end` meet it: the arc runs counter-clockwise
    /// on the screen from start to end and the chord closes it.
    BOOL Chord(const CRect& rect, CPoint start, CPoint end);
    /// Outlined with the pen on left..right-1 by top..bottom-1, filled inside with the brush.
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(const CRect& rect);
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(const CRect& rect);

    /// Fills the rectangle less the union of the polygons (each closed, as PolyPolygon takes
    /// them) with the brush: the space between shapes. No pen is drawn.
    BOOL FillRectMinusPolyPolygon(const CRect& rect, const CPoint* points, const int* counts,
                                  int polygons, CBrush* brush);

    // Filling without the pen.
    void FillSolidRect(const CRect& rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FillRect(const CRect& rect, CBrush* brush);
    /// A one-pixel border just inside the rectangle.
    void FrameRect(const CRect& rect, CBrush* brush);
    /// A one-pixel border: top and left in one colour, right and bottom in the other.
    void Draw3dRect(const CRect& rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);

    // Pixels: answers the colour set or read; CLR_INVALID outside the picture or the clip
    // area, and when reading a window.
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF GetPixel(int x, int y) const;
    /// Copies from a memory context (SRCCOPY), combines the picture with it (SRCAND, SRCPAINT:
    /// each channel ANDed or ORed with the source's; exact where the source's channels are 0
    /// or 255, as masks and the inks drawn through them are, otherwise the darker (AND, as a
    /// product) or the lighter (OR) of the two), or fills as PatBlt does (PATCOPY, BLACKNESS,
    /// WHITENESS); other raster operations are refused.
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                DWORD rop);
    /// Fills with the brush (PATCOPY), black or white, or darkens the picture through the
    /// brush (PATAND, pattern brushes only: the pixels under black pattern pixels turn black
    /// and the others stay), or lightens it (PATOR, solid and pattern brushes: each channel
    /// of the picture ORed with the brush's; exact where the brush's channels are 0 or 255,
    /// which the stock and pattern brushes of the views are, otherwise the lighter of the
    /// two); other raster operations are refused.
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    /// Copies from a memory context as SRCCOPY does, except that source pixels of the
    /// transparent colour leave the picture as it was. The two sizes must be equal (no
    /// stretching).
    BOOL TransparentBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                        int sourceWidth, int sourceHeight, UINT transparent);
    /// Copies a rectangle of a memory context stretched or shrunk onto the target rectangle,
    /// each target pixel taking the source pixel under its centre (SRCCOPY only).
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                    int sourceWidth, int sourceHeight, DWORD rop);
    /// StretchBlt from a device-independent bitmap in memory (DIB_RGB_COLORS, SRCCOPY). As
    /// with the framework, the source rectangle of a bottom-up bitmap is counted from its
    /// bottom row. Answers the number of rows copied, 0 when refused.
    int StretchDIBits(int x, int y, int width, int height, int xSource, int ySource,
                      int sourceWidth, int sourceHeight, const void* bits, const BITMAPINFO* info,
                      UINT usage, DWORD rop);

    // Smoothed image fills: the picture is sampled with a good (bilinear or better) filter.
    /// Fills the rectangle (`ellipse` false) or the ellipse inside it with the bitmap repeated
    /// from the device origin, each copy `scale` times its size.
    BOOL FillTextured(double x, double y, double width, double height, const CBitmap& texture,
                      double scale, bool ellipse);
    /// Fills a polygon (even-odd rule) with the bitmap repeated as FillTextured does.
    BOOL FillPolygonTextured(const CPoint* points, int count, const CBitmap& texture,
                             double scale);
    /// Draws the bitmap's rectangle (0, 0, sourceWidth, sourceHeight) stretched onto the
    /// target rectangle.
    BOOL DrawImageStretched(double x, double y, double width, double height, const CBitmap& image,
                            int sourceWidth, int sourceHeight);

    /// Rectangles shaded between the colours of their two corners, row by row
    /// (GRADIENT_FILL_RECT_V) or column by column (GRADIENT_FILL_RECT_H); the first and last
    /// row or column take the corners' colours exactly, those between are interpolated
    /// linearly per channel.
    BOOL GradientFill(const TRIVERTEX* vertices, UINT vertexCount, const GRADIENT_RECT* rects,
                      UINT rectCount, UINT mode);

    // Frames of controls (the light theme of SysColor).
    /// DFC_BUTTON only: a push button (DFCS_BUTTONPUSH: a raised 3-D frame, sunken when
    /// pushed; DFCS_FLAT: a one-pixel frame with a shadow line inside), a check box or a
    /// radio button filling the rectangle, with its mark when checked and greyed when
    /// inactive. With DFCS_ADJUSTRECT the rectangle is moved in past the frame.
    BOOL DrawFrameControl(CRect* rect, UINT type, UINT state);
    /// The dotted focus frame: the one-pixel border inside the rectangle seen through a
    /// checkerboard that starts at its top left corner, in the window text colour (drawn, not
    /// inverted: drawing it twice does not remove it).
    void DrawFocusRect(const CRect* rect);

    // Text, in the current font and text colour; an opaque background mode fills the text
    // cells with the background colour first.
    /// At the point by the text alignment; the font's turn (escapement) turns the line.
    BOOL TextOut(int x, int y, const CString& text);
    BOOL TextOut(int x, int y, const char* text, int count);
    /// Lays the text out in the rectangle by the DT_ format; answers the height of the text
    /// (with DT_VCENTER or DT_BOTTOM, from the rectangle's top to the text's bottom). With
    /// DT_CALCRECT nothing is drawn and the rectangle's right and bottom are set to the
    /// text's extent. Lines break at line ends and, with DT_WORDBREAK, between words; "&"
    /// marks the next character as underlined ("&&" is one "&") unless DT_NOPREFIX.
    int DrawText(const CString& text, CRect* rect, UINT format);
    int DrawText(const char* text, int count, CRect* rect, UINT format);
    /// Width of the text and height of the font.
    CSize GetTextExtent(const CString& text) const;
    CSize GetTextExtent(const char* text, int count) const;
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;
    /// Text (DST_TEXT, or DST_PREFIXTEXT with "&" marks) in the box at `point` of `size`
    /// (0,0: the text's extent), clipped to it, on a transparent background: normal in the
    /// text colour, or DSS_DISABLED embossed in the system highlight and shadow colours.
    BOOL DrawState(CPoint point, CSize size, const CString& text, UINT flags,
                   BOOL prefixText = TRUE, int textLength = 0, CBrush* brush = nullptr);
    /// A bitmap (DST_BITMAP) at `point`, clipped to `size` (0,0: the bitmap's size): normal it
    /// is copied; DSS_DISABLED draws it embossed as a two-colour picture, its white pixels
    /// left out and every other pixel in the highlight colour one pixel down and right, then in
    /// the shadow colour on top.
    BOOL DrawState(CPoint point, CSize size, CBitmap* bitmap, UINT flags, CBrush* brush = nullptr);

    struct Impl;

private:
    /// FillRect's and PatBlt's fill: solid or pattern brushes; a null brush paints nothing.
    void FillWithBrush(const CRect& rect, const LOGBRUSH& brush);

    std::unique_ptr<Impl> m_impl;
};
