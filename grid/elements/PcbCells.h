// The PCB passes over an element block: boards resolved in detail are cut into cell elements
// (one per cell or one per cell layer through the board), and before a run every such cell gets
// effective conductivities that mix the board's copper layers, dielectric and vias over its
// footprint and thickness, with a heat-source box for the layers' Joule heat.
#pragma once

class CSolvElemsContainer;

/// Replaces every solid-block box of a board resolved in detail by PCB cell elements, marking
/// the box superseded.
void BuildPcbCells(CSolvElemsContainer& block);
/// Homogenises the PCB cells of the block and of its child blocks, behind the progress dialog
/// above ten cells in a block; false when the user cancelled or a block has no grid.
[[nodiscard]] bool ProcessPcbCells(CSolvElemsContainer& block);
/// Gives one PCB cell element its board's effective values and marks it done; nothing for an
/// index outside the list, an element that is no PCB cell or is done, or one not on a board.
void HomogenizePcbElement(CSolvElemsContainer& block, int index);
