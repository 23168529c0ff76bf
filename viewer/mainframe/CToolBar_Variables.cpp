// CToolBar_Variables: filling, selecting, offering and choosing in the variables toolbar.
#include "viewer/mainframe/CToolBar_Variables.h"

#include "viewer/mainframe/IVariableBarSource.h"

#include "viewer/reader/CPlotFileData.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CScalarFieldContainer.h"

#include "platform/CStringTable.h"

namespace
{

// Fills five drop-down lists with the result's variables, keeps their selections in step with the
// document and sends the user's choices to the source. The rows give the combos their ids, and the
// rest of the code finds a combo by id. Refill rebuilds the entries and then runs UpdateSelection,
// which counts on entry 0 being the null "None" or solid-colour entry in four lists; the surface
// list has no such entry. Entries hold plain pointers to the result's variables, so a new result
// needs a Refill before the lists are used again.
constexpr TVariableComboRow kRows[] = {
    {CToolBar_Variables::kSectionScalar, "Sect.Scalar: ", 0, 130, 400,
     "Select new scalar variable for the curent section\nScalar Variable"},
    {CToolBar_Variables::kSectionVector, "Sect.Vector: ", 3, 130, 400,
     "Select new vector variable for the curent section\nVector Variable"},
    {CToolBar_Variables::kSurface, "Surface Var: ", 6, 130, 400,
     "Select new scalar variable for surface\nScalar Variable"},
    {CToolBar_Variables::kStreamlines, "Streamlines: ", 9, 130, 400,
     "Select new scalar variable for streamline\nScalar Variable  "},
    {CToolBar_Variables::kVectorColour, "Vect. Color: ", 12, 130, 400,
     "Select new scalar variable to paint vectors\nScalar Variable"},
};

constexpr unsigned int kNoneText = 269;
constexpr unsigned int kSolidColourText = 270;

// Null variables and data without a field container count as having no field.
bool HasField(const CPlotFileData& data, const CSVarDescriptor* variable)
{
    return variable && data.m_fields && data.m_fields->FindField(variable);
}

} // namespace

std::span<const TVariableComboRow> CToolBar_Variables::GetRows()
{
    // Each row takes three buttons: the row with label button 3 has its combo at 4, and the next
    // label is at 6. Five rows make the 15 of kButtonCount.
    return kRows;
}

// The combos are built from the rows by index, so a sixth row would also need an initializer here
// and a larger m_combos. The source is kept by reference and must outlive the toolbar.
CToolBar_Variables::CToolBar_Variables(IVariableBarSource& source)
    : m_source(source), m_combos{CToolBarCombo(kRows[0].id), CToolBarCombo(kRows[1].id),
                                 CToolBarCombo(kRows[2].id), CToolBarCombo(kRows[3].id),
                                 CToolBarCombo(kRows[4].id)}
{
}

CToolBarCombo* CToolBar_Variables::GetCombo(UINT id)
{
    for (CToolBarCombo& combo : m_combos)
        if (combo.GetId() == id)
            return &combo;
    return nullptr;
}

const CToolBarCombo* CToolBar_Variables::GetCombo(UINT id) const
{
    // The search itself changes nothing, so the const overload can borrow the other one.
    return const_cast<CToolBar_Variables*>(this)->GetCombo(id);
}

void CToolBar_Variables::Refill()
{
    for (CToolBarCombo& combo : m_combos)
        combo.ResetContent();
    // These lookups are not tested for null because the five ids all stand in kRows; taking a row
    // out would break them.
    CToolBarCombo& sectionScalar = *GetCombo(kSectionScalar);
    CToolBarCombo& sectionVector = *GetCombo(kSectionVector);
    CToolBarCombo& surface = *GetCombo(kSurface);
    CToolBarCombo& streamlines = *GetCombo(kStreamlines);
    CToolBarCombo& vectorColour = *GetCombo(kVectorColour);
    const CString none = LoadResStringOr(kNoneText, "None");
    const CString solid = LoadResStringOr(kSolidColourText, "None (Solid Color)");
    // Added before the data is looked at, so entry 0 exists in these four lists even when no
    // result is loaded.
    sectionScalar.Add(none, nullptr);
    streamlines.Add(solid, nullptr);
    vectorColour.Add(solid, nullptr);
    sectionVector.Add(none, nullptr);
    if (const CPlotFileData* data = m_source.GetPlotData())
    {
        for (const auto& scalar : data->m_scalars)
        {
            const CSVarDescriptor* variable = scalar.get();
            // Only variables with a field go into the three lists here; the surface list below
            // takes every scalar.
            if (HasField(*data, variable))
            {
                sectionScalar.Add(variable->m_name, variable);
                streamlines.Add(variable->m_name, variable);
                vectorColour.Add(variable->m_name, variable);
            }
            surface.Add(variable->m_name, variable);
        }
        for (const auto& vector : data->m_vectors)
        {
            bool complete = true;
            // One component without a field is enough to leave the vector out: with fields for two
            // of three components, it is not listed.
            for (const CSVarDescriptor* component : vector->m_components)
                complete = complete && HasField(*data, component);
            if (complete)
                sectionVector.Add(vector->m_name, vector.get());
        }
    }
    // Passes false because the palette is told on the next line; true would tell it twice.
    UpdateSelection(false);
    m_source.ShowVariableInPalette(m_source.GetActiveViewVariable());
}

