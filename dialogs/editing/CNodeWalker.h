// CNodeWalker: the scan of a group that is to become one resistor block. It looks at every
// enabled component below the group: solid blocks (box shape) and plates (rectangle shape) that
// conduct heat take part; every other kind of content sets one of 40 flags that refuse the
// conversion. Without a compact model it sums the power of the taking-part components and counts
// the powered ones; with one it adds each taking-part component to it as a box (its bounding box
// under the walk's placement, its conductivities, its kind, its share of the total power).
#pragma once

#include "model/tree/INodeProcessor.h"

#include "platform/CString.h"

#include <array>
#include <cstdint>

class CCompactModel;

class CNodeWalker : public INodeProcessor
{
public:
    static constexpr int kFlagCount = 40;
    /// A power of at most this magnitude counts as none.
    static constexpr double kNoPower = 2.220446049250313e-16;

    /// `model` null: the scan at start (the power is summed); otherwise the conversion, with
    /// the total power from the scan.
    explicit CNodeWalker(CCompactModel* model = nullptr, double totalPower = 0.0)
        : m_model(model), m_totalPower(totalPower)
    {
    }

    /// Looks at one node of the walk; always 1 (the walk goes into every group).
    int Process(const NodeTraversal& record) override;

    bool AnyFlag() const;
    bool HasFlag(int flag) const { return flag >= 0 && flag < kFlagCount && m_flags[flag] != 0; }
    /// The names of the set flags in flag order, separated by ", ".
    CString GetProhibitedNames() const;
    /// The name of a flag in the refusal; empty outside 0..39.
    static const char* GetFlagName(int flag);

    int GetPoweredCount() const { return m_powered; }
    double GetTotalPower() const { return m_totalPower; }

private:
    /// A taking-part component: counted and summed, or added to the compact model.
    void TakePart(const NodeTraversal& record, double power, bool plate, double thickness,
                  const double (&conductivity)[3]);

    CCompactModel* m_model = nullptr;
    double m_totalPower = 0.0;
    int m_powered = 0;
    std::array<std::uint8_t, kFlagCount> m_flags{};
};
