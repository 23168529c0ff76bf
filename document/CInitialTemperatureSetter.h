// CInitialTemperatureSetter: after the reference temperature changed, gives every component and
// every parametric object's parts the new initial temperature; wall patches that follow the
// outside air take the new ambient temperature too.
#pragma once

#include "model/tree/INodeProcessor.h"

class CInitialTemperatureSetter : public INodeProcessor
{
public:
    /// `temperature` in K.
    explicit CInitialTemperatureSetter(double temperature) : m_temperature(temperature) {}

    /// Always goes on; groups must be visited for the parametric objects.
    int Process(const NodeTraversal& record) override;

private:
    double m_temperature;
};
