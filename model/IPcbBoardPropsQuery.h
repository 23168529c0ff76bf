// IPcbBoardPropsQuery: the board values a thermal-via patch is smeared with, asked of the board
// group of its PCB object. The board group's class lives with the PCB boards, which register
// their answer; without one a patch is computed as if it stood on no board.
#pragma once

#include "platform/TRegistry.h"

class CNodeObj;

/// The board's own values where a via patch sits.
struct TPcbBoardProps
{
    /// W/(m*K) along x, y (the board plane) and z (through it).
    double conductivity[3] = {0.0, 0.0, 0.0};
    /// kg/m^3.
    double density = 0.0;
    /// J/(kg*K).
    double heatCapacity = 0.0;
    /// Initial temperature of the board's block in K; below 0 when that block is not a solid
    /// block.
    double initialTemperature = -1.0;
};

class IPcbBoardPropsQuery
{
public:
    /// The values of the board that `boardGroup` holds; false when it cannot tell them.
    virtual bool GetBoardProps(const CNodeObj& boardGroup, TPcbBoardProps& props) const = 0;

protected:
    IPcbBoardPropsQuery() = default;
    IPcbBoardPropsQuery(const IPcbBoardPropsQuery&) = default;
    IPcbBoardPropsQuery& operator=(const IPcbBoardPropsQuery&) = default;
    ~IPcbBoardPropsQuery() = default;
};

/// Headless: tells no board's values.
template <> IPcbBoardPropsQuery& TRegistry<IPcbBoardPropsQuery>::Headless();
