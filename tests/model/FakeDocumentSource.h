// An active-document source for model tests: answers whatever document the test puts in it
// (none to begin with).
#pragma once

#include "model/ActiveDocument.h"

class CFakeDocumentSource : public IActiveDocumentSource
{
public:
    IModelDocument* GetActiveDocument() const override { return m_pDocument; }

    IModelDocument* m_pDocument = nullptr;
};
