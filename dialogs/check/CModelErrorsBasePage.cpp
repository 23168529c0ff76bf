// The shared chores of the Model Check pages: their captions, unit changes and list refills.
#include "dialogs/check/CModelErrorsBasePage.h"

#include "dialogs/check/ModelCheckIds.h"

#include "check/CModelErrorSettings.h"
#include "document/CSorvikDoc.h"

#include "ui/IDialogServices.h"

#include "foundation/CUnitsTable.h"

#include "platform/CStringTable.h"
#include "platform/window/CWnd.h"

#include <cstdio>

// Gives the Model Check pages their shared captions, window creation, unit handling and number
// formatting. The document must already hold a CModelErrorSettings, since the constructor binds a
// reference to it for the page's lifetime. On a unit change, OnUnitsChanging reads the fields
// first and OnUnitsChanged then rewrites labels, fields and lists; a page without unit labels
// leaves both steps to CDlgPanelBase. BeginListReset and EndListReset belong in pairs around a
// refill.
CModelErrorsBasePage::CModelErrorsBasePage(UINT templateId, CSorvikDoc& document,
                                           CModelErrorsDlg* dialog)
    // The pages sit on the window's own background.
    : CDlgPanelBase(false),
      m_document(document),
      m_settings(*dynamic_cast<CModelErrorSettings*>(document.GetModelErrors())),
      m_pDialog(dialog),
      m_strGridZone(LoadResStringOr(mc::IDS_GRID_ZONE, "Grid Zone")),
      m_strAxis(LoadResStringOr(mc::IDS_AXIS, "Axis")),
      m_strMinLine(LoadResStringOr(mc::IDS_MIN_LINE, "Min Line")),
      m_strMaxLine(LoadResStringOr(mc::IDS_MAX_LINE, "Max Line")),
      m_strDistance(LoadResStringOr(mc::IDS_DISTANCE, "Distance")),
      m_strPackage(LoadResStringOr(mc::IDS_PACKAGE, "Package")),
      m_strObjectName(LoadResStringOr(mc::IDS_OBJECT_NAME, "Object Name")),
      m_strValue(LoadResStringOr(mc::IDS_VALUE, "Value")),
      m_strGridLine(LoadResStringOr(mc::IDS_GRID_LINE, "Grid Line"))
{
    m_nIDTemplate = templateId;
}

CModelErrorsBasePage::~CModelErrorsBasePage()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CModelErrorsBasePage::CreatePage(CWnd* host, int placeholderId)
{
    return CreateOverControl(m_nIDTemplate, placeholderId, host);
}

// The fields have to be read while their text still matches the old unit: read after the change, a
// 5 typed as millimetres would count as 5 of the new unit.
void CModelErrorsBasePage::OnUnitsChanging()
{
    if (!HasUnitLabels())
    {
        CDlgPanelBase::OnUnitsChanging();
        return;
    }
    (void)UpdateData(TRUE);
}

void CModelErrorsBasePage::OnUnitsChanged()
{
    if (!HasUnitLabels())
    {
        CDlgPanelBase::OnUnitsChanged();
        return;
    }
    TRegistry<IDialogServices>::Get().OnUnitsChanged();
    UpdateUnitLabels();
    (void)UpdateData(FALSE);
    Refill();
}

void CModelErrorsBasePage::BeginListReset(CWnd& list)
{
    list.SetRedraw(FALSE);
}

void CModelErrorsBasePage::EndListReset(CWnd& list)
{
    list.SetRedraw(TRUE);
    Invalidate(TRUE);
    UpdateWindow();
}

const char* AxisLetter(int axis)
{
    static const char* const kLetters[] = {"X", "Y", "Z"};
    return axis >= 0 && axis < 3 ? kLetters[axis] : "?";
}

// With millimetres selected, 0.0125 metres gives "12.5"; a null table leaves the value in metres.
CString FormatLength(const CUnitsTable* units, double metres)
{
    const double shown = units ? units->ToDisplay(mc::kLengthQuantity, metres, false) : metres;
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", shown);
    return CString(text);
}
