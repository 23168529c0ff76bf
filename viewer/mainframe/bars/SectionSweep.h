// SectionSweep: the arithmetic of the section position bar: its slider's scale over the
// domain's extent along the section's normal, and the sweep that moves the section through
// that extent as an animation or records it for a film. Speeds run from 0 (slow) to 10 (fast).
#pragma once

#include <vector>

class CPlot3DDoc;

namespace SectionSweep
{
/// The position slider's range: 0 .. kSliderMax.
inline constexpr int kSliderMax = 1000;
inline constexpr int kMaxSpeed = 10;

/// The slider value of a position in [low, high]: 0 at or below low, kSliderMax at or above
/// high (0 for an empty extent).
int SliderFromPosition(double position, double low, double high);
/// The position of a slider value: low at or below 0, high at or above kSliderMax.
double PositionFromSlider(int value, double low, double high);
/// The period of a running sweep's timer in milliseconds: 1050 at speed 0 .. 50 at speed 10.
int TimerPeriod(int speed);
/// How far a sweep moves per step: (high - low) / 50 / (11 - speed).
double Step(double low, double high, int speed);
/// The position after `position` in a running sweep: one step on; past high, low again with
/// `repeat`. False when the sweep ends instead (past high without repeat, or no positive
/// extent to sweep).
bool Next(double position, double low, double high, int speed, bool repeat, double& next);
/// The positions a recorded sweep shows: low, each step on while not beyond high, then high
/// (twice where a step lands on it). Low alone for an extent that is not positive.
std::vector<double> RecordedPositions(double low, double high, int speed);
/// How long a recorded position is shown, in milliseconds: trunc((10.5 - speed) x 1000 / 20).
int FrameMilliseconds(int speed);
/// Records the sweep into the document: its positions and the time each is shown.
void RecordSweep(CPlot3DDoc& doc, double low, double high, int speed);
} // namespace SectionSweep
