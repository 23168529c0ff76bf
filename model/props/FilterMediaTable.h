// FilterMediaTable: the built-in filter media of the library-filter loss model, in the order
// of the page's list (a row's index is what the property sets store as the filter index).
// Each row names its medium by a string id and gives, in SI units, the reference velocity, the
// pressure drop at that velocity, the open-area ratio, the thickness and the conductivity.
#pragma once

struct TFilterMedium
{
    int nameId;
    /// m/s.
    double velocity;
    /// Pa, at the reference velocity.
    double pressureDrop;
    double openRatio;
    /// m.
    double thickness;
    /// W/(m K).
    double conductivity;
};

inline constexpr TFilterMedium FilterMediaTable[] = {
    {975, 1.524, 29.890668, 0.18, 0.00635, 0.026},
    {976, 1.524, 17.436223, 0.2, 0.00635, 0.026},
    {977, 1.524, 12.454445, 0.23, 0.00635, 0.026},
    {978, 1.524, 7.472667, 0.37, 0.00635, 0.026},
    {979, 1.524, 2.490889, 0.62, 0.00635, 0.026},
    {980, 1.524, 62.272225, 0.09, 0.0127, 0.026},
    {981, 1.524, 39.854224, 0.09, 0.0127, 0.026},
    {982, 1.524, 19.927112, 0.17, 0.0127, 0.026},
    {983, 1.524, 7.472667, 0.37, 0.0127, 0.026},
    {984, 1.524, 34.872446, 0.11, 0.0254, 0.026},
    {985, 1.524, 24.90889, 0.2, 0.0127, 0.026},
    {986, 1.524, 27.399779, 0.14, 0.0127, 0.026},
    {987, 1.524, 24.90889, 0.175, 0.015748, 0.026},
};

inline constexpr int kFilterMediaCount =
    static_cast<int>(sizeof FilterMediaTable / sizeof FilterMediaTable[0]);
