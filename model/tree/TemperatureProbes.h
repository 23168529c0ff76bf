// Which model nodes can serve as temperature probes: the nodes a table over a temperature
// difference may be bound to, and the ones the solver run monitors.
#pragma once

class CNodeObj;

/// A component whose set is a monitor probe, a solid block with monitoring on, or a resistor
/// model of a non-zero type; false for anything else and for null.
bool IsTemperatureProbeNode(const CNodeObj* node);
/// A component whose set is a gauge.
bool IsGaugeNode(const CNodeObj* node);
