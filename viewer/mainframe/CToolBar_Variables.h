// CToolBar_Variables: the main frame's "Variables" toolbar: five drop-down lists that choose
// the variables of the current section (scalar, vector, vector colour), of the component
// surfaces and of the streamlines. It fills them from the result's variables that have fields
// in the current step, selects what the document shows, offers each only while it applies and
// hands a choice to the document.
#pragma once

#include "viewer/mainframe/CToolBarCombo.h"

#include <array>
#include <functional>
#include <span>

class IVariableBarSource;

/// One combo of the toolbar as its table describes it.
struct TVariableComboRow
{
    UINT id;
    const char* label;
    /// The label's button; the combo takes the one after it.
    int labelButton;
    int width;
    int dropHeight;
    const char* prompt;
};

class CToolBar_Variables
{
public:
    static constexpr UINT kSectionScalar = 1288;
    static constexpr UINT kSectionVector = 1289;
    static constexpr UINT kStreamlines = 1290;
    static constexpr UINT kSurface = 1291;
    static constexpr UINT kVectorColour = 1292;
    /// The spacer button after the combos.
    static constexpr UINT kSpacer = 1287;
    static constexpr int kButtonCount = 15;

    /// The combos in the toolbar's order.
    static std::span<const TVariableComboRow> GetRows();

    explicit CToolBar_Variables(IVariableBarSource& source);

    /// Empties and fills every combo, selects as UpdateSelection does and shows the active
    /// view's variable in the palette.
    void Refill();
    /// Selects in each combo what the document shows now; an entry that matches nothing leaves
    /// a combo's selection as it was.
    void UpdateSelection(bool showInPalette);
    /// The user confirmed entry `index` of combo `id`; nothing for no entry.
    void OnChoose(UINT id, int index);
    /// Whether combo `id` is offered now.
    bool IsEnabled(UINT id) const;

    /// Called after every refill and selection, so that the toolkit shows the combos anew.
    void SetChangedHandler(std::function<void()> handler) { m_onChanged = std::move(handler); }

    /// Combo `id`; null for another id.
    CToolBarCombo* GetCombo(UINT id);
    const CToolBarCombo* GetCombo(UINT id) const;

private:
    IVariableBarSource& m_source;
    std::array<CToolBarCombo, 5> m_combos;
    std::function<void()> m_onChanged;
};
