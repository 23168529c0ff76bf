// GLFeedback: records what GL drawing emits, through GL's feedback mode, as primitives of
// vertices with their object positions, normals and colours. The camera maps object
// coordinates -2..2 on every axis onto the feedback's window coordinates and back; the normal
// reaches the feedback as the texture coordinate that normal-map generation makes of it.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

struct TFbVertex
{
    std::array<double, 3> pos{};
    std::array<double, 3> normal{};
    std::array<double, 4> color{};
};

struct TFbPrimitive
{
    enum Kind
    {
        Polygon,
        Line,
        Point
    } kind = Polygon;
    std::vector<TFbVertex> vertices;
};

/// Draws with `draw` in feedback mode (in the current context) and returns what it emitted.
inline std::vector<TFbPrimitive> GLRecordFeedback(const std::function<void()>& draw)
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glViewport(0, 0, 1000, 1000);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-2, 2, -2, 2, 2, -2);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    for (const GLenum coord : {GL_S, GL_T, GL_R})
        glTexGeni(coord, GL_TEXTURE_GEN_MODE, GL_NORMAL_MAP);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_R);
    // The coordinates are generated only for a unit that has a complete texture.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLubyte texel[4] = {255, 255, 255, 255};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glEnable(GL_TEXTURE_2D);

    std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_4D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    glDeleteTextures(1, &texture);

    std::vector<TFbPrimitive> out;
    auto vertex = [&](GLint& i) {
        TFbVertex v;
        v.pos = {(buffer[i] - 500.0) / 250.0, (buffer[i + 1] - 500.0) / 250.0,
                 4.0 * (buffer[i + 2] - 0.5)};
        for (int k = 0; k < 4; ++k)
            v.color[k] = buffer[i + 4 + k];
        for (int k = 0; k < 3; ++k)
            v.normal[k] = buffer[i + 8 + k];
        i += 12;
        return v;
    };
    for (GLint i = 0; i < used;)
    {
        const auto token = static_cast<GLint>(buffer[i++]);
        TFbPrimitive p;
        if (token == GL_POLYGON_TOKEN)
        {
            const auto n = static_cast<GLint>(buffer[i++]);
            for (GLint k = 0; k < n; ++k)
                p.vertices.push_back(vertex(i));
        }
        else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
        {
            p.kind = TFbPrimitive::Line;
            p.vertices.push_back(vertex(i));
            p.vertices.push_back(vertex(i));
        }
        else if (token == GL_POINT_TOKEN)
        {
            p.kind = TFbPrimitive::Point;
            p.vertices.push_back(vertex(i));
        }
        else if (token == GL_PASS_THROUGH_TOKEN)
        {
            ++i;
            continue;
        }
        else
            break; // bitmaps and pixel copies are not drawn by the routines
        out.push_back(std::move(p));
    }
    return out;
}

inline bool GLNear(const std::array<double, 3>& a, const std::array<double, 3>& b,
                   double tolerance = 1e-4)
{
    for (int k = 0; k < 3; ++k)
        if (std::abs(a[k] - b[k]) > tolerance)
            return false;
    return true;
}

inline std::string GLText(const std::array<double, 3>& v)
{
    std::ostringstream text;
    text << "(" << v[0] << ", " << v[1] << ", " << v[2] << ")";
    return text.str();
}
