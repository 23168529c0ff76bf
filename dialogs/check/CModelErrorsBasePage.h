// CModelErrorsBasePage: the base of the Model Check window's pages. Each page shows the
// findings of one category, copied out of the document's error list at every refill (the
// list owns the findings; a page keeps no pointer into it), and may edit a threshold of the
// check. The window drives its pages through the operations below.
#pragma once

#include "dialogs/properties/CDlgPanelBase.h"

#include "platform/CString.h"

class CModelErrorSettings;
class CModelErrorsDlg;
class CSorvikDoc;

class CModelErrorsBasePage : public CDlgPanelBase
{
public:
    CModelErrorsBasePage(UINT templateId, CSorvikDoc& document, CModelErrorsDlg* dialog);
    ~CModelErrorsBasePage() override;

    /// The category bit whose findings the page lists.
    virtual int GetCategoryBit() const = 0;
    /// Rebuilds the page's lists from the current findings.
    virtual void Refill() {}
    /// Saves the page's fields and stores a changed threshold into the settings (marking the
    /// document modified); FALSE, with the user told why, when a field does not convert or
    /// fails its check: the page must stay shown.
    virtual BOOL StoreSettings() { return TRUE; }

    /// Creates the page over the window's placeholder.
    [[nodiscard]] BOOL CreatePage(CWnd* host, int placeholderId);

    /// A page with unit labels saves its fields, lets the application hear of the change,
    /// then shows the new unit in its labels, fields and lists.
    void OnUnitsChanging() override;
    void OnUnitsChanged() override;

protected:
    CModelErrorSettings& Settings() const { return m_settings; }
    /// The units table the page shows its values in.
    CUnitsTable* Units() const { return m_pUnitsTable; }
    /// Whether the page has unit labels of its own (the unit change refills it).
    virtual bool HasUnitLabels() const { return false; }
    /// Switches the window's redrawing off while its rows change.
    static void BeginListReset(CWnd& list);
    /// Redrawing on again, and the page repainted once.
    void EndListReset(CWnd& list);

    CSorvikDoc& m_document;
    CModelErrorSettings& m_settings;
    /// The window the page belongs to; null for a page made alone.
    CModelErrorsDlg* m_pDialog;
    /// Column captions shared by the pages.
    CString m_strGridZone;
    CString m_strAxis;
    CString m_strMinLine;
    CString m_strMaxLine;
    CString m_strDistance;
    CString m_strPackage;
    CString m_strObjectName;
    CString m_strValue;
    CString m_strGridLine;
};

/// The axis letter "X", "Y" or "Z"; "?" for another number.
const char* AxisLetter(int axis);
/// The value as "%.10g" in the display unit of lengths.
CString FormatLength(const CUnitsTable* units, double metres);
