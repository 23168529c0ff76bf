// The DIP panel: page tables and the cross-page checks.
#include "dialogs/packages/CChipPropsTabs_Dip.h"

#include "dialogs/packages/CChipEditPage_Bga_Compact.h"
#include "dialogs/packages/ChipPageSets.h"
#include "dialogs/packages/PackageChecks.h"
#include "dialogs/packages/PackagePictures.h"

#include "model/props/CModelProps.h"

namespace
{
using DipL = CChipObjLayout_Dip;
using K = EChipFieldKind;
using C = EChipCheck;

// Every entry is even, so the n / 2 in CheckAfterPage gives each of the two rows a whole number of
// leads. An odd count added here would lose a lead in that division.
const std::vector<int> kDipLeadCounts = {4,  8,  14, 16, 18, 20, 22, 24,
                                         28, 32, 36, 40, 42, 48, 64};
} // namespace

int CChipPropsTabs_Dip::s_nRememberedPage = 0;

// The two lists line up by position: control 13039 edits Width and 13140 edits DipLength. The same
// ids are written out again in CheckAfterPage, so both places change together.
CChipEditPage_Dip_Package::CChipEditPage_Dip_Package()
    : TChipFieldsPage(kTemplate, {{13039, K::Length, C::Positive}, {13140, K::Length, C::Positive}},
                      {{&DipL::Width}, {&DipL::DipLength}}, {}, {}, {})
{
    SetPicture(kDipPackagePicture);
}

// AirGap is the one entry with no check of its own; the width and thickness must be positive
// because later pages are measured against them.
CChipEditPage_Dip_Mold::CChipEditPage_Dip_Mold()
    : TChipFieldsPage(kTemplate,
                      {{13148, K::Length, C::Positive},
                       {13152, K::Length, C::Positive},
                       {13157, K::Length, C::None}},
                      {{&DipL::MoldWidth}, {&DipL::MoldThickness}, {&DipL::AirGap}}, {13135},
                      {&DipL::MoldProps}, {MakeInitialPageSet(0.7, true)})
{
}

// The lead count fills the second slot of its binding, with null in the first, while the lengths
// use the first slot. Its entry carries no check; the choice comes from kDipLeadCounts, and
// CheckAfterPage refuses a count of zero.
CChipEditPage_Dip_Leads::CChipEditPage_Dip_Leads()
    : TChipFieldsPage(kTemplate,
                      {{13043, K::LeadCount, C::None},
                       {13151, K::Length, C::Positive},
                       {13144, K::Length, C::Positive},
                       {13147, K::Length, C::Positive}},
                      {{nullptr, &DipL::LeadCount}, {&DipL::LeadPitch}, {&DipL::LeadWidth},
                       {&DipL::LeadThickness}},
                      {13139}, {&DipL::LeadProps}, {MakeInitialPageSet(398.085)}, kDipLeadCounts)
{
}

CChipEditPage_Dip_Die::CChipEditPage_Dip_Die()
    : TChipFieldsPage(kTemplate,
                      {{13022, K::Length, C::Positive},
                       {13023, K::Length, C::Positive},
                       {13025, K::Length, C::Positive}},
                      {{&DipL::DieWidth}, {&DipL::DieLength}, {&DipL::DieThickness}}, {13141},
                      {&DipL::DieProps}, {MakeInitialPageSet(151.1)})
{
}

// The closing 13130 repeats the id of the attach conductivity field, so the two must stay equal.
// The empty braces before 13160 stand where the leads page passes its list of counts.
CChipEditPage_Dip_Paddle::CChipEditPage_Dip_Paddle()
    : TChipFieldsPage(kTemplate,
                      {{13156, K::Length, C::Positive},
                       {13158, K::Length, C::Positive},
                       {13032, K::Length, C::Positive},
                       {13036, K::Length, C::Positive},
                       {13130, K::Conductivity, C::Positive}},
                      {{&DipL::PaddleWidth}, {&DipL::PaddleLength}, {&DipL::PaddleThickness},
                       {&DipL::AttachThickness}, {&DipL::AttachConductivity}},
                      {13150}, {&DipL::PaddleProps}, {MakeInitialPageSet(398.085)}, {}, 13160, 13130)
{
}

IMPLEMENT_DYNAMIC(CChipPropsTabs_Dip, CChipPropsTabs)

CChipPropsTabs_Dip::CChipPropsTabs_Dip(IModelDocument* document)
    : CChipPropsTabs(document, s_nRememberedPage)
{
    // The order must follow EPage, because GetShownPage, PageValue and CheckAfterPage all work
    // with those values as page numbers: Package is 0, Compact is 5.
    AddPage(std::make_unique<CChipEditPage_Dip_Package>(), 4932, "Package");
    AddPage(std::make_unique<CChipEditPage_Dip_Mold>(), 5027, "Mold");
    AddPage(std::make_unique<CChipEditPage_Dip_Leads>(), 5029, "Leads");
    AddPage(std::make_unique<CChipEditPage_Dip_Die>(), 4938, "Die");
    AddPage(std::make_unique<CChipEditPage_Dip_Paddle>(), 5031, "Paddle");
    AddPage(std::make_unique<CChipEditPage_Bga_Compact>(), 5023, "Compact");
}

// The answer depends on the page shown at the moment of the call, so it can change with each
// switch of tabs.
bool CChipPropsTabs_Dip::CanEditMaterial() const
{
    const int shown = GetShownPage();
    return shown == kMold || shown == kLeads || shown == kDie;
}

// Each case compares a page only with itself and with pages before it in EPage order, so a check
// does not depend on values the user has yet to reach. Package and Compact have no rule here and
// pass.
BOOL CChipPropsTabs_Dip::CheckAfterPage(int index)
{
    const double length = PageValue(kPackage, 13140);
    const double moldWidth = PageValue(kMold, 13148);
    const double moldThickness = PageValue(kMold, 13152);
    switch (index)
    {
    case kMold:
        // The comparison is strict: a mold exactly as wide as the package is refused.
        return Require(moldWidth < PageValue(kPackage, 13039), kMold, kMoldTooWide, 13148);
    case kLeads:
    {
        const int n = static_cast<int>(PageValue(kLeads, 13043));
        // 14 leads give a row of 7, followed by the pitch and the lead width.
        const TLeadRow row{n / 2, PageValue(kLeads, 13151), PageValue(kLeads, 13144)};
        const double width = row.width;
        // The first failing rule ends the check, so one problem is reported at a time. A width
        // equal to the pitch still passes.
        if (!Require(width <= row.pitch, kLeads, kLeadPitchTooSmall, 13144) ||
            !Require(length >= row.Span(), kLeads, kLeadRowTooLong, 13151))
            return FALSE;
        // n > 0 is tested first, which keeps the division from running on zero. With 14 leads and
        // a length of 0.021, the widest lead allowed is 2 * 0.021 / 14 = 0.003.
        return Require(n > 0 && width <= 2 * length / n, kLeads, kLeadTooWide, 13144);
    }
    case kDie:
        // The ids go in as length, width, thickness, whereas the die page lists width first. The
        // length limit is the package's, but the width and thickness limits are the mold's.
        return RequireDieInside({kDie, 13023, 13022, 13025}, length, moldWidth, moldThickness);
    case kPaddle:
        // 13036 is passed as the id of the attach thickness field, while the die thickness is
        // passed as a value read from the die page.
        return RequirePaddleInside({kPaddle, 13158, 13156, 13032}, 13036, length, moldWidth,
                                   moldThickness, PageValue(kDie, 13025));
    default:
        return TRUE;
    }
}