void CToolBar_Variables::UpdateSelection(bool showInPalette)
{
    const CPlotSection* section = m_source.GetCurrentSection();
    CToolBarCombo& sectionScalar = *GetCombo(kSectionScalar);
    // No section, or a section without a scalar, selects entry 0. A scalar that has no entry
    // leaves the selection alone, which right after a refill means none.
    if (section && section->GetScalarVariable())
        (void)sectionScalar.SelectData(section->GetScalarVariable());
    else
        sectionScalar.SetCurSel(0);
    // Without a 3-D view the surface list is left alone, so after a refill it has no selection.
    if (m_source.HasSceneView())
        (void)GetCombo(kSurface)->SelectData(m_source.GetSceneScalarVariable());
    CToolBarCombo& streamlines = *GetCombo(kStreamlines);
    // A null variable matches entry 0 by its null data; the fallback serves a variable that has no
    // entry, such as one without a field.
    if (!streamlines.SelectData(m_source.GetStreamlineScalarVariable()))
        streamlines.SetCurSel(0);
    if (showInPalette)
        m_source.ShowVariableInPalette(m_source.GetActiveViewVariable());
    // The section's vector and its colouring, or "None" and the solid colour without them.
    CToolBarCombo& sectionVector = *GetCombo(kSectionVector);
    if (section && section->GetVectorVariable())
        (void)sectionVector.SelectData(section->GetVectorVariable());
    else
        sectionVector.SetCurSel(0);
    CToolBarCombo& vectorColour = *GetCombo(kVectorColour);
    if (section && section->GetVectorColorVariable())
        (void)vectorColour.SelectData(section->GetVectorColorVariable());
    else
        vectorColour.SetCurSel(0);
    // Comes last, so the handler sees all five selections settled.
    if (m_onChanged)
        m_onChanged();
}

void CToolBar_Variables::OnChoose(UINT id, int index)
{
    CToolBarCombo* combo = GetCombo(id);
    if (!combo || index < 0 || index >= combo->GetCount())
        return;
    // The selection has to be set first, since the data is read back through it. Choosing a "None"
    // or solid-colour entry passes null to the source.
    combo->SetCurSel(index);
    // The entries' data are the document's own variables, which the choices hand back to it.
    void* data = const_cast<void*>(combo->GetSelectedData());
    // Each case must cast back to the type that Refill stored: CVVarDescriptor for the vector
    // list, CSVarDescriptor for the other four. The compiler cannot catch a mix-up through void*.
    switch (id)
    {
    case kSectionScalar:
        m_source.SetSectionScalarVariable(static_cast<CSVarDescriptor*>(data));
        break;
    case kSectionVector:
        m_source.SetSectionVectorVariable(static_cast<CVVarDescriptor*>(data));
        break;
    case kStreamlines:
        // This is the one choice that also tells the palette from here.
        m_source.SetStreamlineScalarVariable(static_cast<CSVarDescriptor*>(data));
        m_source.ShowVariableInPalette(static_cast<CSVarDescriptor*>(data));
        break;
    case kSurface:
        m_source.SetSurfaceVariable(static_cast<CSVarDescriptor*>(data));
        break;
    case kVectorColour:
        m_source.SetSectionVectorColorVariable(static_cast<CSVarDescriptor*>(data));
        break;
    default:
        break;
    }
}

bool CToolBar_Variables::IsEnabled(UINT id) const
{
    const CPlotFileData* data = m_source.GetPlotData();
    // Includes the data test, so the cases below reach into data only after it is known not to be
    // null.
    const bool sectionAndView = m_source.GetCurrentSection() && m_source.HasSceneView() && data;
    switch (id)
    {
    case kSectionScalar:
    case kVectorColour:
        return sectionAndView && !data->m_scalars.empty();
    case kSectionVector:
        return sectionAndView && !data->m_vectors.empty();
    case kStreamlines:
        // Depends on the current streamline alone, not on data or the 3-D view.
        return m_source.IsStreamlineCurrent();
    case kSurface:
        // Needs no current section, and an empty scalar list does not disable it.
        return data && m_source.HasSceneView();
    default:
        return false;
    }
}
