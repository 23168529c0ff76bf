// Slider scales: linear and exponential position-to-value maps and their exchange.
#include "viewer/dialogs/SliderScales.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/CSliderCtrl.h"
#include "platform/window/CWnd.h"

#include <algorithm>
#include <cmath>

namespace
{
/// Below this curvature the exponential formulas lose their digits: the scale is linear.
constexpr double kLinearCurvature = 1e-9;

// The range is tested on the double, before the cast, because converting a value too large for an
// int is undefined. The cast cuts off the fraction, which completes the rounding of callers that
// add 0.5: 7.6 becomes 8.1 and then 8.
int ClampPosition(double position, int range)
{
    if (!(position > 0)) // also not a number
        return 0;
    if (position >= range)
        return range;
    return static_cast<int>(position);
}

CSliderCtrl* SliderOf(CDataExchange* pDX, int id)
{
    return DynamicDowncast<CSliderCtrl>(CWnd::FromHandle(pDX->PrepareCtrl(id)));
}
} // namespace

double LinSliderValue(int position, int range, double minimum, double maximum)
{
    if (range <= 0)
        return minimum;
    // Position 25 of 100 on a scale from 10 to 20 gives 12.5.
    return minimum + position * (maximum - minimum) / range;
}

int LinSliderPosition(double value, int range, double minimum, double maximum)
{
    if (maximum == minimum)
        return 0;
    // A scale running backwards works as well, since both differences change sign together.
    return ClampPosition((value - minimum) / (maximum - minimum) * range + 0.5, range);
}

double ExpSliderValue(int position, int range, double minimum, double maximum, double k)
{
    if (std::fabs(k) < kLinearCurvature)
        return LinSliderValue(position, range, minimum, maximum);
    if (range <= 0)
        return minimum;
    // expm1 keeps the digits that e^x - 1 would lose for a small x, which matters for curvatures
    // just above the linear limit.
    return minimum + (maximum - minimum) * std::expm1(position * k / range) / std::expm1(k);
}

int ExpSliderPosition(double value, int range, double minimum, double maximum, double k)
{
    if (std::fabs(k) < kLinearCurvature)
        return LinSliderPosition(value, range, minimum, maximum);
    if (maximum == minimum)
        return 0;
    // Solves the formula of ExpSliderValue for e^(position k / range), whose logarithm then gives
    // the position.
    const double inner = (value - minimum) * std::expm1(k) / (maximum - minimum) + 1;
    // No logarithm exists here. With k > 0 the value lies far before the minimum end, so position
    // 0 fits; with k < 0 it lies far past the maximum end, so the last position does.
    if (!(inner > 0))
        return k > 0 ? 0 : range;
    return ClampPosition(std::log(inner) / k * range + 0.5, range);
}

double ExpSliderCurvature(double minimum, double middle, double maximum)
{
    if (middle == minimum)
        return 0;
    const double ratio = (maximum - minimum) / (middle - minimum) - 1;
    // Halfway gives ratio 1 and curvature 0; a middle outside the ends has no curve.
    if (!(ratio > 0))
        return 0;
    // For ends 0 and 10 with middle 1 the ratio is 9 and k is 2 ln 9, about 4.39. Halfway,
    // ExpSliderValue then gives 10 × (9 - 1) / (81 - 1) = 1.
    return 2 * std::log(ratio);
}

void DDX_LinSlider(CDataExchange* pDX, int id, double& value, double minimum, double maximum)
{
    CSliderCtrl* slider = SliderOf(pDX, id);
    if (!slider)
        return;
    // The range is read from the control, so it must be set before the first exchange.
    const int range = slider->GetRangeMax();
    if (pDX->m_bSaveAndValidate)
        value = LinSliderValue(slider->GetPos(), range, minimum, maximum);
    else
        slider->SetPos(LinSliderPosition(value, range, minimum, maximum));
}

void DDX_ExpSlider(CDataExchange* pDX, int id, double& value, double minimum, double maximum,
                   double k)
{
    // If the control is not a slider, `value` stays untouched in both directions.
    CSliderCtrl* slider = SliderOf(pDX, id);
    if (!slider)
        return;
    const int range = slider->GetRangeMax();
    if (pDX->m_bSaveAndValidate)
        value = ExpSliderValue(slider->GetPos(), range, minimum, maximum, k);
    else
        slider->SetPos(ExpSliderPosition(value, range, minimum, maximum, k));
}
