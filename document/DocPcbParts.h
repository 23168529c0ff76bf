// The PCB object around a node and the parts mounted on its boards, as the document's PCB
// paths and the PCB commands find them.
#pragma once

#include "platform/window/WinTypes.h"

class CGroupObj;
class CNewPcbObj;
class CNodeObj;
class CSorvikDoc;

/// The PCB object that is the node or holds it, as a group; null outside every PCB.
CGroupObj* PcbGroupOf(CNodeObj* node);
/// The same PCB object; null outside every PCB.
CNewPcbObj* PcbOf(CNodeObj* node);
/// A resistor component (a block of the resistor property kind).
bool IsResistorComponent(const CNodeObj* node);
/// A package or a resistor component: the parts that carry heat sinks, vias and flips.
bool IsMountedPart(const CNodeObj* node);
/// The PCB path of the cylinder, contact-resistance and heat-sink inserts: the PCB that holds
/// the current object mounts the part. False, nothing changed, when it adds nothing.
bool TryPcbInsert(CSorvikDoc& doc, UINT id);
/// Whether the current object is a package or resistor component on a PCB that can move it to
/// the board's other face.
bool CanChangePcbSide(const CSorvikDoc& doc);
