// CPcbBoardProps: the material of an older parametric board: its conductivity, entered or
// computed from its layers, its power, its look and its emissivity. CPcbBoardLayer is one
// layer of the stack, its conductivity entered or mixed from a metal fraction.
#pragma once

#include "foundation/ObjRefHolder.h"

#include "platform/CObject.h"

#include <memory>
#include <vector>

class CVisualProps;

class CPcbBoardLayer : public CObject
{
    DECLARE_SERIAL(CPcbBoardLayer)

public:
    /// The thickness, the method (32 bits), k, the metal fraction, k metal and k non-metal.
    void Serialize(CArchive& ar) override;

    /// ((1 - f) k non-metal + f k metal) for the metal fraction f, as the editor computes it
    /// from a percentage.
    static double MixConductivity(double percent, double kMetal, double kNonMetal);

    double Thickness = 0.0;
    /// 0 k entered, 1 k from the metal fraction.
    int Method = 0;
    double K = 0.0;
    double MetalFraction = 0.0;
    double KMetal = 0.0;
    double KNonMetal = 0.0;
};

class CPcbBoardProps : public CObject
{
    DECLARE_SERIAL(CPcbBoardProps)

public:
    static constexpr unsigned int kSchema = 4;

    CPcbBoardProps();
    /// Every value and layer copied, the look cloned.
    CPcbBoardProps(const CPcbBoardProps& other);
    CPcbBoardProps& operator=(const CPcbBoardProps&) = delete;
    ~CPcbBoardProps() override;

    /// No layers, entered conductivity of the default solid on both axes, no power, a new
    /// solid-block look, emissivity 0.9 radiating.
    void SetDefaults();
    /// Through plane Σt / Σ(t/k) and in plane Σ(k t) / Σt over the layers; false (outputs
    /// untouched) without layers or with layers of no thickness.
    bool GetLayerConductivity(double& throughPlane, double& inPlane) const;
    /// Σt over the layers.
    double GetLayersThickness() const;

    CVisualProps* GetVisualProps() const { return m_look.Get(); }
    void SetVisualProps(CVisualProps* look);

    /// Schema 4; schemas 0 and 1 end after the power, 2 and 3 hold an older look, 2 no
    /// emissivity.
    void Serialize(CArchive& ar) override;

    /// 0 entered, 1 from the layers.
    int Method = 0;
    double KThroughPlane = 0.0;
    double KInPlane = 0.0;
    std::vector<std::unique_ptr<CPcbBoardLayer>> Layers;
    double Power = 0.0;
    double Emissivity = 0.9;
    int EmissivityEnabled = 1;

private:
    ObjRefHolder<CVisualProps> m_look;
};
