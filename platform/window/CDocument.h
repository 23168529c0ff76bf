// CDocument: the least of the framework's document that a single-document program needs: a
// title, a path, a modified flag and the file life cycle (new, open, save, close) over our
// archive. Opening reads through a loading archive whose m_pDocument is the document; saving
// writes a temporary file beside the target and renames it over the target only when the
// whole write succeeded, so that a failed save never loses the file that was there. A file
// that cannot be read never costs the project that is open: it is read whole into a scratch
// document first. Before a project is replaced or closed, SaveModified asks what becomes of
// unsaved changes.
#pragma once

#include "platform/CString.h"
#include "platform/window/CCmdTarget.h"

#include <exception>
#include <memory>

class CArchive;
class CFile;

class CDocument : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocument)

public:
    /// The events the framework reports after its own handling (OnDocumentEvent).
    enum DocumentEvent
    {
        onAfterNewDocument = 0,
        onAfterOpenDocument = 1,
        onAfterSaveDocument = 2,
        onAfterCloseDocument = 3,
    };

    CDocument() = default;
    ~CDocument() override = default;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const char* title) { m_strTitle = title ? title : ""; }
    /// The full path of the document's file; empty for a document never saved or opened.
    const CString& GetPathName() const { return m_strPathName; }
    /// Takes the path and, as the title, its file name.
    virtual void SetPathName(const char* path, BOOL addToRecentFiles = TRUE);
    /// Offers the document's path to the application's recent files.
    void AddPathToRecentFiles() const;

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    /// Empties the document; the framework calls it before new contents come in.
    virtual void DeleteContents() {}
    /// The data of the document on an archive, both ways.
    void Serialize(CArchive& ar) override;

    /// Empties the document and clears the modified flag and the path.
    virtual BOOL OnNewDocument();
    /// Reads the file into the emptied document; FALSE (reported, contents emptied) on any
    /// error. The file is opened for reading with deny-write sharing.
    virtual BOOL OnOpenDocument(const char* path);
    /// Writes the document to the path through a temporary file beside it; FALSE (reported,
    /// the file at the path untouched) on any error.
    virtual BOOL OnSaveDocument(const char* path);
    /// Empties the document.
    virtual void OnCloseDocument();
    /// The framework's hook after new, open, save and close.
    virtual void OnDocumentEvent(DocumentEvent event) { (void)event; }
    /// Whether the document may be closed: a modified document asks "Save changes to %s?"
    /// (Yes, No, Cancel). Yes saves (DoFileSave) and allows only when the save succeeded; No
    /// allows and keeps the changes in memory until the document is replaced; Cancel, and any
    /// answer but Yes or No, refuses.
    virtual BOOL SaveModified();
    /// The Save command's work: writes the document to its file, or to a path the user picks
    /// when the document names no file yet. TRUE when it was saved.
    virtual BOOL DoFileSave();
    /// Shows a load or save error: the exception's text with the path.
    virtual void ReportSaveLoadException(const char* path, const std::exception* error,
                                         BOOL saving);

    // What the document template does for a single-document program.
    /// OnNewDocument, then the after-new event.
    BOOL NewDocument();
    /// OnOpenDocument, then the path and the after-open event.
    BOOL OpenDocumentFile(const char* path);
    /// OnSaveDocument, then the path and the after-save event.
    BOOL DoSave(const char* path);
    /// The after-close event, then OnCloseDocument.
    void CloseDocument();

protected:
    /// The file a save writes into (the temporary file beside the target); tests put a file
    /// here that fails as a full disk would. Null when it cannot be created.
    virtual std::unique_ptr<CFile> OpenSaveFile(const char* temporaryPath);
    /// Asks the user for the path to save to; FALSE when the user cancelled.
    virtual BOOL PromptSavePath(CString& path);

    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;

private:
    /// Reads the open file into a scratch document of this document's class; FALSE (the error
    /// reported) when it does not read whole. TRUE when the class cannot be made: then the
    /// real read is the only one.
    bool ReadsWhole(CFile& file, const char* path);
};
