// CCoolMdlPage: the base of the equipment dialogs' pages. A page reads its values from the
// dialog's working layout (LoadFromLayout), exchanges them with its controls in display units,
// checks them (ValidateData) and writes them back into the layout (SaveToLayout). A General
// page also holds the object's name and nameplate, which the dialog writes into the object
// only when it applies its values. Unit labels named at construction are bound when the page's
// window is made.
#pragma once

#include "dialogs/datacenter/CUnitLabelSet.h"

#include "dialogs/properties/CDlgPanelBase.h"

#include "platform/CString.h"
#include "platform/paint/GdiTypes.h"

#include <memory>
#include <utility>
#include <vector>

class CColorButton;
class CPictureCtrl;
class CCoolMdl;
class CCoolMdlLayout;
class CRoomSettings;
class IModelDocument;
class CDataExchange;

class CCoolMdlPage : public CDlgPanelBase
{
    DECLARE_DYNAMIC(CCoolMdlPage)

public:
    explicit CCoolMdlPage(UINT templateId);
    ~CCoolMdlPage() override;

    void SetWorkingLayout(CCoolMdlLayout* layout) { m_pLayout = layout; }
    CCoolMdlLayout* GetWorkingLayout() const { return m_pLayout; }
    void SetObject(CCoolMdl* object) { m_pObject = object; }
    UINT GetTemplateId() const { return m_nIDTemplate; }

    /// Fills the page's values from the layout and sets its enabling; nothing without one.
    virtual void LoadFromLayout() = 0;
    /// Writes the page's values into the layout; nothing without one.
    virtual void SaveToLayout() = 0;
    void UpdateUnitLabels() override;

    /// General pages: the object's name and nameplate as the page holds them.
    virtual bool HasNameFields() const { return false; }
    CString m_strName;
    CString m_strLabel;

protected:
    BOOL OnInitDialog() override;
    /// A "%s" label of the page's template, shown with the unit of the quantity.
    void AddUnitLabel(int id, int quantity);
    /// A picture control of the template, showing `picture` once the window is made.
    void AddPicture(int id, UINT picture);
    /// The picture control `id` shows `picture` from now on.
    void SetPicture(int id, UINT picture);
    /// The colour button on `id`, showing `color` and using the program's custom colours.
    void ReadyColorButton(int id);
    /// The colour's part of the page's exchange.
    void ExchangeColor(CDataExchange* pDX, COLORREF& color);
    /// The name and nameplate from the object.
    void LoadNameFields();

    CCoolMdlLayout* m_pLayout = nullptr;
    CCoolMdl* m_pObject = nullptr;

private:
    CUnitLabelSet m_labels;
    std::unique_ptr<CColorButton> m_pColor;
    struct TPicture
    {
        int id;
        UINT picture;
        std::unique_ptr<CPictureCtrl> control;
    };
    std::vector<TPicture> m_pictures;
};

/// The room settings of a project document; null for another document.
CRoomSettings* FindRoomSettings(IModelDocument* document);

/// Shows the string `id` formatted with the arguments in a warning box (or a plain one) and
/// returns FALSE, for the checks the toolkit's range messages do not cover.
BOOL WarnFormatted(unsigned int id, bool warningIcon, const char* text, int number);
