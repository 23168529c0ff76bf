// CPowerCollector: the total heat power of the enabled components a walk visits, each the
// constant power of its property set or, when asked, the largest value of its power table.
#pragma once

#include "model/tree/INodeProcessor.h"

class CPowerCollector : public INodeProcessor
{
public:
    /// `useMaximum`: a power that depends on temperature counts with its table's largest value.
    explicit CPowerCollector(bool useMaximum) : m_bUseMaximum(useMaximum) {}

    int Process(const NodeTraversal& record) override;

    double GetTotal() const { return m_fTotal; }

private:
    bool m_bUseMaximum;
    double m_fTotal = 0.0;
};
