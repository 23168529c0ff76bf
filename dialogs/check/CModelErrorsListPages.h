// The Model Check pages that list findings without a threshold: the placeholder of the
// parent categories, Component Conflicts, Properties Conflicts and Miscellaneous.
#pragma once

#include "dialogs/check/CModelErrorsBasePage.h"

#include "ui/CMultiLineListBox.h"

#include "platform/window/CListBox.h"
#include "platform/window/CListCtrl.h"

#include <vector>

/// The page of a parent category: it asks for a subcategory.
class CModelErrorsDummyPage : public CModelErrorsBasePage
{
public:
    CModelErrorsDummyPage(CSorvikDoc& document, CModelErrorsDlg* dialog);
    int GetCategoryBit() const override { return -1; }
    void Refill() override;
};

/// Overlapping or touching components: one row per conflict, the two objects' paths below.
class CModelErrorsCCPage : public CModelErrorsBasePage
{
public:
    CModelErrorsCCPage(CSorvikDoc& document, CModelErrorsDlg* dialog);
    int GetCategoryBit() const override;
    void Refill() override;

protected:
    BOOL OnInitDialog() override;
    void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnFirstObjectDblClk();
    void OnSecondObjectDblClk();

    DECLARE_MESSAGE_MAP()

private:
    void OnObjectDblClk(CListBox& list);

    CListCtrl m_list;
    CListBox m_first;
    CListBox m_second;
};

/// Properties that stop a run: one line per finding, each leading to its object or to the
/// settings it names.
class CModelErrorsPCBPage : public CModelErrorsBasePage
{
public:
    CModelErrorsPCBPage(CSorvikDoc& document, CModelErrorsDlg* dialog);
    int GetCategoryBit() const override;
    void Refill() override;
    /// The line of a finding's code, "%s" filled with its name.
    CString LineOf(int code, const CString& name, const CString& ownText) const;
    const std::vector<CString>& GetTargets() const { return m_targets; }

protected:
    BOOL OnInitDialog() override;
    void OnListDblClk();

    DECLARE_MESSAGE_MAP()

private:
    CListBox m_list;
    std::vector<CString> m_targets;
};

/// Other doubtful settings: one coloured multi-line item per finding.
class CModelErrorsMiscPage : public CModelErrorsBasePage
{
public:
    CModelErrorsMiscPage(CSorvikDoc& document, CModelErrorsDlg* dialog);
    int GetCategoryBit() const override;
    void Refill() override;
    const std::vector<CString>& GetTargets() const { return m_targets; }

protected:
    BOOL OnInitDialog() override;
    void OnListDblClk();

    DECLARE_MESSAGE_MAP()

private:
    CMultiLineListBox m_list;
    std::vector<CString> m_targets;
};

/// A settings marker's command posted to the main window; false for any other target.
bool PostSettingsMarker(const CString& target);
/// Posts a command to the application's main window (nothing without one).
void PostToMainWindow(UINT command);
