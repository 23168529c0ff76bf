// CPckgModeBar: the mode bar of package and components mode. It edits the current object:
// name, nameplate, position in the shown root, size (on one of five size pages chosen by the
// object's shape), quarter-turn rotations and the enclosure side it sits on. Every apply is one
// undoable edit; everything shown is refilled from the document on the next update.
#pragma once

#include "app/frame/CModeBarBase.h"
#include "app/frame/CSizePages.h"

#include "foundation/dialogs/CUnitLabel.h"

#include "platform/window/CListBox.h"

#include <array>
#include <memory>

class CPckgModeBar : public CModeBarBase
{
    DECLARE_DYNAMIC(CPckgModeBar)

public:
    static constexpr UINT kTemplateId = 182;
    static constexpr int kNameEdit = 10293;
    static constexpr int kNameplateEdit = 11309;
    static constexpr int kSeparator = 10295;
    static constexpr int kPositionLabel = 10294;
    static constexpr int kPageSlot = 10319;
    static constexpr int kXEdit = 10313;
    static constexpr int kXLabel = 10314;
    static constexpr int kYEdit = 10315;
    static constexpr int kYLabel = 10316;
    static constexpr int kZEdit = 10317;
    static constexpr int kZLabel = 10318;
    static constexpr int kSideLabel = 10309;
    static constexpr int kSideList = 10308;
    static constexpr int kMatesList = 11471;
    static constexpr int kAnchorMateEdit = 11470;
    /// The message that refuses a size or position outside the enclosure.
    static constexpr UINT kOutsideEnclosureMessage = 2640;
    /// The message that says a size was not taken ("%s": the field's axis label).
    static constexpr UINT kSizeNotTakenMessage = 2791;

    /// Page indexes.
    enum EPage
    {
        kNoPage = -1,
        kBoxPage = 0,
        kRectPage = 1,
        kRectThickPage = 2,
        kBafflePage = 3,
        kIBlockPage = 4,
    };

    explicit CPckgModeBar(IFrameApp& app);
    ~CPckgModeBar() override;

    void ApplyData() override;
    void UpdateUnitLabels() override;
    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;

    int GetCurrentPage() const { return m_nCurrentPage; }
    CSizePageBase* GetPage(int index) const;
    /// Shows the page (or none for -1) in the page's place.
    void SelectPage(int index);

protected:
    BOOL OnInitDialog() override;
    void OnRotate(UINT nID);
    void OnSideChanged();

    DECLARE_MESSAGE_MAP()

private:
    /// Shows the current object's data; everything disabled without one.
    void FillFromCurrentObject();
    void ClearFields();
    /// The page the node's shape asks for.
    int ChoosePage(const CNodeObj& node) const;
    /// Whether the node, at the typed origin and size (null: as it is), stays inside the
    /// model's enclosure; if not, the user is told and the field that pushed it out gets the
    /// focus.
    bool FitsEnclosure(CNodeObj& node, const TPoint3D* origin, const TPoint3D* size);
    /// Says that the current object did not take the size typed along its local `axis`, and
    /// puts the focus on that field.
    void ReportSizeNotTaken(int axis);

    CUnitLabel m_positionLabel;
    std::array<std::unique_ptr<CSizePageBase>, 5> m_pages;
    CListBox m_matesList;
    int m_nCurrentPage = kNoPage;
};
