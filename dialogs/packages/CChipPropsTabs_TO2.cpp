// The TO-220 panel: page tables and the cross-page checks.
#include "dialogs/packages/CChipPropsTabs_TO2.h"

#include "dialogs/packages/CChipEditPage_Bga_Compact.h"
#include "dialogs/packages/ChipPageSets.h"
#include "dialogs/packages/PackageChecks.h"
#include "dialogs/packages/PackagePictures.h"

#include "model/props/CModelProps.h"

namespace
{
using TO2L = CChipObjLayout_TO2;
using K = EChipFieldKind;
using C = EChipCheck;

// These are the choices given to the lead count field. With no choice made the field reads as -1,
// which CheckAfterPage refuses.
const std::vector<int> kTO2LeadCounts = {2, 3, 5};
} // namespace

// Zero is kPackage. The constructor passes this variable to the base class, so the index is held
// per class and not per panel.
int CChipPropsTabs_TO2::s_nRememberedPage = 0;

// The two tables pair up by position: control 13245 edits PackageWidth and 13257 edits Length. An
// entry added to one needs its partner at the same place in the other. CheckAfterPage reads the
// same control ids, so a renumbered control must change there too.
CChipEditPage_TO2_Package::CChipEditPage_TO2_Package()
    : TChipFieldsPage(kTemplate, {{13245, K::Length, C::Positive}, {13257, K::Length, C::Positive}},
                      {{&TO2L::PackageWidth}, {&TO2L::Length}}, {}, {}, {})
{
    SetPicture(kTO220PackagePicture);
}

CChipEditPage_TO2_Mold::CChipEditPage_TO2_Mold()
    : TChipFieldsPage(kTemplate, {{13264, K::Length, C::Positive}, {13267, K::Length, C::Positive}},
                      {{&TO2L::MoldLength}, {&TO2L::MoldThickness}}, {13135}, {&TO2L::MoldProps},
                      {MakeInitialPageSet(0.7, true)})
{
}

// The mold gap, control 13281, carries no check of its own where the other three must be positive,
// so a gap of zero is accepted. It still counts in the seating plane check of CheckAfterPage.
CChipEditPage_TO2_SeatPln::CChipEditPage_TO2_SeatPln()
    : TChipFieldsPage(kTemplate,
                      {{13276, K::Length, C::Positive},
                       {13278, K::Length, C::Positive},
                       {13279, K::Length, C::Positive},
                       {13281, K::Length, C::None}},
                      {{&TO2L::SeatingWidth}, {&TO2L::SeatingLength}, {&TO2L::SeatingThickness},
                       {&TO2L::MoldGap}},
                      {13187}, {&TO2L::SeatingProps}, {MakeInitialPageSet(398.085)})
{
}

// The lead count goes in the second slot of its entry, with the first left null, unlike the
// lengths, which use the first slot.
CChipEditPage_TO2_Leads::CChipEditPage_TO2_Leads()
    : TChipFieldsPage(kTemplate,
                      {{13249, K::LeadCount, C::None},
                       {13266, K::Length, C::Positive},
                       {13260, K::Length, C::Positive},
                       {13263, K::Length, C::Positive}},
                      {{nullptr, &TO2L::LeadCount}, {&TO2L::LeadPitch}, {&TO2L::LeadWidth},
                       {&TO2L::LeadThickness}},
                      {13139}, {&TO2L::LeadProps}, {MakeInitialPageSet(398.085)}, kTO2LeadCounts)
{
}

CChipEditPage_TO2_Die::CChipEditPage_TO2_Die()
    : TChipFieldsPage(kTemplate,
                      {{13228, K::Length, C::Positive},
                       {13229, K::Length, C::Positive},
                       {13231, K::Length, C::Positive}},
                      {{&TO2L::DieWidth}, {&TO2L::DieLength}, {&TO2L::DieThickness}}, {13141},
                      {&TO2L::DieProps}, {MakeInitialPageSet(151.1)})
{
}

