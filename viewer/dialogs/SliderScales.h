// Slider scales of the option pages: a trackbar position from 0 to the slider's range maximum
// mapped onto a floating-point setting, linearly or along an exponential curve of a chosen
// curvature, and the data exchange of such sliders.
#pragma once

class CDataExchange;

/// The value of position `position` of 0..`range` on a linear scale from `minimum` to
/// `maximum`.
double LinSliderValue(int position, int range, double minimum, double maximum);
/// The position of `value` on that scale, rounded and kept inside 0..`range`.
int LinSliderPosition(double value, int range, double minimum, double maximum);
/// The value of a position on an exponential scale of curvature `k`:
/// minimum + (maximum - minimum) (e^(position k / range) - 1) / (e^k - 1). The minimum may be
/// larger than the maximum (a scale running backwards); a curvature of 0 is the linear scale.
double ExpSliderValue(int position, int range, double minimum, double maximum, double k);
/// The position of `value` on that scale, rounded and kept inside 0..`range`.
int ExpSliderPosition(double value, int range, double minimum, double maximum, double k);
/// The curvature that puts `middle` at the middle position:
/// 2 ln((maximum - minimum) / (middle - minimum) - 1); 0 (linear) for a middle halfway.
double ExpSliderCurvature(double minimum, double middle, double maximum);

/// Exchanges the slider `id` (its range from 0) with a value on the linear scale.
void DDX_LinSlider(CDataExchange* pDX, int id, double& value, double minimum, double maximum);
/// Exchanges the slider `id` with a value on the exponential scale of curvature `k`.
void DDX_ExpSlider(CDataExchange* pDX, int id, double& value, double minimum, double maximum,
                   double k);
