// CFanUpdater: fans of older files kept a share of their flow in the z component of their
// stored flow direction. After such a load the flow rate of each fan set whose z component f
// (in magnitude) lies between the smallest normal double and 1 is multiplied by |f|: the
// constant and every flow value of the fan curve (its pressure drops stay). A changed set is
// marked (bit 1 of its props flags), so a set shared by several components changes once.
#pragma once

#include "model/tree/INodeProcessor.h"

class CModelProps;

class CFanUpdater : public INodeProcessor
{
public:
    /// The props flag that marks a fan set whose flow has been scaled.
    static constexpr int kFlowScaledFlag = 0x2;

    int Process(const NodeTraversal& record) override;

    /// A fan or enclosure fan not yet marked; true when it changed.
    static bool UpdateProps(CModelProps* props);
};
