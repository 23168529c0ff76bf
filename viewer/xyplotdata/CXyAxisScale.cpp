// CXyAxisScale and CXyLineStyle: column keys, per-column user limits and the stored scale.
#include "viewer/xyplotdata/CXyAxisScale.h"

#include "platform/CArchive.h"

#include <algorithm>

namespace
{

// Keeps a plot axis's column choice and the user limits of every column, in one map for minima and
// one for maxima. XyColumnKey turns a column into its map key, and a missing key means an
// automatic limit. SetUserMin and SetUserMax write to the column chosen by SetMode, which must
// therefore be called first, while the Find methods take any column. Serialize stores the mode and
// then the two maps, and loads them in the same order.
bool SetLimit(CXyAxisScale::TLimits& limits, const CString& key, bool remove, double value)
{
    if (remove)
        return limits.erase(key.str()) != 0;
    const auto found = limits.find(key.str());
    // Storing the value already held is no change: setting 5.0 twice gives true, then false.
    if (found != limits.end() && found->second == value)
        return false;
    limits[key.str()] = value;
    return true;
}

void FindLimit(const CXyAxisScale::TLimits& limits, const CString& key, bool& automatic,
               double& value)
{
    const auto found = limits.find(key.str());
    // An automatic limit leaves `value` as the caller had it, so `automatic` must be looked at
    // first.
    automatic = found == limits.end();
    if (!automatic)
        value = found->second;
}

void SerializeLimits(CArchive& ar, CXyAxisScale::TLimits& limits)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(limits.size());
        for (const auto& [key, value] : limits)
            ar << CString(key.c_str()) << value;
        return;
    }
    std::int32_t count = 0;
    ar >> count;
    // Tested while still signed: the cast to an unsigned 64-bit number below would turn -1 into a
    // huge count.
    if (count < 0)
        ar.ThrowException(CArchiveException::genericException);
    // Each entry takes at least a length byte and its double.
    ar.CheckRemaining(static_cast<std::uint64_t>(count), 9);
    // Entries gather in a local map, so an exception halfway leaves the old limits in place. If a
    // key comes twice, the later value wins.
    CXyAxisScale::TLimits read;
    for (std::int32_t i = 0; i < count; ++i)
    {
        CString key;
        double value = 0.0;
        ar >> key >> value;
        read[key.str()] = value;
    }
    limits = std::move(read);
}

} // namespace

CString XyColumnKey(int type, int index, const char* variableName)
{
    static const char* const kAxes[] = {"#X", "#Y", "#Z"};
    switch (type)
    {
    case CXyAxisScale::kPointNumber:
        return "#Number";
    case CXyAxisScale::kCoordinate:
        // An index out of range takes the nearest axis: -1 gives "#X" and 7 gives "#Z".
        return kAxes[std::clamp(index, 0, 2)];
    case CXyAxisScale::kTime:
        return "#Time";
    default:
        return variableName ? variableName : "";
    }
}

void CXyAxisScale::SetMode(int type, int index, int logarithmic)
{
    m_type = std::clamp(type, 0, 3);
    m_index = std::clamp(index, 0, 2);
    m_logarithmic = std::clamp(logarithmic, 0, 1);
}

void CXyAxisScale::FindUserMin(int type, int index, const char* variableName, bool& automatic,
                               double& value) const
{
    FindLimit(m_userMin, XyColumnKey(type, index, variableName), automatic, value);
}

void CXyAxisScale::FindUserMax(int type, int index, const char* variableName, bool& automatic,
                               double& value) const
{
    FindLimit(m_userMax, XyColumnKey(type, index, variableName), automatic, value);
}

bool CXyAxisScale::SetUserMin(bool remove, double value, const char* variableName)
{
    return SetLimit(m_userMin, XyColumnKey(m_type, m_index, variableName), remove, value);
}

bool CXyAxisScale::SetUserMax(bool remove, double value, const char* variableName)
{
    return SetLimit(m_userMax, XyColumnKey(m_type, m_index, variableName), remove, value);
}

void CXyAxisScale::ClearUserLimits()
{
    m_userMin.clear();
    m_userMax.clear();
}

void CXyAxisScale::Serialize(CArchive& ar, bool withMaps)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_type) << static_cast<std::int32_t>(m_index)
           << static_cast<std::int32_t>(m_logarithmic);
    }
    else
    {
        std::int32_t type = 0;
        std::int32_t index = 0;
        std::int32_t logarithmic = 0;
        ar >> type >> index >> logarithmic;
        SetMode(type, index, logarithmic);
    }
    // When loading without maps, the limits already in the object stay as they are.
    if (!withMaps)
        return;
    SerializeLimits(ar, m_userMin);
    SerializeLimits(ar, m_userMax);
}

void SetXyLineStyle(CXyLineStyle& style, std::uint32_t colour, int width, int style_)
{
    style.m_colour = colour;
    style.m_width = std::clamp(width, 1, 10);
    style.m_style = std::clamp(style_, 0, 4);
}

int XyLineStyleToPenStyle(int style)
{
    return style >= 0 && style <= 4 ? style : 5;
}

void XyLineWeightRange(int style, int& low, int& high)
{
    (void)style;
    // The same bounds as the width clamp in SetXyLineStyle; the two must change together.
    low = 1;
    high = 10;
}
