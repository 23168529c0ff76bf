// Tests of the overlap rules between component kinds: the shape pairs that take part, the cut
// table by earlier and later kind, and the one pair that is split at its contacts.
#include "model/tree/KindPairRules.h"

#include "model/shapes/CCompGeom.h"
#include "model/props/PropsKindTable.h"

#include <gtest/gtest.h>

#include <string>

TEST(KindPairRules, CutsByKindAndShape)
{
    struct Case
    {
        int laterProps;
        int laterGeom;
        int earlierProps;
        int earlierGeom;
        bool cuts;
    };
    const Case cases[] = {
        {PROPS_CUT, GEOM_CUTOUT_BOX, PROPS_SBL, GEOM_BOX, true},
        {PROPS_SBL, GEOM_BOX, PROPS_SBL, GEOM_BOX, true},
        {PROPS_SBL, GEOM_BOX, PROPS_PCM, GEOM_BOX, true},
        // A plate cuts a porous volume but not a solid block.
        {PROPS_PLT, GEOM_RECT, PROPS_PVR, GEOM_BOX, true},
        {PROPS_PLT, GEOM_RECT, PROPS_SBL, GEOM_BOX, false},
        {PROPS_FSR, GEOM_RECT, PROPS_PLT, GEOM_RECT, true},
        {PROPS_SBL, GEOM_BOX, PROPS_PLT, GEOM_RECT, false},
        {PROPS_CTR, GEOM_BOX, PROPS_FAN, GEOM_RECT, true},
        {PROPS_SBL, GEOM_BOX, PROPS_FAN, GEOM_RECT, false},
        {PROPS_EFN, GEOM_RECT, PROPS_EVT, GEOM_RECT, true},
        {PROPS_EVT, GEOM_RECT, PROPS_EFN, GEOM_RECT, false},
        {PROPS_ECY, GEOM_RECT, PROPS_ECY, GEOM_RECT, true},
        {PROPS_FSR, GEOM_RECT, PROPS_RGN, GEOM_BOX, true},
        {PROPS_PCM, GEOM_BOX, PROPS_THV, GEOM_BOX, true},
        {PROPS_TEC, GEOM_BOX, PROPS_THV, GEOM_BOX, false},
        {PROPS_SBL, GEOM_BOX, PROPS_HS3, GEOM_BOX, false},
        // Earlier cylinders and prisms are cut by boxes only.
        {PROPS_SBL, GEOM_BOX, PROPS_SBL, GEOM_CYLINDER, true},
        {PROPS_SBL, GEOM_RECT, PROPS_SBL, GEOM_CYLINDER, false},
        {PROPS_CUT, GEOM_CUTOUT_BOX, PROPS_PPR, GEOM_PRISM, true},
        // Pairs of other shapes never take part.
        {PROPS_SBL, GEOM_CYLINDER, PROPS_SBL, GEOM_BOX, false},
        {PROPS_SBL, GEOM_BOX, PROPS_SBL, GEOM_BAFFLE, false},
        {PROPS_SBL, GEOM_BOX, PROPS_SBL, GEOM_ARBITRARY, false},
        // Codes outside the table.
        {-1, GEOM_BOX, PROPS_SBL, GEOM_BOX, false},
        {PROPS_SBL, GEOM_BOX, kPropsKindCount, GEOM_BOX, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.laterProps) + "/" + std::to_string(c.laterGeom) + " on " +
                     std::to_string(c.earlierProps) + "/" + std::to_string(c.earlierGeom));
        EXPECT_EQ(KindPairCuts(c.laterProps, c.laterGeom, c.earlierProps, c.earlierGeom), c.cuts);
    }
}

TEST(KindPairRules, SplitsOnlyFlowSourceRectangleOnFluidRegionBox)
{
    EXPECT_TRUE(KindPairSplitsAtContacts(PROPS_FSR, GEOM_RECT, PROPS_RGN, GEOM_BOX));
    EXPECT_FALSE(KindPairSplitsAtContacts(PROPS_FSR, GEOM_BOX, PROPS_RGN, GEOM_BOX));
    EXPECT_FALSE(KindPairSplitsAtContacts(PROPS_FSR, GEOM_RECT, PROPS_RGN, GEOM_CUTOUT_BOX));
    EXPECT_FALSE(KindPairSplitsAtContacts(PROPS_RGN, GEOM_BOX, PROPS_FSR, GEOM_RECT));
    EXPECT_FALSE(KindPairSplitsAtContacts(PROPS_FSR, GEOM_RECT, PROPS_SBL, GEOM_BOX));
}
