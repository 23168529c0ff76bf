// CUnitLabel: the static text beside a field of a physical value. It shows a prefix, the
// selected unit of one quantity (underlined and blue, like a link) and a suffix; a click on the
// unit name opens a menu of the quantity's units, and choosing one changes the unit for the
// whole program. Every owner of labels is registered as a listener and told before and after
// such a change.
#pragma once

#include "foundation/dialogs/IUnitLabelListener.h"
#include "platform/CString.h"
#include "platform/paint/CFont.h"
#include "platform/window/CWnd.h"

class CUnitsTable;

class CUnitLabel : public CWnd
{
    DECLARE_DYNAMIC(CUnitLabel)

public:
    /// An unbound label: no table, no listener, empty texts.
    CUnitLabel();
    /// Gives back the listener's registration.
    ~CUnitLabel() override;

    /// Binds the label to the static control `nID` of `pParent` (subclassing it unless
    /// `attached` says this object has it already), shows quantity `quantity` of `table` and
    /// registers `listener` (may be null) for unit changes. The control gets SS_NOTIFY, and
    /// its text becomes the format (SetFormat). False when the parent has no such control or
    /// it cannot be subclassed. The unit is shown after UpdateUnit or SetQuantity.
    bool Bind(CWnd* pParent, int nID, int quantity, CUnitsTable* table,
              IUnitLabelListener* listener, bool attached = false);
    /// Splits the format at its first "%s" into prefix and suffix (without one, all of it is
    /// the prefix), measures both and repaints.
    void SetFormat(const CString& format);
    /// Shows the selected unit of another quantity.
    void SetQuantity(int quantity);
    /// Takes the name of the quantity's selected unit, measures it and repaints. Owners call
    /// it for their labels after a units change.
    void UpdateUnit();

    int GetQuantity() const { return m_quantity; }
    const CString& GetPrefix() const { return m_prefix; }
    const CString& GetSuffix() const { return m_suffix; }
    const CString& GetUnitName() const { return m_unitName; }
    /// The client-area box the unit name is drawn in (and answers clicks in).
    CRect GetUnitRect() const;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnPaint();
    void OnEnable(BOOL bEnable);

    DECLARE_MESSAGE_MAP()

private:
    /// Where the text begins in the client area: left, right or centred by the style.
    int GetTextStart(const CRect& client) const;
    int GetTotalWidth() const { return m_prefixWidth + m_unitWidth + m_suffixWidth; }
    /// Width of one line of text ("&" marks taken out) in a font, and its height.
    CSize Measure(const CString& text, CFont* font);
    COLORREF GetBackgroundColor() const;
    void ReleaseListener();

    CUnitsTable* m_pTable = nullptr;
    int m_quantity = 0;
    IUnitLabelListener* m_pListener = nullptr;
    CFont m_underlinedFont;
    CString m_prefix;
    CString m_suffix;
    CString m_unitName;
    int m_textHeight = 0;
    int m_prefixWidth = 0;
    int m_suffixWidth = 0;
    int m_unitWidth = 0;
};

/// Calls OnUnitsChanging of every registered listener, once each.
void NotifyUnitsChanging();
/// Calls OnUnitsChanged of every registered listener, once each.
void NotifyUnitsChanged();
/// How many bound labels name the listener; 0 when it is not registered.
int GetUnitLabelListenerCount(const IUnitLabelListener* listener);
