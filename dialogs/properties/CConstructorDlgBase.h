// CConstructorDlgBase: the common frame of the shape constructor dialogs. Each edits a new
// group that the document's constructor command placed; Apply rebuilds the whole group from
// the dialog's few dimensions, OK keeps it and Cancel has the document take it out again. The
// frame holds the group, the name field, the property set the parts are cloned from, the unit
// labels and the Apply button that a change enables.
#pragma once

#include "dialogs/properties/CPropDlgBase.h"

#include "foundation/ObjRefHolder.h"

#include "platform/CString.h"

#include <memory>
#include <vector>

class CGroupObj;
class CModelProps;
class CSorvikDoc;
class CUnitLabel;

class CConstructorDlgBase : public CPropDlgBase
{
    DECLARE_DYNAMIC(CConstructorDlgBase)

public:
    // The shape and size controls the round constructors share.
    static constexpr int IDC_CIRCULAR = 10360;
    static constexpr int IDC_ELLIPTIC = 10372;
    static constexpr int IDC_X = 10368;
    static constexpr int IDC_Y = 10369;
    static constexpr int IDC_ROUND_NAME = 10415;
    static constexpr int IDC_ROUND_SEGMENTS = 10462;
    static constexpr int IDC_ROUND_HEIGHT = 10370;
    static constexpr int IDC_ROUND_QUADRANT0 = 10382;

    /// Quantities of the units table the dialogs show.
    static constexpr int kQuantityAngle = 1;
    static constexpr int kQuantityLength = 9;

    /// A null document stands for the active one.
    /// The Properties... buttons (the inclined block has its own id).
    static constexpr int kPropertiesButton = 10452;
    static constexpr int kInclinedPropertiesButton = 10236;

    /// `propsCode`: the kind of the set the Properties... button and the parts start from.
    CConstructorDlgBase(UINT templateId, CGroupObj* group, CSorvikDoc* document, CWnd* parent,
                        int propsCode);
    ~CConstructorDlgBase() override;

    CGroupObj* GetGroup() const { return m_pGroup; }
    CSorvikDoc* GetSorvikDoc() const { return m_pDoc; }
    /// The set the parts are cloned from; null until first needed.
    CModelProps* GetPartProps() const { return m_props.Get(); }

    BOOL OnInitDialog() override;
    void UpdateUnitLabels() override;
    /// Names the group and rebuilds it.
    void ApplyData() final;
    /// Ends the document's constructor edit instead of an object edit.
    void EndObjectEdit(BOOL commit) override;

protected:
    /// The unit labels to bind: (control, quantity) pairs, called once at initialisation.
    virtual void BindUnitLabels() = 0;
    /// Enable rules read from the loaded controls after the base initialisation.
    virtual void ApplyEnableRules() {}
    /// Rebuilds the group from the saved fields and remembers them for the next dialog.
    virtual void Build(CGroupObj& group) = 0;

    void BindLabel(int id, int quantity);
    /// The set the parts are cloned from, made on first need.
    CModelProps* EnsurePartProps();
    /// Shows string `messageId` with the error icon and focuses the control; FALSE.
    BOOL Refuse(int controlId, unsigned int messageId);
    /// `value` > 0, else string 476 on the control.
    BOOL RequirePositive(double value, int controlId);
    void EnableApply(bool enable);

    void OnChanged();
    void OnChangedId(UINT /*id*/) { OnChanged(); }
    /// A dimension changed; the sector also recomputes its interior diameter limit.
    virtual void OnDimensionChanged() { OnChanged(); }
    /// The fields the round constructors share: name, shape, segments, x, y and height.
    void ExchangeRoundFields(CDataExchange* pDX, int& shape, int& segmentIndex, double& x,
                             double& y, double& height);
    /// The four quadrant buttons, checked meaning included.
    static void ExchangeQuadrants(CDataExchange* pDX, int (&quadrants)[4]);
    /// x, y and the height > 0, in that order.
    BOOL ValidateRoundFields(double x, double y, double height);
    /// Circular: the y edit is disabled and shows the x edit's text.
    void ApplyCircularRule();
    void OnShape();
    void OnXChanged();
    void OnProperties();
    void OnApplyButton();
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

    CString m_strName;

private:
    CGroupObj* const m_pGroup;
    CSorvikDoc* const m_pDoc;
    const int m_nPropsCode;
    /// Set by a build: Apply went through.
    bool m_bBuilt = false;
    ObjRefHolder<CModelProps> m_props;
    std::vector<std::unique_ptr<CUnitLabel>> m_labels;
};
