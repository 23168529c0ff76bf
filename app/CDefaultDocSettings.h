// CDefaultDocSettings: the values new documents and new components start from (reference and
// ambient conditions, flow and radiation, the default solid material), kept in the user profile
// as an archived object. Model code reads them through IDefaultDocSettings.
#pragma once

#include "model/IDefaultDocSettings.h"

#include "platform/CObject.h"

#include <cstddef>
#include <cstdint>
#include <span>

class CArchive;

class CDefaultDocSettings : public CObject, public IDefaultDocSettings
{
    DECLARE_SERIAL(CDefaultDocSettings)

public:
    static constexpr unsigned int kSchema = 0;
    /// Size of the older raw form kept in profiles: 13 eight-byte words.
    static constexpr std::size_t kRawSize = 104;

    CDefaultDocSettings() = default;
    CDefaultDocSettings(const CDefaultDocSettings&) = default;
    CDefaultDocSettings& operator=(const CDefaultDocSettings&) = default;
    bool operator==(const CDefaultDocSettings& other) const;

    /// Stores reference pressure, ambient pressure, reference temperature, ambient temperature,
    /// flow, radiation model, temporal behaviour, then conductivity to minimum allowed
    /// temperature in member order. Loading refuses a newer schema (the archive's exception)
    /// and changes nothing unless the whole object was read.
    void Serialize(CArchive& ar) override;

    /// Reads the older raw form: members 1 to 4, flow and radiation model as two ints, the
    /// temporal behaviour and 4 padding bytes, then members 8 to 14; the minimum allowed
    /// temperature keeps its value. False, nothing changed, unless exactly kRawSize bytes.
    bool ReadRawForm(std::span<const std::uint8_t> bytes);

    double GetReferenceTemperature() const override { return m_fReferenceTemperature; }
    double GetReferencePressure() const override { return m_fReferencePressure; }
    int GetFlowRegime() const override { return m_nFlow; }
    int GetRadiationModel() const override { return m_nRadiationModel; }
    int GetTemporalBehavior() const override { return m_nTemporalBehavior; }
    double GetAmbientTemperature() const override { return m_fAmbientTemperature; }
    double GetGaugePressure() const override { return m_fGaugePressure; }
    double GetSolidConductivity() const override { return m_fConductivity; }
    double GetDensity() const override { return m_fDensity; }
    double GetHeatCapacity() const override { return m_fHeatCapacity; }
    double GetEmissivity() const override { return m_fEmissivity; }
    double GetSolarAbsorptivity() const override { return m_fAbsorptivity; }

    /// K.
    double m_fReferenceTemperature = 293.15;
    /// Pa.
    double m_fReferencePressure = 101325.0;
    /// K.
    double m_fAmbientTemperature = 293.15;
    /// Pa; not shown on the settings page.
    double m_fAmbientPressure = 101325.0;
    /// 0 no flow, 1 laminar, 2 turbulent.
    int m_nFlow = 2;
    /// 0 none, 1 fast, 2 advanced.
    int m_nRadiationModel = 1;
    /// 0 steady, 1 transient.
    int m_nTemporalBehavior = 0;
    /// W/(m·K).
    double m_fConductivity = 167.473;
    /// Kept and stored; nothing reads it.
    double m_fSpare = 0.05;
    /// kg/m³.
    double m_fDensity = 2702.31;
    /// J/(kg·K).
    double m_fHeatCapacity = 879.265;
    double m_fEmissivity = 0.9;
    double m_fAbsorptivity = 0.9;
    /// Pa.
    double m_fGaugePressure = 0.0;
    /// K.
    double m_fMinAllowedTemperature = 213.15;
};
