// The QFP panel: page tables and the cross-page checks.
#include "dialogs/packages/CChipPropsTabs_Qfp.h"

#include "dialogs/packages/CChipEditPage_Bga_Compact.h"
#include "dialogs/packages/ChipPageSets.h"
#include "dialogs/packages/PackageChecks.h"
#include "dialogs/packages/PackagePictures.h"

#include "model/props/CModelProps.h"

namespace
{
using QfpL = CChipObjLayout_Qfp;
using K = EChipFieldKind;
using C = EChipCheck;

// Every entry divides by four, so the n / 4 in CheckAfterPage is exact: 44 leads make 11 a side.
// Keep to that when adding a count.
const std::vector<int> kQfpLeadCounts = {44,  52,  64,  80,  100, 120, 128, 136,
                                         144, 160, 184, 208, 240, 256, 304};
} // namespace

int CChipPropsTabs_Qfp::s_nRememberedPage = 0;

// The ids pair with the members by position, 13047 with Width and 13015 with Length, and are
// repeated as literals in CheckAfterPage.
CChipEditPage_Qfp_Package::CChipEditPage_Qfp_Package()
    : TChipFieldsPage(kTemplate, {{13047, K::Length, C::Positive}, {13015, K::Length, C::Positive}},
                      {{&QfpL::Width}, {&QfpL::Length}}, {}, {}, {})
{
    SetPicture(kQfpPackagePicture);
}

// The mold has no width field of its own here, so the die and paddle are later held against the
// package's width and length, and only their height against the mold.
CChipEditPage_Qfp_Mold::CChipEditPage_Qfp_Mold()
    : TChipFieldsPage(kTemplate, {{13162, K::Length, C::Positive}, {13092, K::Length, C::None}},
                      {{&QfpL::MoldThickness}, {&QfpL::AirGap}}, {13135}, {&QfpL::MoldProps},
                      {MakeInitialPageSet(0.7, true)})
{
}

// Besides pitch, width and thickness, this page asks for the lead length, which the row check adds
// twice to the space needed on a side. The count sits in the second slot of its binding and is
// limited to kQfpLeadCounts.
CChipEditPage_Qfp_Leads::CChipEditPage_Qfp_Leads()
    : TChipFieldsPage(kTemplate,
                      {{13053, K::LeadCount, C::None},
                       {13067, K::Length, C::Positive},
                       {13071, K::Length, C::Positive},
                       {13167, K::Length, C::Positive},
                       {13169, K::Length, C::Positive}},
                      {{nullptr, &QfpL::LeadCount}, {&QfpL::LeadPitch}, {&QfpL::LeadLength},
                       {&QfpL::LeadWidth}, {&QfpL::LeadThickness}},
                      {13139}, {&QfpL::LeadProps}, {MakeInitialPageSet(398.085)}, kQfpLeadCounts)
{
}

CChipEditPage_Qfp_Die::CChipEditPage_Qfp_Die()
    : TChipFieldsPage(kTemplate,
                      {{13066, K::Length, C::Positive},
                       {13070, K::Length, C::Positive},
                       {13088, K::Length, C::Positive}},
                      {{&QfpL::DieWidth}, {&QfpL::DieLength}, {&QfpL::DieThickness}}, {13141},
                      {&QfpL::DieProps}, {MakeInitialPageSet(151.1)})
{
}

// The last argument must remain the id of the attach conductivity field, 13177 in the table above
// it.
CChipEditPage_Qfp_Paddle::CChipEditPage_Qfp_Paddle()
    : TChipFieldsPage(kTemplate,
                      {{13174, K::Length, C::Positive},
                       {13175, K::Length, C::Positive},
                       {13078, K::Length, C::Positive},
                       {13082, K::Length, C::Positive},
                       {13177, K::Conductivity, C::Positive}},
                      {{&QfpL::PaddleWidth}, {&QfpL::PaddleLength}, {&QfpL::PaddleThickness},
                       {&QfpL::AttachThickness}, {&QfpL::AttachConductivity}},
                      {13150}, {&QfpL::PaddleProps}, {MakeInitialPageSet(398.085)}, {}, 13160, 13177)
{
}

IMPLEMENT_DYNAMIC(CChipPropsTabs_Qfp, CChipPropsTabs)

CChipPropsTabs_Qfp::CChipPropsTabs_Qfp(IModelDocument* document)
    : CChipPropsTabs(document, s_nRememberedPage)
{
    // Pages are added in EPage order because the enum values serve as page numbers in PageValue,
    // CanEditMaterial and CheckAfterPage.
    AddPage(std::make_unique<CChipEditPage_Qfp_Package>(), 4932, "Package");
    AddPage(std::make_unique<CChipEditPage_Qfp_Mold>(), 5027, "Mold");
    AddPage(std::make_unique<CChipEditPage_Qfp_Leads>(), 5029, "Leads");
    AddPage(std::make_unique<CChipEditPage_Qfp_Die>(), 4938, "Die");
    AddPage(std::make_unique<CChipEditPage_Qfp_Paddle>(), 5031, "Paddle");
    AddPage(std::make_unique<CChipEditPage_Bga_Compact>(), 5023, "Compact");
}

// Follows the page shown at the time of the call, so the result must be asked for again after a
// tab switch.
bool CChipPropsTabs_Qfp::CanEditMaterial() const
{
    const int shown = GetShownPage();
    return shown == kMold || shown == kLeads || shown == kDie;
}

// The package sizes and mold thickness are read up front because several cases share them. The
// mold page has no case: nothing on it is compared with the package, and its thickness comes into
// play only when the die and paddle are checked.
BOOL CChipPropsTabs_Qfp::CheckAfterPage(int index)
{
    const double width = PageValue(kPackage, 13047);
    const double length = PageValue(kPackage, 13015);
    const double moldThickness = PageValue(kMold, 13162);
    switch (index)
    {
    case kLeads:
    {
        const int n = static_cast<int>(PageValue(kLeads, 13053));
        // One side's row: a quarter of the leads, then the pitch and the lead width.
        const TLeadRow row{n / 4, PageValue(kLeads, 13067), PageValue(kLeads, 13167)};
        // A side's row of leads and the leads of both neighbouring sides along it.
        const double needed = row.Span() + 2 * PageValue(kLeads, 13071);
        // The pitch rule comes first and stops the check when it fails, so the row length is
        // judged only for leads that fit their pitch. Equality passes in both rules.
        if (!Require(row.width <= row.pitch, kLeads, kLeadPitchTooSmall, 13167) ||
            !Require(length >= needed, kLeads, kLeadRowTooLong, 13067))
            return FALSE;
        // A count of zero fails on n > 0 before the division is reached. For 100 leads and a
        // length of 0.02 the limit is 2 * 0.02 / 100 = 0.0004.
        return Require(n > 0 && row.width <= 2 * length / n, kLeads, kLeadTooWide, 13167);
    }
    case kDie:
        // The ids run length, width, thickness, matching the limits that follow them; swapping the
        // first two would compare the die's width with the package's length.
        return RequireDieInside({kDie, 13070, 13066, 13088}, length, width, moldThickness);
    case kPaddle:
        // The paddle check also gets the attach thickness by its field id and the die thickness as
        // a value, so the die page has to be filled in before this one is checked.
        return RequirePaddleInside({kPaddle, 13175, 13174, 13078}, 13082, length, width,
                                   moldThickness, PageValue(kDie, 13088));
    default:
        return TRUE;
    }
}
