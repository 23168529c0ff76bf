// The passes over a whole element block that follow the builders: baffles covered by plates
// go, overlapping region plates are cut apart, touching heat pipes get joints, and cut shapes
// that span several cells across their cut become boxes.
#pragma once

class CSolvElemsContainer;

/// Deletes every baffle lying inside a zero-thickness element of a kind that meets it.
void RemoveCoveredBaffles(CSolvElemsContainer& block);
/// Deletes regions inside flow sources and replaces overlapping coplanar region plates by
/// their parts outside the overlap.
void ResolveRegions(CSolvElemsContainer& block);
/// Appends a conducting joint between every pair of heat-pipe elements that overlap or touch.
void JoinHeatPipes(CSolvElemsContainer& block);
/// Replaces cut shapes that span several cells across their cut by boxes (baffles: dropped).
void ReplaceMultiCellCutShapes(CSolvElemsContainer& block);
