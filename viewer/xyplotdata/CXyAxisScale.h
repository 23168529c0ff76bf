// CXyAxisScale and CXyLineStyle: an XY plot's axis scale (which column it shows, logarithmic
// or not, and user limits kept per column so that switching the column brings back the limits
// last set for it) and a graph's line colour, width and dash style.
#pragma once

#include "platform/CString.h"

#include <cstdint>
#include <map>
#include <string>

class CArchive;

/// The key of a column's user limits: "#Number", "#X" / "#Y" / "#Z", "#Time" or the
/// variable's name.
CString XyColumnKey(int type, int index, const char* variableName);

class CXyAxisScale
{
public:
    enum EColumn
    {
        kPointNumber = 0,
        kCoordinate = 1,
        kTime = 2,
        kVariable = 3,
    };

    /// Stores the three, clamped to [0, 3], [0, 2] and [0, 1].
    void SetMode(int type, int index, int logarithmic);
    int GetType() const { return m_type; }
    int GetIndex() const { return m_index; }
    bool IsLogarithmic() const { return m_logarithmic != 0; }

    /// `automatic` when the column has no user minimum, else `value` is it.
    void FindUserMin(int type, int index, const char* variableName, bool& automatic,
                     double& value) const;
    void FindUserMax(int type, int index, const char* variableName, bool& automatic,
                     double& value) const;
    /// Removes (with `remove`) or stores the limit of the scale's own column; true on a change.
    bool SetUserMin(bool remove, double value, const char* variableName);
    bool SetUserMax(bool remove, double value, const char* variableName);
    void ClearUserLimits();

    /// Type, index, flag, then (unless `withMaps` is off, as in the oldest record) both maps;
    /// loading clamps the three.
    void Serialize(CArchive& ar, bool withMaps);

    using TLimits = std::map<std::string, double>;
    const TLimits& GetUserMins() const { return m_userMin; }
    const TLimits& GetUserMaxs() const { return m_userMax; }
    TLimits& GetUserMins() { return m_userMin; }
    TLimits& GetUserMaxs() { return m_userMax; }

    bool operator==(const CXyAxisScale&) const = default;

private:
    int m_type = kPointNumber;
    int m_index = 0;
    int m_logarithmic = 0;
    TLimits m_userMin;
    TLimits m_userMax;
};

/// A graph's line: colour (0x00BBGGRR), width 1..10 and dash style 0..4.
struct CXyLineStyle
{
    std::uint32_t m_colour = 255;
    int m_width = 2;
    int m_style = 0;

    bool operator==(const CXyLineStyle&) const = default;
};

/// Fills a record; the width is clamped to [1, 10] (0 or less gives 1), the style to [0, 4].
void SetXyLineStyle(CXyLineStyle& style, std::uint32_t colour, int width, int style_);
/// The pen style of a line style: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, any
/// other value 5 (no line).
int XyLineStyleToPenStyle(int style);
/// The range of line widths a line style allows: 1 to 10 for every style.
void XyLineWeightRange(int style, int& low, int& high);
