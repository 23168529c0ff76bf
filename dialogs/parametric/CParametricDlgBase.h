// CParametricDlgBase: the edit flow of the parametric objects' dialogs. The dialog takes a
// working copy of the object's layout and puts it into the object at once; Apply writes the
// dialog's values into it and regenerates the object; Cancel puts the saved layout back and
// regenerates only when something was applied. Refused checks leave whatever the controls
// wrote into the working copy, which Cancel drops with the copy.
#pragma once

#include "dialogs/properties/CPropDlgBase.h"

#include "dialogs/parametric/CGroupUnitCaptions.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/UpdateHints.h"

#include "platform/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CObjLayout;
class CParametricObj;
class CUnitLabel;
class IModelDocument;

class CParametricDlgBase : public CPropDlgBase
{
    DECLARE_DYNAMIC(CParametricDlgBase)

public:
    static constexpr int kQuantityLength = 9;
    static constexpr UINT IDC_NAME = 10415;
    /// What the views hear after a revert of applied changes.
    static constexpr std::uint64_t kHintApplied =
        kHintTreeChanged | kHintGeometryChanged | kHintAppearance;
    /// "Please enter a number greater than 0".
    static constexpr unsigned int kGreaterThanZeroId = 476;

    /// A null document stands for the active one.
    CParametricDlgBase(UINT templateId, CParametricObj* object, IModelDocument* document,
                       CWnd* parent);
    ~CParametricDlgBase() override;

    CParametricObj* GetObject() const { return m_pObject; }
    CObjLayout* GetWorkingLayout() const { return m_pLayout.Get(); }
    CObjLayout* GetSavedLayout() const { return m_pSavedLayout.Get(); }
    /// Whether the working copy has been put into the model (Apply, or a set edited through
    /// its own dialog) and not withdrawn yet.
    bool IsLayoutApplied() const { return m_bApplied != 0; }
    const CString& GetWorkingName() const { return m_strName; }

    /// The kind's values into the working copy, then the object regenerated and re-marked.
    void ApplyData() override;
    /// The saved layout and name back; a regeneration only after something was applied.
    void RevertData() override;
    void UpdateUnitLabels() override;

protected:
    /// Saved layout and name kept, the working copy made and put into the object.
    void TakeWorkingCopy();
    /// The kind's values into the working copy before a regeneration.
    virtual void WriteWorkingCopy() {}
    /// Name, regeneration, the current-object mark; the working copy counts as applied.
    void ApplyToObject();
    void BindLabel(int id, int quantity);
    /// Shows string `messageId` with the error icon and focuses the control; FALSE.
    BOOL Refuse(int controlId, unsigned int messageId);
    /// `value` > 0, else string 476 on the control.
    BOOL RequirePositive(double value, int controlId);
    void SetLayoutApplied() { m_bApplied = 1; }
    /// Another layout becomes the working copy and the object's layout; no rebuild.
    void ReplaceWorkingLayout(CObjLayout* layout);

    CString m_strName;

private:
    CParametricObj* const m_pObject;
    ObjRefHolder<CObjLayout> m_pLayout;
    int m_bApplied = 0;
    ObjRefHolder<CObjLayout> m_pSavedLayout;
    CString m_strSavedName;
    std::vector<std::unique_ptr<CUnitLabel>> m_labels;
    CGroupUnitCaptions m_groups;
};
