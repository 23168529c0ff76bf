// IPcbBoardPropsQuery: what the model and the solver preparation ask of a board group, whose
// class lives with the PCB boards: the board values a thermal-via patch is smeared with, and
// the layers, vias and modelling choice by which the board's cells are homogenised. The PCB
// boards register their answer; without one a patch is computed as if it stood on no board
// and no board is resolved in detail.
#pragma once

#include "platform/TRegistry.h"

#include <vector>

class CNodeObj;
class TBox2D;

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

/// One copper layer as the homogenisation reads it.
struct TPcbLayerData
{
    /// Bottom of the layer above the board's bottom face, m.
    double z = 0.0;
    double thickness = 0.0;
    double conductivity = 0.0;
    /// Total area of the layer's artwork, m2.
    double artworkArea = 0.0;
    /// Joule heat of the layer's current, W.
    double heatPower = 0.0;
};

/// One via of the board's list: centre and diameter in the board frame, m.
struct TPcbViaData
{
    double x = 0.0;
    double y = 0.0;
    double diameter = 0.0;
};

/// A board as its cells are homogenised.
struct TPcbBoardData
{
    /// 0 the board stays one element, 1 one element per cell layer, 2 one per cell.
    int resolutionMode = 0;
    /// 0 individual vias, 1 a via array, 2 layers only, 3 no board processing.
    int viaModel = 3;
    /// The board group's size, m.
    double size[3] = {0.0, 0.0, 0.0};
    double dielectricConductivity = 0.0;
    // The via array's settings.
    double viaDiameter = 0.0;
    double platingThickness = 0.0;
    double platingConductivity = 0.0;
    double fillConductivity = 0.0;
    /// 0 to 100.
    double fillPercent = 0.0;
    int viaCount = 0;
    std::vector<TPcbViaData> vias;
    /// Bottom layer first.
    std::vector<TPcbLayerData> layers;
};

class IPcbBoardPropsQuery
{
public:
    /// The values of the board that `boardGroup` holds; false when it cannot tell them.
    virtual bool GetBoardProps(const CNodeObj& boardGroup, TPcbBoardProps& props) const = 0;
    /// The board's modelling choice; 0 when it is not resolved in detail.
    virtual int GetResolutionMode(const CNodeObj& /*boardGroup*/) const { return 0; }
    /// Brings the layers' artwork coverage and Joule heat up to date.
    virtual void RefreshLayers(CNodeObj& /*boardGroup*/) const {}
    /// The board, its layers and vias; false when `boardGroup` is not a board group of a PCB
    /// object.
    virtual bool GetBoardData(const CNodeObj& /*boardGroup*/, TPcbBoardData& /*data*/) const
    {
        return false;
    }
    /// Copper percentage of layer `layer` inside a box of the board plane.
    virtual double GetLayerCoverage(const CNodeObj& /*boardGroup*/, int /*layer*/,
                                    const TBox2D& /*box*/) const
    {
        return 0.0;
    }

protected:
    IPcbBoardPropsQuery() = default;
    IPcbBoardPropsQuery(const IPcbBoardPropsQuery&) = default;
    IPcbBoardPropsQuery& operator=(const IPcbBoardPropsQuery&) = default;
    ~IPcbBoardPropsQuery() = default;
};

/// Headless: tells no board's values.
template <> IPcbBoardPropsQuery& TRegistry<IPcbBoardPropsQuery>::Headless();
