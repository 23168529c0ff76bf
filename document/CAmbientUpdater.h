// CAmbientUpdater: older files stored the outside pressure of vents, openings and enclosure
// fans as an absolute pressure. After such a load each of these sets takes it relative to
// the document's reference pressure, once: a converted set is marked (bit 0 of its props
// flags) and a marked set is left alone, so a set met twice (a side's component shares the
// side's kept set of its kind) changes once.
#pragma once

#include "model/tree/INodeProcessor.h"

class CModelProps;
class CPackageObj;

class CAmbientUpdater : public INodeProcessor
{
public:
    /// The props flag that marks a set whose outside pressure is relative already.
    static constexpr int kGaugePressureFlag = 0x1;

    /// `pressure` is the reference pressure of the document's global settings, Pa.
    explicit CAmbientUpdater(double pressure) : m_pressure(pressure) {}
    int Process(const NodeTraversal& record) override;

    /// The kept sets of the vent, opening and enclosure-fan kinds of the enclosure's six
    /// sides; nothing without a package or an enclosure.
    void UpdateEnclosureSides(const CPackageObj* package) const;
    /// A vent, opening or enclosure fan not yet marked; true when it changed.
    bool UpdateProps(CModelProps* props) const;

private:
    double m_pressure;
};
