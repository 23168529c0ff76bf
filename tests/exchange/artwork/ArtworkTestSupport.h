// What the artwork tests share: DXF drawings written as group-code text, read through dxflib
// into an artwork, and segments made by hand.
#pragma once

#include "exchange/artwork/CDXFCreationClass.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace artworktest
{
/// Group codes and values, one per line, as a DXF file holds them.
class DxfText
{
public:
    DxfText& operator()(int code, const std::string& value)
    {
        m_text << code << "\n" << value << "\n";
        return *this;
    }
    DxfText& operator()(int code, double value)
    {
        std::ostringstream number;
        number.imbue(std::locale::classic());
        number.precision(17);
        number << value;
        return (*this)(code, number.str());
    }
    /// A LAYER table entry.
    DxfText& Layer(const std::string& name, int colour)
    {
        return (*this)(0, "LAYER")(2, name)(70, "0")(62, std::to_string(colour))(6, "CONTINUOUS");
    }
    /// A 2-D POLYLINE with default widths, its vertices (x, y, start width, end width) and
    /// SEQEND.
    DxfText& Polyline(const std::string& layer, double startWidth, double endWidth,
                      const std::vector<std::vector<double>>& vertices)
    {
        (*this)(0, "POLYLINE")(8, layer)(66, "1")(10, 0.0)(20, 0.0)(30, 0.0);
        if (startWidth != 0.0 || endWidth != 0.0)
            (*this)(40, startWidth)(41, endWidth);
        for (const std::vector<double>& v : vertices)
        {
            (*this)(0, "VERTEX")(8, layer)(10, v[0])(20, v[1])(30, 0.0);
            if (v.size() > 2)
                (*this)(40, v[2])(41, v[3]);
        }
        return (*this)(0, "SEQEND")(8, layer);
    }
    DxfText& LwPolyline(const std::string& layer, double constantWidth,
                        const std::vector<std::pair<double, double>>& vertices)
    {
        (*this)(0, "LWPOLYLINE")(8, layer)(90, std::to_string(vertices.size()))(70, "0");
        (*this)(43, constantWidth);
        for (const auto& [x, y] : vertices)
            (*this)(10, x)(20, y);
        return *this;
    }
    DxfText& Solid(const std::string& layer, const std::vector<std::pair<double, double>>& p)
    {
        (*this)(0, "SOLID")(8, layer);
        for (int i = 0; i < 4; ++i)
            (*this)(10 + i, p[i].first)(20 + i, p[i].second)(30 + i, 0.0);
        return *this;
    }
    std::string Str() const { return m_text.str(); }

private:
    std::ostringstream m_text;
};

/// A whole drawing: the LAYER table (name, colour index), then the BLOCKS section text (may be
/// empty), then the entities.
inline std::string Drawing(const std::vector<std::pair<std::string, int>>& layers,
                           const std::string& blocks, const std::string& entities)
{
    DxfText text;
    text(0, "SECTION")(2, "TABLES")(0, "TABLE")(2, "LAYER")(70, std::to_string(layers.size()));
    for (const auto& [name, colour] : layers)
        text.Layer(name, colour);
    text(0, "ENDTAB")(0, "ENDSEC");
    std::string all = text.Str();
    if (!blocks.empty())
        all += "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n";
    all += "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
    return all;
}

inline bool ReadDrawing(CDXFCreationClass& artwork, const std::string& drawing)
{
    return artwork.ReadDxfText(drawing);
}

inline TDXFLine Line(double x1, double y1, double x2, double y2, double width, int endFlags)
{
    TDXFLine line;
    line.x1 = x1;
    line.y1 = y1;
    line.x2 = x2;
    line.y2 = y2;
    line.width = width;
    line.endFlags = endFlags;
    line.UpdateArea();
    return line;
}
} // namespace artworktest
