// CActiveDocumentSource: the application's answer to "which project document is active":
// the main window's active document, or the document the application was told is current
// when the global override is set or there is no main window (start-up, command-file mode,
// tests). The application registers it for the model with SetActiveDocumentSource.
#pragma once

#include "model/ActiveDocument.h"

#include <functional>
#include <utility>

class CActiveDocumentSource : public IActiveDocumentSource
{
public:
    /// Asks the main window for its active document.
    using TFrameDocument = std::function<IModelDocument*()>;

    /// Remembers the current document (null for none).
    void SetCurrentDocument(IModelDocument* document) { m_pCurrentDocument = document; }
    IModelDocument* GetCurrentDocument() const { return m_pCurrentDocument; }

    /// While set, the current document is the active one even with a main window.
    void SetGlobalOverride(bool enable) { m_bGlobalOverride = enable; }
    bool IsGlobalOverride() const { return m_bGlobalOverride; }

    /// The main window's query, installed when the window exists; empty when there is none.
    void SetMainFrame(TFrameDocument frameDocument) { m_frameDocument = std::move(frameDocument); }

    IModelDocument* GetActiveDocument() const override;

private:
    IModelDocument* m_pCurrentDocument = nullptr;
    bool m_bGlobalOverride = false;
    TFrameDocument m_frameDocument;
};
