// The active document through the registered source, and the source that knows none.
#include "model/ActiveDocument.h"

#include "model/IModelDocument.h"

namespace
{
class CNoDocumentSource : public IActiveDocumentSource
{
public:
    IModelDocument* GetActiveDocument() const override { return nullptr; }
};
} // namespace

template <> IActiveDocumentSource& TRegistry<IActiveDocumentSource>::Headless()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for whoever holds it.
    static CNoDocumentSource source;
    return source;
}

IModelDocument* GetActiveSorvikDoc()
{
    return TRegistry<IActiveDocumentSource>::Get().GetActiveDocument();
}

double GetMinObjectSize()
{
    double size = 1e-6;
    if (const IModelDocument* document = GetActiveSorvikDoc())
    {
        // The project's value goes into its own variable, so a document that reports no size
        // leaves the default of 1e-6 untouched.
        double projectSize = 0.0;
        if (document->GetMinObjectSize(projectSize))
            size = projectSize;
    }
    return size;
}