// The empty list stands where the leads page passes its lead counts; it is needed only to reach
// the last two arguments. Control 13251, the attach conductivity, appears both in the field table
// and as the last argument.
CChipEditPage_TO2_Paddle::CChipEditPage_TO2_Paddle()
    : TChipFieldsPage(kTemplate,
                      {{13271, K::Length, C::Positive},
                       {13273, K::Length, C::Positive},
                       {13238, K::Length, C::Positive},
                       {13242, K::Length, C::Positive},
                       {13251, K::Conductivity, C::Positive}},
                      {{&TO2L::PaddleWidth}, {&TO2L::PaddleLength}, {&TO2L::PaddleThickness},
                       {&TO2L::AttachThickness}, {&TO2L::AttachConductivity}},
                      {13150}, {&TO2L::PaddleProps}, {MakeInitialPageSet(398.085)}, {}, 13160, 13251)
{
}

IMPLEMENT_DYNAMIC(CChipPropsTabs_TO2, CChipPropsTabs)

CChipPropsTabs_TO2::CChipPropsTabs_TO2(IModelDocument* document)
    : CChipPropsTabs(document, s_nRememberedPage)
{
    // Pages must be added in the order of EPage. CheckAfterPage and CanEditMaterial compare plain
    // page indexes with those names, so a page inserted here without its enumerator would shift
    // each later check onto the wrong page.
    AddPage(std::make_unique<CChipEditPage_TO2_Package>(), 4932, "Package");
    AddPage(std::make_unique<CChipEditPage_TO2_Mold>(), 5027, "Mold");
    AddPage(std::make_unique<CChipEditPage_TO2_SeatPln>(), 5048, "Seating Plane");
    AddPage(std::make_unique<CChipEditPage_TO2_Leads>(), 5029, "Leads");
    AddPage(std::make_unique<CChipEditPage_TO2_Die>(), 4938, "Die");
    AddPage(std::make_unique<CChipEditPage_TO2_Paddle>(), 5031, "Paddle");
    AddPage(std::make_unique<CChipEditPage_Bga_Compact>(), 5023, "Compact");
}

bool CChipPropsTabs_TO2::CanEditMaterial() const
{
    const int shown = GetShownPage();
    return shown == kMold || shown == kSeatingPlane || shown == kLeads || shown == kDie;
}

// Tests the relations that belong to the page at `index`, reading other pages by page index and
// control id. Each relation hangs on one index: changing the mold length is not held against the
// die again until this runs for kDie.
BOOL CChipPropsTabs_TO2::CheckAfterPage(int index)
{
    const double packageWidth = PageValue(kPackage, 13245);
    const double length = PageValue(kPackage, 13257);
    const double moldLength = PageValue(kMold, 13264);
    const double moldThickness = PageValue(kMold, 13267);
    switch (index)
    {
    case kMold:
        // Equality is refused: a mold of 10 in a package of 10 fails, and one of 9.9 passes.
        return Require(moldLength < length, kMold, kMoldTooWide, 13264);
    case kSeatingPlane:
    {
        // The leads run from the package's front edge to the seating plane: without room in
        // front of it they would be built with a negative length.
        const double behind = PageValue(kSeatingPlane, 13278) + PageValue(kSeatingPlane, 13281);
        // With a length of 15, a seating length of 10 and a gap of 2, 12 is taken and 3 is left
        // for the leads. With a gap of 5 nothing is left, and the strict comparison refuses it.
        return Require(length > behind, kSeatingPlane, kNoRoomForLeads, 13278);
    }
    case kLeads:
    {
        const int n = static_cast<int>(PageValue(kLeads, 13249));
        const TLeadRow row{n, PageValue(kLeads, 13266), PageValue(kLeads, 13260)};
        // No count chosen reads as -1: no row at all.
        return Require(row.width <= row.pitch, kLeads, kLeadPitchTooSmall, 13260) &&
               Require(n > 0, kLeads, kLeadTooWide, 13260) &&
               Require(row.Span() <= packageWidth, kLeads, kLeadRowTooLong, 13266);
    }
    case kDie:
        // The ids go in as length, width, thickness, although the die page lists width first. The
        // mold page has no width field, so the package width is the bound across.
        return RequireDieInside({kDie, 13229, 13228, 13231}, moldLength, packageWidth,
                                moldThickness);
    case kPaddle:
        // Besides the paddle's own three sizes, this check takes the attach thickness (13242) and
        // the die thickness from the die page.
        return RequirePaddleInside({kPaddle, 13273, 13271, 13238}, 13242, moldLength,
                                   packageWidth, moldThickness, PageValue(kDie, 13231));
    default:
        return TRUE;
    }
}
