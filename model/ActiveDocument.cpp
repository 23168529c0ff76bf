// Registration of the active-document source.
#include "model/ActiveDocument.h"

#include "model/IModelDocument.h"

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

double GetMinObjectSize()
{
    double size = 1e-6;
    if (const IModelDocument* document = GetActiveSorvikDoc())
    {
        double projectSize = 0.0;
        if (document->GetMinObjectSize(projectSize))
            size = projectSize;
    }
    return size;
}
