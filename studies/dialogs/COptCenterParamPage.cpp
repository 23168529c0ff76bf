// The optimiser sheet's Parameterization page.
#include "studies/dialogs/COptCenterParamPage.h"

#include "studies/dialogs/COptCenterDlg.h"
#include "studies/dialogs/CStudyDialogs.h"

#include "studies/CCmdParameter.h"
#include "studies/COptCenter.h"
#include "studies/StudyTables.h"

#include "document/CSorvikDoc.h"

#include "model/tree/CNodeObj.h"

#include "platform/CStringTable.h"

namespace
{
// Edits the study's case definitions as grid rows, each pairing a model object with one of its
// properties and the library parameter that drives it. Rows are not cached: a row number is the
// index of a definition in the study, and the overrides read or change that definition directly.
// The cell editors work in order, because the property chosen in column 1 fixes the quantity by
// which column 2 filters parameters. Changes that affect the existing case map set the study's
// definitions-changed flag.
constexpr unsigned int kParamPropertyTitleId = 1138;
constexpr unsigned int kParamParameterTitleId = 1139;
} // namespace

BEGIN_MESSAGE_MAP(COptCenterParamPage, COptCenterRowPage)
    ON_BN_CLICKED(COptCenterParamPage::IDC_PARAMETERS, OnParameters)
    ON_BN_CLICKED(COptCenterParamPage::IDC_ADD_OBJECT, OnAddObject)
    ON_BN_CLICKED(COptCenterParamPage::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(COptCenterParamPage::IDC_REMOVE_ALL, OnRemoveAll)
END_MESSAGE_MAP()

COptCenterParamPage::COptCenterParamPage(CSorvikDoc& document, COptCenter& study,
                                         COptCenterDlg& sheet)
    : COptCenterRowPage(IDD, document, study, sheet,
                        {IDC_GRID, IDC_ADD_OBJECT, IDC_REMOVE, IDC_REMOVE_ALL}),
      m_strNewParameter(LoadResStringOr(kNewParameterId, "New Parameter..."))
{
    // The chooser is held as a callable, so ApplyListChoice can test it for null and run it
    // without knowing which dialog is behind it.
    m_chooser = [this](CWnd* parent, int quantity)
    { return CStudyDialogs::ChooseParameter(m_document, parent, quantity, nullptr); };
}

CCmdParametersLib* COptCenterParamPage::GetLibrary() const
{
    // Gives null both when the document has no library and when it is of another type, so callers
    // test the result.
    return dynamic_cast<CCmdParametersLib*>(m_document.GetParametersLib());
}

int COptCenterParamPage::GetRowCount() const
{
    return m_study.GetCaseDefinitionCount();
}

CNodeObj* COptCenterParamPage::GetRowObject(int row) const
{
    const COptCaseInstance* item = m_study.GetCaseDefinition(row);
    return item ? item->GetObject() : nullptr;
}

bool COptCenterParamPage::IsRowValid(int row, CString& reason) const
{
    const COptCaseInstance* item = m_study.GetCaseDefinition(row);
    return item && item->IsValid(reason);
}

std::vector<CString> COptCenterParamPage::GetRowTexts(int row) const
{
    const COptCaseInstance& item = *m_study.GetCaseDefinition(row);
    const int property = item.GetProperty();
    // A property of -1, meaning none chosen yet, or one past the type table gives an empty cell
    // instead of indexing outside the table.
    const CString propertyText =
        property >= 0 && property < GetParamTypeCount() ? GetParamTypeName(property) : CString();
    const CCmdParameter* parameter = item.GetParameter();
    return {propertyText, parameter ? parameter->name : m_sheet.GetUndefinedText()};
}

void COptCenterParamPage::AppendEmptyRow()
{
    (void)m_study.InsertCaseDefinition(-1, nullptr);
}

void COptCenterParamPage::AppendObjectRow(CNodeObj* object)
{
    m_study.InsertCaseDefinition(-1, nullptr)->SetObject(object);
}

void COptCenterParamPage::InsertRowCopy(int row, CNodeObj* object)
{
    // The copy goes directly below its source, so copying row 2 makes row 3 and moves later rows
    // down. It starts from the source definition and then takes the given object.
    COptCaseInstance* copy =
        m_study.InsertCaseDefinition(row + 1, m_study.GetCaseDefinition(row));
    copy->SetObject(object);
}

void COptCenterParamPage::DeleteRow(int row)
{
    // The flag is raised only when a definition was really removed.
    if (m_study.RemoveCaseDefinition(row))
        m_study.SetDefinitionsChanged(true);
}

void COptCenterParamPage::DeleteAllRows()
{
    m_study.ClearCaseDefinitions();
    m_study.SetDefinitionsChanged(true);
}

bool COptCenterParamPage::IsRowInMap(int row) const
{
    const COptCaseInstance* item = m_study.GetCaseDefinition(row);
    // The test uses the object and property only; the parameter plays no part in it.
    return item && m_study.IsPropertyInMap(item->GetObject(), item->GetProperty());
}

void COptCenterParamPage::SetRowObject(int row, CNodeObj* object)
{
    COptCaseInstance& item = *m_study.GetCaseDefinition(row);
    item.SetObject(object);
    // A property the new object does not support is reset to -1, which also closes the parameter
    // column until another is chosen. With a null object the property is kept.
    if (object && item.GetProperty() >= 0 && !object->IsParamSupported(item.GetProperty()))
        item.SetProperty(-1);
}

bool COptCenterParamPage::OpenColumnEditor(int col, int row, const CRect& cell)
{
    const COptCaseInstance& item = *m_study.GetCaseDefinition(row);
    if (col == 1)
    {
        CInPlaceComboBox* list = OpenList(cell);
        if (!list)
            return false;
        const CNodeObj* object = item.GetObject();
        for (int kind = 0; kind < GetParamTypeCount(); ++kind)
        {
            // Without an object all kinds are offered; with one, only those it supports.
            if (object && !object->IsParamSupported(kind))
                continue;
            const int at = list->AddString(GetParamTypeName(kind));
            // Skipped kinds make list positions differ from kind numbers, so the kind travels as
            // item data. If an object supports only kinds 0 and 3, the second entry added carries
            // 3.
            list->SetItemData(at, static_cast<DWORD_PTR>(kind));
            if (kind == item.GetProperty())
                list->SetCurSel(at);
        }
        return true;
    }
    // Parameters are filtered by the property's quantity, so a row without a property has nothing
    // to offer here.
    if (col != 2 || item.GetProperty() < 0)
        return false;
    CInPlaceComboBox* list = OpenList(cell);
    if (!list)
        return false;
    (void)list->AddString(m_strNewParameter);
    const int quantity = GetParamTypeQuantity(item.GetProperty());
    if (const CCmdParametersLib* library = GetLibrary())
    {
        for (int i = 0; i < library->GetCount(); ++i)
        {
            CCmdParameter* parameter = library->GetAt(i);
            // Only parameters of the property's own quantity are listed, which keeps a row from
            // being given one of another kind.
            if (parameter->GetType() != quantity)
                continue;
            const int at = list->AddString(parameter->name);
            if (parameter == item.GetParameter())
                list->SetCurSel(at);
        }
    }
    return true;
}

bool COptCenterParamPage::ApplyListChoice(int col, int row, CInPlaceComboBox& list, int item)
{
    COptCaseInstance& definition = *m_study.GetCaseDefinition(row);
    if (col == 1)
    {
        const int kind = static_cast<int>(list.GetItemData(item));
        // The map must be asked before SetProperty, while the definition still holds the old
        // property. Choosing the same kind again leaves the flag alone.
        if (kind != definition.GetProperty() &&
            m_study.IsPropertyInMap(definition.GetObject(), definition.GetProperty()))
            m_study.SetDefinitionsChanged(true);
        definition.SetProperty(kind);
        return true;
    }
    CString name;
    // Item 0 is the "new parameter" entry that OpenColumnEditor adds ahead of the library's names,
    // so that order must be kept.
    if (item == 0)
    {
        const int quantity = GetParamTypeQuantity(definition.GetProperty());
        m_bChoosing = true;
        CCmdParameter* chosen = m_chooser ? m_chooser(this, quantity) : nullptr;
        // Lowered before the result is tested, so a cancelled choice cannot leave the flag set.
        m_bChoosing = false;
        // With no chooser or no choice made, the row keeps its present parameter.
        if (!chosen)
            return false;
        name = chosen->name;
    }
    else
        list.GetLBText(item, name);
    // A name no longer in the library leaves the row without parameter.
    const CCmdParametersLib* library = GetLibrary();
    definition.SetParameter(library ? library->FindByName(name) : nullptr);
    return true;
}

std::vector<CString> COptCenterParamPage::GetColumnTitles() const
{
    return {LoadResStringOr(kObjectTitleId, "Sorvik Object"),
            LoadResStringOr(kParamPropertyTitleId, "Property"),
            LoadResStringOr(kParamParameterTitleId, "Parameter")};
}

std::vector<int> COptCenterParamPage::GetColumnWidths(int usable) const
{
    // The object column takes what the division leaves over: a usable width of 100 gives 34, 33
    // and 33, so the columns fill the grid exactly.
    const int third = usable / 3;
    return {usable - 2 * third, third, third};
}

void COptCenterParamPage::OnParameters()
{
    m_bChoosing = true;
    (void)TRegistry<IStudyDialogs>::Get().RunParametersLibrary(m_document, this);
    m_bChoosing = false;
    // The library may have been edited in the dialog, so the grid is filled again to show current
    // parameter names.
    FillGrid();
}
