// CEditToolDlgBase: what the document's modeless tool windows (Distance Toolkit, Set Reference
// Point, Measure) share: the document's listener registration for the window's whole life, the
// units table and unit-label listening, the screen position each kind remembers for the
// program run, and the end of the window, through the document when it was made modeless.
#pragma once

#include "foundation/IUpdateListener.h"
#include "foundation/TPoint3D.h"
#include "foundation/dialogs/IUnitLabelListener.h"

#include "platform/CString.h"
#include "platform/window/CDialog.h"

class CSorvikDoc;
class CUnitsTable;

class CEditToolDlgBase : public CDialog, public IUpdateListener, public IUnitLabelListener
{
public:
    /// Registers with the document's listeners; `remembered` is the kind's process-wide place
    /// (empty at first).
    CEditToolDlgBase(UINT nIDTemplate, CSorvikDoc& document, CWnd* parent, CRect& remembered);
    ~CEditToolDlgBase() override;

    /// Creates the window modeless; it deletes itself when destroyed. False when it could not
    /// be made: the object is then the caller's.
    [[nodiscard]] BOOL CreateModeless();
    bool IsModeless() const { return m_bModeless; }
    CSorvikDoc& GetDocument() const { return m_document; }
    CUnitsTable* GetUnitsTable() const { return m_pUnits; }

    /// `format` with its first "%s" replaced by `text`.
    static CString FillFormat(const CString& format, const CString& text);
    /// A coordinate as the tool windows show it: at most 1e-7 in magnitude is 0.
    static double Shown(double value);
    /// Writes an internal length into an edit in the display unit with `digits` significant
    /// digits (0: the global precision).
    void SetLength(int id, double value, int digits = 0);
    /// Reads an edit as a length in the display unit, expressions allowed; false when it does
    /// not read.
    bool GetLength(int id, double& value) const;

protected:
    /// Moves the window to the remembered place when there is one.
    void RestorePosition();
    void RememberPosition();
    /// Ends the window with `result`: a modeless one is destroyed through the document.
    void Finish(int result);
    /// The document's close operation of this kind of window.
    virtual void CloseThroughDocument() = 0;
    void PostNcDestroy() override;

private:
    CSorvikDoc& m_document;
    CUnitsTable* m_pUnits;
    CRect& m_remembered;
    bool m_bModeless = false;
    bool m_bCreating = false;
};
