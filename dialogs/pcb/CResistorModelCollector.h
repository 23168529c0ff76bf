// CResistorModelCollector: the visitor that gathers the resistor-model components below a PCB
// object, the rows of the board's component table, in the walk's depth-first order.
#pragma once

#include "model/tree/INodeProcessor.h"

#include "foundation/Array.h"

class CCompObj;

class CResistorModelCollector : public INodeProcessor
{
public:
    /// Takes a component that has props of the resistor model (code 21) and is not disabled
    /// itself; always goes on.
    int Process(const NodeTraversal& record) override;

    /// Borrowed: the tree holds the components.
    const Array<CCompObj*>& GetComponents() const { return m_components; }

    /// The enabled resistor models below `start`, depth first; empty without a start.
    static Array<CCompObj*> Collect(CNodeObj* start);

private:
    Array<CCompObj*> m_components;
};
