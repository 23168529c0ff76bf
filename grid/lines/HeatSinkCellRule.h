// HeatSinkCellRule: the minimum cell counts a heat sink's layout asks for its fins, for one
// fragment and one axis of the grid's minimum-cells pass. It raises the minimum across the
// solid (along the fin height, and along the plate length of plate fins) and, for a gap to the
// neighbouring fin of the same heat sink, the minimum across that gap; Restore gives both back.
#pragma once

#include "model/parametric/CObjLayout.h"

class CApproxFragment;
class CParametricObj;

class HeatSinkCellRule
{
public:
    /// Finds the heat sink two levels above the fragment's solid block (a fin in the heat
    /// sink's fin group) and raises the solid minimum for the axis; inert for other fragments.
    HeatSinkCellRule(const CApproxFragment& fragment, int axis, int* channelMinimum,
                     int* solidMinimum);

    /// Whether the other fragment is the neighbouring fin of the same heat sink across the
    /// layout's spacing on this axis; on a match the channel minimum takes the layout's count
    /// between fins. A second call after a match gives the channel minimum back and fails.
    bool Match(const CApproxFragment& other);
    /// True only the first time after a match.
    bool MarkApplied();
    /// Both minimums get the values they had when the rule was made.
    void Restore();
    /// The layout's minimum cells between fins; -1 for fragments of no heat sink.
    int GetBetweenCount() const;

    bool IsHeatSink() const { return m_pSink != nullptr; }
    /// The global axis along the heat sink's own x, y or z.
    int GetSinkAxis(int local) const { return m_sinkAxes[local]; }

private:
    const CParametricObj* m_pSink = nullptr;
    TFinCellRule m_rule;
    int m_axis;
    int m_sinkAxes[3] = {0, 1, 2};
    const CApproxFragment* m_pFragment;
    bool m_bMatched = false;
    bool m_bApplied = false;
    int* m_pChannelMinimum;
    int* m_pSolidMinimum;
    int m_savedChannelMinimum = 0;
    int m_savedSolidMinimum = 0;
};
