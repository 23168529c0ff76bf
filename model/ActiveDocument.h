// The active project document as model code sees it. The application registers the source
// that knows which document is active; without one there is no active document, as in the
// tests and in programs that have model objects but no documents.
#pragma once

#include "platform/TRegistry.h"

class IModelDocument;

/// Knows the active document (implemented by the application).
class IActiveDocumentSource
{
public:
    /// The active document; null when there is none.
    virtual IModelDocument* GetActiveDocument() const = 0;

protected:
    IActiveDocumentSource() = default;
    IActiveDocumentSource(const IActiveDocumentSource&) = default;
    IActiveDocumentSource& operator=(const IActiveDocumentSource&) = default;
    ~IActiveDocumentSource() = default;
};

/// Headless: a source that knows no document.
template <> IActiveDocumentSource& TRegistry<IActiveDocumentSource>::Headless();

/// The active project document; null when there is none or no source is registered.
IModelDocument* GetActiveSorvikDoc();

/// The smallest allowed object dimension: the active project's minimum object size, 1e-6
/// without a document or project settings.
double GetMinObjectSize();
