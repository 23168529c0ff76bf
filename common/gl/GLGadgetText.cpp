// GLGadgetText: letter lists of the gadgets.
#include "common/gl/GLGadgetText.h"

#include <GL/gl.h>

// Compiles one letter into a display list and measures its centre; each path that does not end in
// a built glyph falls through to an empty list and the centre (0, 0).
void GLBuildLetterList(const TGLFontSpec* font, char letter, unsigned int list, float centre[2])
{
    centre[0] = centre[1] = 0;
    if (font)
    {
        CGLOutlineFont outline;
        // Going through unsigned char keeps a letter above 127 from being sign-extended into a
        // huge code point.
        const char32_t text[] = {static_cast<unsigned char>(letter)};
        TGLGlyphMetrics metrics;
        if (outline.Load(*font) &&
            outline.BuildLists(text, list, 0.0f, std::span<TGLGlyphMetrics>(&metrics, 1)))
        {
            centre[0] = (metrics.blackBoxX + metrics.originX) / 2;
            centre[1] = metrics.originY - metrics.blackBoxY / 2;
            return;
        }
    }
    // Compiling an empty list also replaces whatever the list name held before.
    glNewList(list, GL_COMPILE);
    glEndList();
}
