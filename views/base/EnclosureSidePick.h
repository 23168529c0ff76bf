// What a click on an enclosure's side picks: a boundary component made as part of the
// enclosure (wall patch, vent, enclosure fan, opening, symmetry wall, cyclic boundary) stands
// for the enclosure itself, in every project view.
#pragma once

class CNodeObj;

/// Whether the node is such a boundary component: one of those kinds with the flag pattern
/// the enclosure gives its own sides' components.
bool IsEnclosureSideComponent(const CNodeObj* node);
