// CProps_HPP: the property set of a heat pipe, kind "Heat Pipe" (type code 26): one thermal
// resistance and the pipe's material.
#pragma once

#include "model/props/CModelProps.h"

/// The material of a heat pipe.
enum EHeatPipeMaterial : int
{
    HEAT_PIPE_COPPER = 0,
    HEAT_PIPE_ALUMINIUM = 1,
    HEAT_PIPE_STEEL = 2,
};

class CProps_HPP : public CModelProps
{
    DECLARE_SERIAL(CProps_HPP)

public:
    /// The only archive form.
    static constexpr unsigned int kSchema = 0;
    static constexpr double kDefaultThermalResistance = 0.5;

    CProps_HPP() = default;
    CProps_HPP(const CProps_HPP& other) = default;
    ~CProps_HPP() override = default;

    /// Archive form: the base tag, the resistance (double), the material (int32).
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    void CopyFrom(const CModelProps& other) override;
    void SetDefaults(IModelDocument* document) override;
    int GetTypeCode() const override;
    /// The set's rows of a project report or the object information page.
    void WriteReport(IReportWriter& writer, const CTransform* transform, CNodeObj* node,
                     IModelDocument* document) override;
    bool HasPropertiesDialog() const override;
    bool EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent) override;
    CWnd* CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                 CWnd* parent) override;
    bool IsEqual(const CModelProps& other) const override;

    /// K/W.
    double GetThermalResistance() const { return m_thermalResistance; }
    void SetThermalResistance(double value) { m_thermalResistance = value; }
    /// An EHeatPipeMaterial.
    int GetPipeMaterial() const { return m_nPipeMaterial; }
    void SetPipeMaterial(int material) { m_nPipeMaterial = material; }

private:
    double m_thermalResistance = kDefaultThermalResistance;
    int m_nPipeMaterial = HEAT_PIPE_COPPER;
};
