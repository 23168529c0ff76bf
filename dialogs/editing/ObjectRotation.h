// Turning an object by any angle about one of its own axes. The model keeps objects
// axis-aligned, so the turn is carried out on triangles: a box block becomes an imported body,
// and a body that ends axis-aligned again becomes a plain box component.
#pragma once

class CNodeObj;
class CSorvikDoc;

/// Angles below this (0.1 degree, in radians) change nothing.
inline constexpr double kSmallestRotation = 3.14159265358979323846 / 1800.0;

/// Turns `node` (a box component or an imported body of the document's tree) by `angle`
/// radians, right-handed, about its own axis `axis` (0 x, 1 y, 2 z) in one undoable edit; the
/// object that results becomes current. The result: an imported body of the node's name,
/// or a box component of that name when the turned body is an axis-aligned box again (its
/// minimum corner then at the object's origin). Null, with nothing changed, for a smaller
/// angle, another kind of node or a node outside a group.
CNodeObj* RotateObject(CSorvikDoc& doc, CNodeObj* node, int axis, double angle);
