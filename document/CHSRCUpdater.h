// CHSRCUpdater: files of older versions bound temperature-controlled heat powers to probe
// objects by their path names. After such a load every heat power still waiting on its names
// finds its probes below the model root.
#pragma once

#include "model/tree/INodeProcessor.h"

class CObjBase;

class CHSRCUpdater : public INodeProcessor
{
public:
    /// Paths are looked up below `root`.
    explicit CHSRCUpdater(CObjBase& root) : m_root(root) {}
    int Process(const NodeTraversal& record) override;

private:
    CObjBase& m_root;
};
