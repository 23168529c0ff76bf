// Bringing mated faces together: every member face of an anchor is turned and moved so that it
// lies in the plane of the anchor face, facing it. The views call it after a mate is made and
// after the anchor's object moved; the model check calls it to repair faces that drifted apart.
#pragma once

class CMateAnchor;

/// Moves every member of the anchor onto the anchor face, in list order, with the active
/// document (nothing happens without one). A member's object is turned by a quarter turn when
/// its face lies along another root axis, by a half turn when it faces the same way, each about
/// the object's own origin, and then moved along the face normal onto the anchor's plane.
///
/// With `rebind`, the object that moves is chosen again: what a click on the member's node
/// selects (GetSelectableAncestor), or for a position-locked one its nearest parametric owner;
/// the member's moved object records the choice. Without it the stored moved object (else the
/// node) moves.
///
/// Skipped, the others still applied: null members and members without a face; members whose
/// object cannot move (locked, with no unlocked parametric owner); members whose node does not
/// lie in the anchor's tree; members whose moving object is not their node or one of its
/// ancestors; and members whose moving object carries the anchor face with it (it is the
/// anchor's node or one of its ancestors), which could never come to rest against it. Nothing
/// happens for an anchor without a face.
void ApplyMateAnchor(CMateAnchor* anchor, bool rebind);
