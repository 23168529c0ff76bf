// CEquipmentBoxPage: the base of the General pages of equipment that stands in the room as a
// box (the CRAC, the rack): whether it is turned off, its name and nameplate, its width,
// height and depth, and its colour. Each page adds the fields of its own equipment.
#pragma once

#include "dialogs/datacenter/CCoolMdlPage.h"

class CDataExchange;

class CEquipmentBoxPage : public CCoolMdlPage
{
    DECLARE_DYNAMIC(CEquipmentBoxPage)

public:
    ~CEquipmentBoxPage() override;

    bool HasNameFields() const override { return true; }

    int m_bTurnedOff = 0;
    double m_width = 0.0;
    double m_height = 0.0;
    double m_depth = 0.0;
    COLORREF m_color = 0;

protected:
    /// The template's controls of the shared fields.
    struct TBoxIds
    {
        int turnedOff;
        int name;
        int nameplate;
        int width;
        int height;
        int depth;
    };

    CEquipmentBoxPage(UINT templateId, const TBoxIds& ids);

    /// Readies the colour button, then the page, then the enabling.
    BOOL OnInitDialog() override;
    /// The controls' enabling from the page's values.
    virtual void UpdateEnabling() {}
    /// The shared fields from the working layout, name fields included.
    void LoadBox();
    void SaveBox();
    /// The turned-off box, the name fields and the three sizes, in that order.
    void ExchangeBox(CDataExchange* pDX);
    /// Each size more than zero.
    bool ValidateBox();

private:
    const TBoxIds m_boxIds;
};
