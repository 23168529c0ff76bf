// The active project document as model code sees it. The application registers the source
// that knows which document is active; without one there is no active document, as in the
// tests and in programs that have model objects but no documents.
#pragma once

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

/// Registers the source (non-owning); null removes it. Returns the source registered before.
IActiveDocumentSource* SetActiveDocumentSource(IActiveDocumentSource* source);

/// The active project document; null when there is none or no source is registered.
IModelDocument* GetActiveSorvikDoc();

/// The smallest allowed object dimension: the active project's minimum object size, 1e-6
/// without a document or project settings.
double GetMinObjectSize();

/// Registers a source for the lifetime of this object and then puts back the one before.
class CActiveDocumentSourceRegistration
{
public:
    explicit CActiveDocumentSourceRegistration(IActiveDocumentSource& source)
        : m_previous(SetActiveDocumentSource(&source))
    {
    }
    ~CActiveDocumentSourceRegistration() { SetActiveDocumentSource(m_previous); }
    CActiveDocumentSourceRegistration(const CActiveDocumentSourceRegistration&) = delete;
    CActiveDocumentSourceRegistration& operator=(const CActiveDocumentSourceRegistration&) = delete;

private:
    IActiveDocumentSource* m_previous;
};
