// CFSRTransformer: flow sources from the earliest files gave their flow as a volume flow rate.
// After such a load each one gets the mass flow rate that the volume flow carries at the
// fluid's density and gives its flow as a mass flow rate from then on.
#pragma once

#include "model/tree/INodeProcessor.h"

class CGlobalSettings;

class CFSRTransformer : public INodeProcessor
{
public:
    /// Without global settings the density is 1.
    explicit CFSRTransformer(const CGlobalSettings* settings) : m_pSettings(settings) {}
    int Process(const NodeTraversal& record) override;

private:
    const CGlobalSettings* m_pSettings;
};
