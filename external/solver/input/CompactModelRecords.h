// Reading the records of the compact models: a solid block's resistor lines, a DELPHI
// network, and the linking lines of a flow source (its inlets and supply control). Faults
// throw CSolverInputError naming the file and the record's line.
#pragma once

#include "external/solver/SolverModel.h"
#include "external/solver/input/CElementsFileReader.h"

#include <string>
#include <vector>

namespace solver
{

/// The network of a solid block with resistor type 3, 4 or 5 over the cells `box`; false
/// (the network untouched) for a block of another resistor type or without one.
bool ReadResistorNetwork(const std::string& file, const TElementRecord& record,
                         const TCellBox& box, TThermalNetwork& network);

/// A DELPHI network over the cells `box`: its power, orientation and resistor lines.
TThermalNetwork ReadDelphiNetwork(const std::string& file, const TElementRecord& record,
                                  const TCellBox& box);

/// A compact heat sink: a porous box of pins or plate fins ("type_POROUS" 3 or 4) on a base
/// face. The fins conduct along their height and give their heat to the air of the box's
/// cells; the air passes the channels between them as a laminar channel flow. See
/// TCompactModels.h for the model.
struct TFinArray
{
    TPorousBox porous;                      ///< the channels' flow resistance
    std::vector<TThermalNetwork> columns; ///< the fins of each column of cells
};
/// The fin array of a porous record with pins over the cells `box` of `model`; false for a
/// porous record of another type. `air` gives the viscosity and conductivity of the air.
bool ReadFinArray(const std::string& file, const TElementRecord& record, const TBlockModel& model,
                  const TCellBox& box, const TMaterial& air, TFinArray& array);

/// The inlet paths of a flow source, as many as "MSRC.NumberInlet" counts (none without
/// that line); a count that took in lines of the record beyond its paths is a fault.
std::vector<std::string> ReadInletPaths(const std::string& file, const TElementRecord& record);

/// A flow source's supply control: its supply and return temperatures, slope and
/// thermostat temperature (the model's indices are left for the caller).
TLinkedSource ReadSupplyControl(const std::string& file, const TElementRecord& record);

} // namespace solver
