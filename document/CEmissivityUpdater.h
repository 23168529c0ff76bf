// CEmissivityUpdater: the model-wide pass that switches radiation off on components too small
// to radiate. The solver would otherwise mesh radiating surfaces finer than the radiation
// model's patches, so a component whose largest extent lies below the threshold, and that
// radiates and conducts, loses its radiation.
#pragma once

#include "model/tree/INodeProcessor.h"

class CEmissivityUpdater : public INodeProcessor
{
public:
    /// `threshold` is a length in metres; components of that largest extent keep their
    /// radiation.
    explicit CEmissivityUpdater(double threshold) : m_threshold(threshold) {}

    int Process(const NodeTraversal& record) override;

    /// Whether any component lost its radiation during the walk.
    bool HasChanged() const { return m_bChanged; }

private:
    double m_threshold;
    bool m_bChanged = false;
};
