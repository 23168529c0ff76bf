// CProbe: a point of the domain at which the viewer shows the current section's scalar and
// vector variables. Probes are saved with the viewer configuration by position only; their
// values are computed again from the loaded step.
#pragma once

#include "foundation/TPoint3D.h"

#include "platform/CObject.h"

class CArchive;
class IPlotSectionSource;

class CProbe : public CObject
{
    DECLARE_SERIAL(CProbe)

public:
    /// At the origin with values 0, not yet computed (made by class name when read).
    CProbe();
    /// At `position`, its values computed from the current section of `source` (the
    /// process's document when null).
    explicit CProbe(const TPoint3D& position, IPlotSectionSource* source = nullptr);
    CProbe(const CProbe& other);
    CProbe& operator=(const CProbe&) = delete;

    /// Moves the probe and computes its values.
    void SetPosition(const TPoint3D& position);
    const TPoint3D& GetPosition() const { return m_position; }
    /// The values of the current section's variables at the probe; the old values stay when
    /// there is no current section or the probe lies outside the domain.
    void UpdateValues();
    void GetValues(double& scalar, double vector[3]) const;

    virtual CProbe* Clone() const;
    /// The probe's icon in the objects-manager tree.
    virtual int GetImageIndex() const { return 63; }
    /// True; both corners are the position unless `skip` is set (then nothing is written).
    virtual bool GetBoundingBox(TPoint3D& lower, TPoint3D& upper, bool skip) const;

    void Serialize(CArchive& ar) override;

private:
    IPlotSectionSource* m_source = nullptr; // not owned
    TPoint3D m_position;
    double m_scalar = 0.0;
    double m_vector[3] = {0.0, 0.0, 0.0};
};

/// Reads a probe written as an object of its class; the caller owns it.
CProbe* ReadProbe(CArchive& ar);
