// The per-axis size rule of a node: a component whose property set decides axis by axis, or a
// parametric object whose layout does. The size fields and the resize handles ask it.
#pragma once

class CNodeObj;

/// True when the node has a per-axis rule; `editable` then tells for x, y and z whether the
/// size may be edited. False (editable untouched) when the size lock alone decides.
bool GetSizeAxisRule(const CNodeObj& node, bool (&editable)[3]);
