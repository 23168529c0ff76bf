// CPowerCollector: the total heat power of the enabled components a walk visits, each the
// constant power of its property set or, when asked, the largest value of its power table, and
// how many of them have a power other than zero.
#pragma once

#include "model/tree/INodeProcessor.h"

class CPowerCollector : public INodeProcessor
{
public:
    /// `useMaximum`: a power that depends on temperature counts with its table's largest value.
    explicit CPowerCollector(bool useMaximum) : m_bUseMaximum(useMaximum) {}

    int Process(const NodeTraversal& record) override;

    double GetTotal() const { return m_fTotal; }
    /// The enabled components whose power is not zero.
    int GetPoweredCount() const { return m_nPowered; }

private:
    bool m_bUseMaximum;
    double m_fTotal = 0.0;
    int m_nPowered = 0;
};
