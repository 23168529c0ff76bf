// CScenePictures: pictures of the 3-D view for files, pages and the clipboard: the title, the
// scene rendered off-screen into a framebuffer object (in tiles when the picture is larger than
// a framebuffer may be), the colour legend, information lines and a frame.
#pragma once

#include "platform/paint/GdiTypes.h"

#include <cstddef>
#include <cstdint>

class CDC;
class CFont;
class CGLFramebuffer;
class CPlot3DViewScene;
class CSVarDescriptor;
struct TDibImage;
struct TLegendContext;
struct TPrintPage;

class CScenePictures
{
public:
    explicit CScenePictures(CPlot3DViewScene& view) : m_view(view) {}
    CScenePictures(const CScenePictures&) = delete;
    CScenePictures& operator=(const CScenePictures&) = delete;

    /// A picture of `size` pixels written to `path` (".bmp", ".png", else JPEG): white, a
    /// margin of a fiftieth of the width, and the composition inside. False, with message 185
    /// shown, when the picture cannot be made or written.
    bool SaveImage(const char* path, CSize size);
    /// The confirmed screenshot area, read from the view's own back buffer with the scene
    /// drawn again, onto the clipboard as a picture; then the view is in select mode (the
    /// saved mode stays). False when there is no area or nothing could be read or copied.
    bool CopyAreaToClipboard();
    /// Title, scene, legend, information lines and frame into `width` x `height` logical units
    /// of the context; the scene is rendered at the device size of its rectangle with
    /// `pixelAspect`. A view without a client area composes nothing.
    void ComposeOutput(CDC& dc, int width, int height, double pixelAspect);
    /// The current section's position and variables under the scene's rectangle `r`, one
    /// line each `step` units.
    void DrawInfoLines(CDC& dc, CFont& font, const CRect& r, int step);
    /// One page: the composition over the whole printable area, the scene at the printer's
    /// resolution with its pixel aspect.
    void OnPrint(CDC& dc, const TPrintPage& page);
    /// The scene rendered into `image` (its size) through a framebuffer object of the view's
    /// context, in tiles when the image is larger than the context's framebuffers may be;
    /// false when none can be made.
    bool RenderToImageFbo(TDibImage& image, double pixelAspect);
    /// The scene rendered as RenderToImageFbo does, into rows of the caller's: `width` x
    /// `height` pixels of 4 bytes (blue, green, red and the framebuffer's alpha, which 32-bit
    /// bitmaps do not read) when `fourBytes`, else 3 (blue, green, red), the top row at `top`
    /// and each next row `stride` bytes further on (negative for rows stored bottom first).
    /// The rows' other bytes are left alone. `kept`: a framebuffer of the caller's that lives
    /// from one call to the next (made here, or made again when its size is not the tile's),
    /// so that a run of frames makes its buffers once; null: buffers made for this call.
    bool RenderToRows(int width, int height, std::uint8_t* top, std::ptrdiff_t stride,
                      bool fourBytes, double pixelAspect, CGLFramebuffer* kept = nullptr);
    /// The variable the legend of a picture shows: the current section's scalar variable, else
    /// the current scalar variable.
    CSVarDescriptor* GetOutputLegendVariable() const;
    /// What legends of the view draw with: units, palettes.
    TLegendContext GetLegendContext() const;
    /// A rendered picture stretched onto `target` of the context.
    static void DrawPicture(CDC& dc, const TDibImage& image, const CRect& target);

private:
    CPlot3DViewScene& m_view;
};
