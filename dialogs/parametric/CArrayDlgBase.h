// CArrayDlgBase: what the components and objects array dialogs share: the name, the counts,
// the pitches and the outer dimensions, where pitch and outer dimension are two views of one
// quantity and follow each other while typed, and the checks of counts, pitches and outer
// dimensions. The controls exchange their values with the working copy directly.
#pragma once

#include "dialogs/parametric/CParametricDlgBase.h"

#include "foundation/TPoint3D.h"

#include "platform/window/CSpinButtonCtrl.h"

class CArrayDlgBase : public CParametricDlgBase
{
    DECLARE_DYNAMIC(CArrayDlgBase)

public:
    static constexpr int IDC_SIZE_X = 10368;
    static constexpr int IDC_SIZE_Z_LABEL = 10371;
    static constexpr int IDC_COUNT_X = 10416;
    static constexpr int IDC_COUNT_Y = 10418;
    static constexpr int IDC_COUNT_Z = 10420;
    static constexpr int IDC_OUTER_X = 10354;
    static constexpr int IDC_PITCH_X = 10434;
    static constexpr int kMaxCount = 1000;

    CArrayDlgBase(UINT templateId, CParametricObj* object, IModelDocument* document,
                  CWnd* parent);
    ~CArrayDlgBase() override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL ValidateData() override;

    /// Per axis: outer = |pitch| (n - 1) + element size, with the sign of the pitch.
    virtual void UpdateOuterFromPitch();
    /// Per axis with n > 1: pitch = (|outer| - element size) / (n - 1), with the sign of the
    /// outer dimension; axes with one element keep their pitch.
    virtual void UpdatePitchFromOuter();

    const TPoint3D& GetOuter() const { return m_outer; }

protected:
    BOOL OnInitDialog() override;
    /// The kind's part of the initialisation, after the working copy was taken.
    virtual void InitKind() {}
    /// After the base initialisation.
    virtual void AfterInit() {}
    /// The element size exchange (components array) or display (objects array).
    virtual void ExchangeElementSize(CDataExchange* pDX) = 0;
    /// The element's extent along the axis as the outer dimension counts it.
    virtual double GetElementSize(int axis) const = 0;
    virtual int& Count(int axis) = 0;
    virtual TPoint3D& Pitch() = 0;
    /// Whether the size and pitch edits hold numbers that the outer dimensions may follow.
    virtual bool AreSizesPlausible() const { return true; }
    /// Whether the outer dimension check applies along the axis.
    virtual bool ChecksOuter(int axis) const = 0;
    /// The kind's element size checks, before counts and pitches.
    virtual BOOL ValidateElementSize() { return TRUE; }

    void OnSizeOrPitchChange();
    void OnOuterChange();

    DECLARE_MESSAGE_MAP()

    CString m_strDzLabel;
    CString m_strThicknessLabel;

private:
    bool EditsHoldNumbers(const int* ids, int count) const;
    void WriteEdits(int firstId, const TPoint3D& values);

    TPoint3D m_outer;
    /// Set while the dialog writes edits itself.
    bool m_bWriting = false;
    bool m_bReady = false;
    CSpinButtonCtrl m_spins[3];
};
