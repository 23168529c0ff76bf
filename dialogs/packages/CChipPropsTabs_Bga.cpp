// The BGA panel: page tables, the pages' own relations and the cross-page checks.
#include "dialogs/packages/CChipPropsTabs_Bga.h"

#include "dialogs/packages/CChipEditPage_Bga_Compact.h"
#include "dialogs/packages/ChipPageSets.h"
#include "dialogs/packages/PackageChecks.h"
#include "dialogs/packages/PackagePictures.h"

#include "ui/NumericExchange.h"

#include "model/props/CModelProps.h"

#include <numbers>

namespace
{
using BgaL = CChipObjLayout_Bga;
using K = EChipFieldKind;
using C = EChipCheck;

// Messages of the BGA relations.
constexpr unsigned int kMatrixTooSmall = 4973;
constexpr unsigned int kMaskTooThick = 4974;
constexpr unsigned int kTracesTooThick = 4975;
constexpr unsigned int kViasTooLarge = 4976;
constexpr unsigned int kBallsDoNotFit = 4977;
} // namespace

// Static, because the base class keeps a reference to it and reads and writes it for as long as a
// panel lives.
int CChipPropsTabs_Bga::s_nRememberedPage = 0;

// The two tables run in parallel: the first field is stored in the first listed member, the second
// in the second. Adding a field means adding an entry at the same position in both.
CChipEditPage_Bga_Package::CChipEditPage_Bga_Package()
    : TChipFieldsPage(kTemplate, {{12935, K::Length, C::Positive}, {12937, K::Length, C::Positive}},
                      {{&BgaL::Width}, {&BgaL::Length}}, {}, {}, {})
{
    SetPicture(kBgaPackagePicture);
}

// A binding with one pointer names a real-valued member; one with nullptr first names an integer
// member, as for the via count. The last three lists also line up entry by entry: control id,
// material member, initial values.
CChipEditPage_Bga_Mold::CChipEditPage_Bga_Mold()
    : TChipFieldsPage(kTemplate,
                      {{12940, K::Length, C::Positive},
                       {12961, K::Integer, C::None},
                       {12970, K::Length, C::Positive},
                       {12963, K::Length, C::Positive}},
                      {{&BgaL::MoldThickness}, {nullptr, &BgaL::ViaCount}, {&BgaL::ViaDiameter},
                       {&BgaL::ViaPlating}},
                      {13183}, {&BgaL::MoldProps}, {MakeInitialPageSet(0.7, true)})
{
}

// Checked in this order: thickness, layers, coverage, then the trace thickness.
CChipEditPage_Bga_Substrate::CChipEditPage_Bga_Substrate()
    : TChipFieldsPage(kTemplate,
                      {{12946, K::Length, C::Positive},
                       {12950, K::Integer, C::NotNegative},
                       {12956, K::Plain, C::Percent},
                       {12951, K::Length, C::Positive}},
                      {{&BgaL::SubstrateThickness}, {nullptr, &BgaL::TraceLayers}, {&BgaL::TraceCoverage},
                       {&BgaL::TraceThickness}},
                      {13187, 13190}, {&BgaL::SubstrateProps, &BgaL::TraceProps},
                      {MakeInitialPageSet(0.3), MakeInitialPageSet(398.085)})
{
}

BOOL CChipEditPage_Bga_Substrate::ValidateData()
{
    // The single-field checks run first, so the comparison below works on values that have already
    // passed them.
    if (!CChipFieldsPage::ValidateData())
        return FALSE;
    // The stacked traces must be strictly thinner than the substrate: 2 layers of 0.035 mm take
    // 0.07 mm and fit in 0.3 mm. Zero layers give a product of 0, which any positive thickness
    // exceeds.
    if (GetValue(12946) > GetValue(12950) * GetValue(12951))
        return TRUE;
    WarnAndFocusItem(GetSafeHwnd(), kTracesTooThick, 12946, true);
    return FALSE;
}

CChipEditPage_Bga_Balls::CChipEditPage_Bga_Balls()
    : TChipFieldsPage(kTemplate,
                      {{12966, K::Integer, C::Positive},
                       {12988, K::Integer, C::Positive},
                       {12996, K::Integer, C::Positive},
                       {13001, K::Length, C::Positive},
                       {12980, K::Length, C::Positive},
                       {12985, K::Length, C::Positive},
                       {13194, K::Conductivity, C::NotNegative}},
                      {{nullptr, &BgaL::BallCount}, {nullptr, &BgaL::BallsAcross}, {nullptr, &BgaL::BallsAlong},
                       {&BgaL::BallPitch}, {&BgaL::BallDiameter}, {&BgaL::MaskThickness},
                       {&BgaL::MaskConductivity}},
                      {13193}, {&BgaL::BallProps}, {MakeInitialPageSet(49.82)}, {}, 13196, 13194)
{
}

