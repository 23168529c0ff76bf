// The PCB object around a node and the parts mounted on its boards, as the document's PCB
// paths and the PCB commands find them.
#pragma once

class CGroupObj;
class CNewPcbObj;
class CNodeObj;

/// The PCB object that is the node or holds it, as a group; null outside every PCB.
CGroupObj* PcbGroupOf(CNodeObj* node);
/// The same PCB object; null outside every PCB.
CNewPcbObj* PcbOf(CNodeObj* node);
/// A resistor component (a block of the resistor property kind).
bool IsResistorComponent(const CNodeObj* node);
/// A package or a resistor component: the parts that carry heat sinks, vias and flips.
bool IsMountedPart(const CNodeObj* node);
