// Value scales: a base line with minor and major ticks, end marks and numeric labels along a
// horizontal or vertical line, the first value at the first pixel and the last value at the
// last, and the tick arithmetic behind them (a nice step, and where the ticks fall).
#pragma once

#include "foundation/TScaleStyle.h"

class CDC;

/// Where the ticks of a scale fall.
struct TScaleLayout
{
    double firstValue = 0;
    /// Negative on a falling scale.
    double valueStep = 0;
    double firstPixel = 0;
    double pixelStep = 0;
    int count = 0;
    /// Start of the major-tick counter: a tick is minor while the counter is below the
    /// interval; a major tick sets it to 0; it grows by one after every tick.
    int majorPhase = 0;
    int majorInterval = 0;
};

/// The tick step: the first of 0.2 p, 0.25 p and 0.5 p (else p) greater than the value
/// distance `spacing` pixels cover, p the power of ten at or above that distance. 0 when the
/// distance is 0 or not finite (equal values, no length).
double NiceScaleStep(double first, double last, int pixelLength, int spacing);

/// The ticks at the multiples of `step` between the values, major ones at the multiples of
/// `majorInterval` steps (every tick with an interval below 1). No ticks (count 0) for equal
/// values, a step of 0 or values that are not finite, or more than a million ticks. A negative
/// step counts by its size.
void LayoutScaleTicks(double firstPixel, double lastPixel, double first, double last, double step,
                      int majorInterval, TScaleLayout& layout);

/// A horizontal scale on row y from x `firstX` (value `first`) to `lastX` (value `last`).
void DrawHorzScale(CDC& dc, int firstX, int lastX, int y, double first, double last, double step,
                   int majorInterval, const TScaleStyle& style);
/// A vertical scale on column x from y `firstY` (value `first`) to `lastY` (value `last`).
void DrawVertScale(CDC& dc, int firstY, int lastY, int x, double first, double last, double step,
                   int majorInterval, const TScaleStyle& style);
