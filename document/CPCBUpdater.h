// CPCBUpdater: PCB objects of files older than the board group kept their board as an old
// board component; after loading each gets a new board group holding the board's values.
#pragma once

#include "model/tree/INodeProcessor.h"

#include <vector>

class CNewPcbObj;
class CSorvikDoc;

class CPCBUpdater : public INodeProcessor
{
public:
    /// Gathers the PCB objects that still hold an old board (the tree is not changed during
    /// the walk).
    int Process(const NodeTraversal& record) override;
    /// Converts what was gathered. A board that is the current object first hands that role
    /// to its parametric owner, or to its PCB object when it has none.
    void Run(CSorvikDoc& document);

    int GetCount() const { return static_cast<int>(m_objects.size()); }

private:
    std::vector<CNewPcbObj*> m_objects;
};
