// Registration of the active-document source.
#include "model/ActiveDocument.h"

namespace
{
IActiveDocumentSource* g_source = nullptr;
} // namespace

IActiveDocumentSource* SetActiveDocumentSource(IActiveDocumentSource* source)
{
    IActiveDocumentSource* const previous = g_source;
    g_source = source;
    return previous;
}

IModelDocument* GetActiveSorvikDoc()
{
    return g_source ? g_source->GetActiveDocument() : nullptr;
}
