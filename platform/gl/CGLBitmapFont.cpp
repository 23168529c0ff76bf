// CGLBitmapFont: FreeType's one-bit glyph bitmaps turned into glBitmap lists.
#include "platform/gl/CGLBitmapFont.h"

#include "platform/gl/GLProcs.h"

#include "platform/Cp1252.h"

#include <GL/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>
#include <vector>

namespace
{
// Loads a FreeType face at a pixel height and compiles its code page 1252 glyphs into OpenGL
// display lists. Load has to succeed before BuildLists, which also needs a current context and a
// non-zero list base. Each font owns its face, while the FreeType library is created once, on
// first use, and shared.
FT_Library BitmapFreeType()
{
    static FT_Library s_library = nullptr;
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        if (FT_Init_FreeType(&s_library) != 0)
            s_library = nullptr;
    });
    return s_library;
}

} // namespace

struct CGLBitmapFont::TImpl
{
    FT_Face face = nullptr;
    ~TImpl()
    {
        if (face)
            FT_Done_Face(face);
    }
};

CGLBitmapFont::CGLBitmapFont() = default;
CGLBitmapFont::~CGLBitmapFont() = default;

bool CGLBitmapFont::Load(const TGLFontSpec& font, int pixelHeight)
{
    // The old face goes first, so a failed load leaves the font unloaded.
    m_impl.reset();
    FT_Library library = BitmapFreeType();
    if (!library || pixelHeight <= 0)
        return false;
    CString file;
    int index = 0;
    if (!FindGLFontFile(font, file, index))
        return false;
    auto impl = std::make_unique<TImpl>();
    if (FT_New_Face(library, file.GetString(), index, &impl->face) != 0)
    {
        // With a null face the destructor skips FT_Done_Face.
        impl->face = nullptr;
        return false;
    }
    if (FT_Set_Pixel_Sizes(impl->face, 0, static_cast<FT_UInt>(pixelHeight)) != 0)
        return false;
    // Reached only once the size is set, so a loaded font is ready to render.
    m_impl = std::move(impl);
    return true;
}

bool CGLBitmapFont::IsLoaded() const
{
    return m_impl && m_impl->face;
}

char32_t CGLBitmapFont::FromCodePage1252(unsigned char code)
{
    const std::string utf8 = Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(&code), 1));
    std::size_t position = 0;
    char32_t character = code;
    return NextUtf8CodePoint(utf8, position, character) ? character : char32_t(code);
}

bool CGLBitmapFont::BuildLists(unsigned int listBase) const
{
    if (!IsLoaded() || GLCurrentContextId() == 0 || listBase == 0)
        return false;
    FT_Face face = m_impl->face;
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // The rows below are packed to whole bytes; the default alignment of 4 would make glBitmap
    // read beyond them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    std::vector<GLubyte> rows;
    for (int code = 0; code < kGlyphCount; ++code)
    {
        // Control codes and glyphs that fail to load still get an empty list, so listBase + code
        // holds for every character.
        glNewList(listBase + static_cast<unsigned int>(code), GL_COMPILE);
        const char32_t character = FromCodePage1252(static_cast<unsigned char>(code));
        if (code >= 0x20 &&
            FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0)
        {
            const FT_GlyphSlot glyph = face->glyph;
            const FT_Bitmap& bitmap = glyph->bitmap;
            const int width = static_cast<int>(bitmap.width);
            const int height = static_cast<int>(bitmap.rows);
            // Rounds up to whole bytes: 9 pixels take 2.
            const int bytes = (width + 7) / 8;
            rows.assign(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(height), 0);
            // FreeType's rows run downwards, glBitmap's upwards.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                for (int y = 0; y < height; ++y)
                    for (int b = 0; b < bytes; ++b)
                        rows[static_cast<std::size_t>((height - 1 - y) * bytes + b)] =
                            bitmap.buffer[y * bitmap.pitch + b];
            // The origin puts the baseline inside the bitmap: height 10 with bitmap_top 8 gives 2,
            // so two rows hang below it. The advance is in 64ths of a pixel, 640 moving the raster
            // position by 10. A glyph without pixels, such as a space, still advances.
            glBitmap(width, height, static_cast<GLfloat>(-glyph->bitmap_left),
                     static_cast<GLfloat>(height - glyph->bitmap_top),
                     static_cast<GLfloat>(glyph->advance.x) / 64.0f, 0.0f,
                     rows.empty() ? nullptr : rows.data());
        }
        glEndList();
    }
    glPopClientAttrib();
    return true;
}