BOOL CChipEditPage_Bga_Balls::ValidateData()
{
    if (!CChipFieldsPage::ValidateData())
        return FALSE;
    // The matrix may have more places than balls, but not fewer: 16 by 16 gives 256 places, enough
    // for 256 balls or for 200, while 257 are refused on the count field.
    if (GetValue(12988) * GetValue(12996) < GetValue(12966))
    {
        WarnAndFocusItem(GetSafeHwnd(), kMatrixTooSmall, 12966, true);
        return FALSE;
    }
    // A mask as thick as the ball diameter is already refused.
    if (GetValue(12985) >= GetValue(12980))
    {
        WarnAndFocusItem(GetSafeHwnd(), kMaskTooThick, 12985, true);
        return FALSE;
    }
    return TRUE;
}

CChipEditPage_Bga_Die::CChipEditPage_Bga_Die()
    : TChipFieldsPage(kTemplate,
                      {{12954, K::Length, C::Positive},
                       {12960, K::Length, C::Positive},
                       {12976, K::Length, C::Positive},
                       {13000, K::Length, C::Positive}},
                      {{&BgaL::DieWidth}, {&BgaL::DieLength}, {&BgaL::DieThickness}, {&BgaL::AttachThickness}},
                      {13141, 13160}, {&BgaL::DieProps, &BgaL::AttachProps},
                      {MakeInitialPageSet(151.1), MakeInitialPageSet(0.99)})
{
}

IMPLEMENT_DYNAMIC(CChipPropsTabs_Bga, CChipPropsTabs)

CChipPropsTabs_Bga::CChipPropsTabs_Bga(IModelDocument* document)
    : CChipPropsTabs(document, s_nRememberedPage)
{
    // These calls must follow the order of EPage, since the cross checks and CanEditMaterial
    // address pages by those constants.
    AddPage(std::make_unique<CChipEditPage_Bga_Package>(), 4932, "Package");
    AddPage(std::make_unique<CChipEditPage_Bga_Mold>(), 4972, "Mold");
    AddPage(std::make_unique<CChipEditPage_Bga_Substrate>(), 4934, "Substrate");
    AddPage(std::make_unique<CChipEditPage_Bga_Balls>(), 4936, "Balls");
    AddPage(std::make_unique<CChipEditPage_Bga_Die>(), 4938, "Die");
    AddPage(std::make_unique<CChipEditPage_Bga_Compact>(), 5023, "Compact");
}

bool CChipPropsTabs_Bga::SaveToLayout(CChipObjLayout& layout)
{
    // The type is tested before any page runs, so a layout of another package type is rejected
    // untouched.
    return dynamic_cast<CChipObjLayout_Bga*>(&layout) && CChipPropsTabs::SaveToLayout(layout);
}

bool CChipPropsTabs_Bga::CanEditMaterial() const
{
    const int shown = GetShownPage();
    return shown == kMold || shown == kDie;
}

BOOL CChipPropsTabs_Bga::CheckAfterPage(int index)
{
    // CheckAllPages calls this straight after a page's own checks, so each relation is placed at a
    // page where the values it needs can be compared.
    switch (index)
    {
    case kSubstrate:
    {
        // The vias lie under the die: the die page's values, before that page is checked.
        const double dieArea = PageValue(kDie, 12954) * PageValue(kDie, 12960);
        const double diameter = PageValue(kMold, 12970);
        // Total cross-section of the vias, count × π/4 × diameter². For 100 vias of 0.3 mm it is
        // about 7.07 mm², which fits under a 10 mm by 10 mm die of 100 mm². Equal areas pass.
        const double viaArea = PageValue(kMold, 12961) * std::numbers::pi * 0.25 * diameter * diameter;
        // The refusal switches to the mold page, where the via count is entered, although the
        // check runs after the substrate page.
        return dieArea >= viaArea ? TRUE : RefusePage(kMold, kViasTooLarge, 12961);
    }
    case kBalls:
    {
        const double pitch = PageValue(kBalls, 13001);
        const double diameter = PageValue(kBalls, 12980);
        // A row of n balls spans n - 1 pitches plus one ball diameter. With 15 balls at 1 mm pitch
        // and 0.6 mm diameter that is 14.6 mm, so the package must be at least that wide; the
        // other direction works alike.
        const bool fits = PageValue(kPackage, 12935) >= (PageValue(kBalls, 12988) - 1) * pitch + diameter &&
                          PageValue(kPackage, 12937) >= (PageValue(kBalls, 12996) - 1) * pitch + diameter;
        return fits ? TRUE : RefusePage(kBalls, kBallsDoNotFit, 13001);
    }
    case kDie:
    {
        const double moldThickness = PageValue(kMold, 12940);
        // All three comparisons are strict, so a die that just equals the mold thickness or a
        // package side is refused. Whichever one fails, the focus goes to the die width.
        const bool inside = moldThickness > PageValue(kDie, 12976) &&
                            PageValue(kPackage, 12935) > PageValue(kDie, 12954) &&
                            PageValue(kPackage, 12937) > PageValue(kDie, 12960);
        if (!inside)
            return RefusePage(kDie, kDieTooLarge, 12954);
        // The attach layer is compared with the mold thickness alone, not with what the die leaves
        // of it.
        return PageValue(kDie, 13000) < moldThickness ? TRUE
                                                  : RefusePage(kDie, kAttachTooThick, 13000);
    }
    // The package, mold and compact pages add no relation of their own here; the via values of the
    // mold page are compared once the substrate page has passed.
    default:
        return TRUE;
    }
}
