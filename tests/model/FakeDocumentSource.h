// The one active-document source of the tests: answers whatever document the test puts in it
// (none to begin with); register it for a scope with TScopedRegistration.
#pragma once

#include "model/ActiveDocument.h"

class CFakeDocumentSource : public IActiveDocumentSource
{
public:
    explicit CFakeDocumentSource(IModelDocument* document = nullptr) : m_pDocument(document) {}
    IModelDocument* GetActiveDocument() const override { return m_pDocument; }

    IModelDocument* m_pDocument = nullptr;
};
