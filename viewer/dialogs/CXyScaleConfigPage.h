// CXyScaleConfigPage: an axis page of the XY-Plot Options dialog: the column the axis shows
// (point number, a coordinate, time or the plotted variable), its logarithmic flag (shown,
// not changed here) and its displayed range, each end either a value in display units or
// "Automatic". The range shown is the one stored for the chosen column, so each column keeps
// its own.
#pragma once

#include "platform/CString.h"
#include "platform/window/CDialog.h"

class CSVarDescriptor;
class CUnitsTable;
class CXyAxisScale;

class CXyScaleConfigPage : public CDialog
{
    DECLARE_DYNAMIC(CXyScaleConfigPage)

public:
    static constexpr UINT kTemplateId = 168;
    static constexpr int kColumn = 1301;
    static constexpr int kMaximum = 1302;
    static constexpr int kMinimum = 1303;
    static constexpr int kLogarithmic = 1308;
    static constexpr int kRangeGroup = 33104;
    /// "Displayed Range Max must be greater than Displayed Range Min."
    static constexpr UINT kRangeMessage = 199;
    static constexpr int kLengthQuantity = 9;

    CXyScaleConfigPage();
    ~CXyScaleConfigPage() override;

    /// Takes the axis's scale: `hasTime` offers the "Time" column, `variable` (null: the plot
    /// has none, and no "Variable" column is offered) the variable's column; the column and
    /// flag come from the scale. `units` converts the range (null: values as they are).
    void Init(bool hasTime, const CSVarDescriptor* variable, const CXyAxisScale* scale,
              const CUnitsTable* units);

    /// The column of list entry `index` as (type, axis); false for an index the list does not
    /// have.
    static bool ColumnOfIndex(int index, bool hasTime, bool hasVariable, int& type, int& axis);
    /// The list entry of a column; -1 when the list does not offer it.
    static int IndexOfColumn(int type, int axis, bool hasTime, bool hasVariable);

    /// The chosen column as (type, axis); false when none is chosen.
    bool GetColumn(int& type, int& axis) const;
    /// The key the chosen column's range is stored under.
    CString GetColumnKey() const;
    /// The list's choice changed (and when the page loads): the range and its caption follow.
    void OnColumnChanged();

    // The page's fields.
    BYTE m_hasTime = 0;
    int m_unitQuantity = -1;
    CString m_captionFormat;
    double m_userMin = 0.0;
    double m_userMax = 0.0;
    BYTE m_minAutomatic = 1;
    BYTE m_maxAutomatic = 1;
    int m_column = 0;
    int m_logarithmic = 0;

protected:
    const CDialogTemplate* GetDialogTemplate() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    /// One end of the range from its list: automatic or a value in SI.
    void ReadLimit(CDataExchange* pDX, int id, BYTE& automatic, double& value) const;
    void ShowLimit(int id, bool automatic, double value) const;

    const CSVarDescriptor* m_variable = nullptr;
    const CXyAxisScale* m_scale = nullptr;
    const CUnitsTable* m_units = nullptr;

    DECLARE_MESSAGE_MAP()
};
