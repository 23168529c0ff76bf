// GLTestPicture: what the GL tests draw on: a surfaceless context of its own with a
// framebuffer, an orthographic camera helper, pixel probes and a PNG writer for looking at a
// picture while writing a test.
#pragma once

#include "platform/gl/CGLOffscreenSurface.h"

#include <GL/gl.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

class CGLTestPicture
{
public:
    /// A picture of width x height in a new context, made current.
    bool Create(int width = 256, int height = 256)
    {
        return m_surface.Create(width, height, true) && m_surface.MakeCurrent();
    }
    CGLOffscreenSurface& Surface() { return m_surface; }

    /// Clears to white with depth and puts an orthographic camera on the box
    /// (left, right, bottom, top) looking down -z, depth -10..10.
    void Clear(double left = -1, double right = 1, double bottom = -1, double top = 1)
    {
        glViewport(0, 0, m_surface.GetWidth(), m_surface.GetHeight());
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(left, right, bottom, top, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    /// Reads the picture back (call after drawing).
    void Read()
    {
        glFinish();
        m_pixels = m_surface.ReadPixels();
    }
    /// The pixel at column x, row y counted from the top, as 0xRRGGBB.
    std::uint32_t At(int x, int y) const
    {
        const std::uint32_t p = m_pixels.at(static_cast<size_t>(y) * m_surface.GetWidth() + x);
        return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
    }
    /// How many pixels have exactly this 0xRRGGBB colour.
    int Count(std::uint32_t rgb) const
    {
        int n = 0;
        for (int y = 0; y < m_surface.GetHeight(); ++y)
            for (int x = 0; x < m_surface.GetWidth(); ++x)
                n += At(x, y) == rgb;
        return n;
    }
    /// How many pixels are not the white background.
    int CountDrawn() const { return m_surface.GetWidth() * m_surface.GetHeight() - Count(0xFFFFFF); }
    const std::vector<std::uint32_t>& Pixels() const { return m_pixels; }

    /// Writes the picture read last as an uncompressed PNG (to look at it).
    void WritePng(const std::string& path) const
    {
        const int w = m_surface.GetWidth(), h = m_surface.GetHeight();
        std::vector<std::uint8_t> raw;
        for (int y = 0; y < h; ++y)
        {
            raw.push_back(0);
            for (int x = 0; x < w; ++x)
            {
                const std::uint32_t p = At(x, y);
                raw.push_back(p >> 16);
                raw.push_back((p >> 8) & 0xFF);
                raw.push_back(p & 0xFF);
            }
        }
        std::vector<std::uint8_t> z = {0x78, 0x01};
        std::uint32_t a = 1, b = 0;
        for (std::uint8_t c : raw)
        {
            a = (a + c) % 65521;
            b = (b + a) % 65521;
        }
        for (size_t i = 0; i < raw.size(); i += 65535)
        {
            const size_t n = std::min<size_t>(65535, raw.size() - i);
            z.push_back(i + n == raw.size() ? 1 : 0);
            z.push_back(n & 0xFF);
            z.push_back(n >> 8);
            z.push_back(~n & 0xFF);
            z.push_back((~n >> 8) & 0xFF);
            z.insert(z.end(), raw.begin() + i, raw.begin() + i + n);
        }
        const std::uint32_t adler = (b << 16) | a;
        for (int s = 24; s >= 0; s -= 8)
            z.push_back((adler >> s) & 0xFF);
        std::ofstream out(path, std::ios::binary);
        out.write("\x89PNG\r\n\x1a\n", 8);
        const std::uint8_t header[13] = {std::uint8_t(w >> 24), std::uint8_t(w >> 16),
                                         std::uint8_t(w >> 8),  std::uint8_t(w),
                                         std::uint8_t(h >> 24), std::uint8_t(h >> 16),
                                         std::uint8_t(h >> 8),  std::uint8_t(h),
                                         8, 2, 0, 0, 0};
        Chunk(out, "IHDR", header, 13);
        Chunk(out, "IDAT", z.data(), z.size());
        Chunk(out, "IEND", nullptr, 0);
    }

private:
    static void Chunk(std::ofstream& out, const char* type, const std::uint8_t* data, size_t n)
    {
        auto put32 = [&out](std::uint32_t v) {
            const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
            out.write(bytes, 4);
        };
        put32(static_cast<std::uint32_t>(n));
        std::uint32_t crc = 0xFFFFFFFF;
        auto feed = [&crc](std::uint8_t c) {
            crc ^= c;
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        };
        for (int i = 0; i < 4; ++i)
            feed(static_cast<std::uint8_t>(type[i]));
        for (size_t i = 0; i < n; ++i)
            feed(data[i]);
        out.write(type, 4);
        if (n)
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(n));
        put32(crc ^ 0xFFFFFFFF);
    }

    CGLOffscreenSurface m_surface;
    std::vector<std::uint32_t> m_pixels;
};
