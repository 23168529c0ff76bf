// The built-in material table: every material of each kind in its order, the solid category
// runs, rows whose values are fixed, physically sensible values everywhere else, and the
// reader's refusal of damaged lines with the line named.
#include "model/materials/BuiltInMaterialRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// Compares the loaded material table with lists kept here and feeds the parser small texts of its
// own. The fixture loads the table once for all its tests, which only read it, filtered by kind
// through OfKind and NamesOfKind. Counts, names and category runs describe the same rows from
// three sides, so adding, removing or moving a row usually means changing several of them
// together. The parser tests do not use the shared rows: they check how columns map to fields and
// which message a bad line gives.
constexpr double kNotSet = kMaterialValueNotSet;

// Names are compared byte for byte, including double spaces, odd spellings and the encoding of the
// degree sign, so a correction has to be made here and in the table at once. A name is not a key:
// "Aluminum 6061-T4", "Aluminum 6061-T6" and "Aluminum 6063-T5" each stand twice. Within a
// category run the order is by character code, not by alphabet, which is why the eGRAF and
// quasi-isotropic entries follow the ones starting with "Wood".
const char* const kSolidNames[] = {
    "Ablebond 84-1lmisr4",
    "Ablebond 84-ilmit1",
    "EPO-TEK H35-175MP",
    "Epoxy Resin",
    "G-10",
    "Glass epoxy",
    "Heat activated epoxy, SE 4450",
    "Lexan",
    "PVC",
    "Polystyrene",
    "Polyurethane",
    "Polyurethane foam, flexible",
    "Polyurethane foamed-in-place, rigid",
    "Polyurethane rubber l-100",
    "Polyvinyl chloride acytate, flexible",
    "Polyvinyl chloride acytate, rigid",
    "Polyvinyl chloride, flexible",
    "Polyvinyl chloride, rigid",
    "Rubber CRC",
    "Rubber GE",
    "Silicon based adhesive, SE 4420",
    "Urethane foam",
    "AlBeMet AM 162",
    "AlCu (Duralumin)",
    "AlSi (Alusil)",
    "AlSi (Silumin)",
    "Aluminum 2014-O",
    "Aluminum 2014-T4",
    "Aluminum 2014-T6",
    "Aluminum 2017",
    "Aluminum 2017-O",
    "Aluminum 2017-T4",
    "Aluminum 2024-O",
    "Aluminum 2024-T3",
    "Aluminum 2024-T4",
    "Aluminum 2024-T6",
    "Aluminum 2024-T81",
    "Aluminum 2124-O",
    "Aluminum 2124-T351",
    "Aluminum 2219-O",
    "Aluminum 2219-T31",
    "Aluminum 2219-T351",
    "Aluminum 2219-T62",
    "Aluminum 3003",
    "Aluminum 5052",
    "Aluminum 5052-H19",
    "Aluminum 5083-H112",
    "Aluminum 5086-H112",
    "Aluminum 6061-O",
    "Aluminum 6061-T4",
    "Aluminum 6061-T4",
    "Aluminum 6061-T6",
    "Aluminum 6061-T6",
    "Aluminum 6061-T8",
    "Aluminum 6063-O",
    "Aluminum 6063-T1",
    "Aluminum 6063-T4",
    "Aluminum 6063-T5",
    "Aluminum 6063-T5",
    "Aluminum 6063-T6",
    "Aluminum 7050-T73511",
    "Aluminum 7050-T7451",
    "Aluminum 7075-O",
    "Aluminum 7075-T6",
    "Aluminum 7178-O",
    "Aluminum 7178-T6",
    "Aluminum 7178-T76",
    "Aluminum 7475-T61",
    "Aluminum 7475-T761",
    "Aluminum 7475-T7651",
    "Aluminum A356-T6",
    "Beryllium copper",
    "Brass (Naval)",
    "Copper Aluminised",
    "Copper B152",
    "Copper OHFC",
    "Copper, beryllium",
    "CuMo 7525",
    "CuMo 8020",
    "CuMo 8515",
    "CuSic (70/30)",
    "Gold 80%/Sn 20%",
    "Hastelloy C",
    "INCONEL Alloy 600",
    "Invar Alloy T36",
    "MONEL Alloy 400",
    "Manganese Bronze",
    "Nichrome",
    "Steel, stainless (cr 12-13, ni 0-3)",
    "Steel, stainless (cr 16-26, ni 8-36)",
    "Steel, stainless 17-4ph",
    "Steel, stainless 17-7ph",
    "Steel, stainless 19-9dl",
    "Steel, stainless 201 and 202",
    "Steel, stainless 304",
    "Steel, stainless 321 and 347",
    "Steel, stainless 430, 430f, and 431",
    "Steel, stainless 446",
    "Steel, stainless 501 and 502",
    "Steel, stainless ca15, ca40 (cast)",
    "Steel, stainless cb30, cc50 (cast)",
    "Steel, stainless cf (cast)",
    "Steel, stainless ck, ch, hi (cast)",
    "Steel, stainless cn-7m (cast)",
    "Steel, stainless ha    (cast)",
    "Steel, stainless hc, hd (cast)",
    "Steel, stainless he    (cast)",
    "Steel, stainless hf    (cast)",
    "Steel, stainless hh, hl, hk (cast)",
    "Steel, stainless ht    (cast)",
    "Steel, stainless hu    (cast)",
    "Steel, stainless hw    (cast)",
    "Steel, stainless series 300",
    "Steel, stainless series 400",
    "Tungsten Cooper (75/25)",
    "Tungsten Cooper (80/20)",
    "Tungsten Cooper (85/15)",
    "Tungsten Cooper (90/10)",
    "Acrylic Resin",
    "Air(20°C)",
    "Air(50°C)",
    "Air(80°C)",
    "Al honeycomb 2.3",
    "Al honeycomb 3.2",
    "Al honeycomb 6.2",
    "Al honeycomb 8",
    "Alumina brick, fused (al2o3 96) (22 p)",
    "Alumina brick, high (al2o3 53) (20 p)",
    "Alumina brick, high (al2o3 83) (28 p)",
    "Alumina brick, high (al2o3 87) (22 p)",
    "Asphalt",
    "Concrete (stone mix)",
    "Concrete, stone (1-2-4 mix)",
    "Corkboard",
    "Cotton",
    "Cytec THERMGRAPH 6000X",
    "Cytec THERMGRAPH 7000X",
    "Cytec THERMGRAPH 8000X",
    "Diamond IA",
    "Diamond IIA",
    "Diamond IIB",
    "FEP",
    "Fiberglas blanket",
    "Fused quartz",
    "Glass wool",
    "Graphene sheet",
    "Graphite Foam (POCO HTC)",
    "Graphite Foam(POCOFoam)",
    "Industrial Graphite AXF-5Q",
    "Industrial Graphite AXF-5QC",
    "Iron cast",
    "Kapton",
    "Kapton GE",
    "Kapton HN",
    "Kapton Rogers",
    "MG4-230",
    "MG7-200",
    "MG7-300",
    "Nomex 410a",
    "Nomex 410b",
    "Nomex 418",
    "Paper",
    "Paraffin",
    "Plexiglas",
    "Polypropylene, copolymer",
    "Polypropylene, filled",
    "Polypropylene, moplin",
    "Quartz (Silicon dioxide)",
    "STABLCOR ST10",
    "STABLCOR ST175",
    "STABLCOR ST250",
    "STABLCOR ST325",
    "STABLCOR ST500",
    "SW carbon nanotube",
    "Sapphire (Aluminum oxide)",
    "Styrofoam",
    "Thermcon 62",
    "Thermcon 68",
    "Thermcon 76",
    "Thermcon 83",
    "Wood oak",
    "Wood pine",
    "Wood, oak, red, black  (across grain)",
    "Wood, oak, white, live (across grain)",
    "Wood, oregon pine      (across grain)",
    "Wood, pine             (with grain)",
    "eGRAF HITERM HT-1200",
    "eGRAF HITERM HT-700",
    "eGRAF SPREADSHIELD  SS1500",
    "eGRAF SPREADSHIELD  SS300",
    "eGRAF SPREADSHIELD  SS400",
    "eGRAF SPREADSHIELD  SS500",
    "eGRAF SPREADSHIELD  SS600",
    "quasi-isotropic C-fiber/Al",
    "quasi-isotropic C-fiber/Cu",
    "Alloy 42",
    "Kovar",
    "Kovar 54/29/17",
    "AlSiC 50%",
    "AlSiC 60%",
    "AlSiC 63%",
    "AlSiC 68%",
    "AlSiC 70%",
    "AlSiC 75%",
    "Alumina 85%",
    "Alumina 90%",
    "Alumina 94%",
    "Alumina 96%",
    "Alumina 99.5%",
    "Alumina porcelain, high",
    "Aluminum Nitride",
    "Aluminum Oxide",
    "BeO",
    "Beryllia 96%",
    "Boron Nitride",
    "Fused Silica",
    "MACOR",
    "Mullite",
    "Sialon",
    "Silicon Carbide",
    "Silicon Nitride",
    "Aluminum",
    "Aluminum Pure",
    "Beryllium",
    "Chromium",
    "Copper",
    "Copper Pure",
    "Gold",
    "Iron Pure",
    "Lead",
    "Molybdenum",
    "Nickel",
    "Platinum",
    "Silver",
    "Silver 99.9%",
    "Silver 99.99%",
    "Tantalum",
    "Tin",
    "Titanium",
    "Tungsten",
    "Tungsten 68",
    "Tungsten Steel, (1 % W)",
    "Tungsten Steel, (10 % W)",
    "Tungsten Steel, (5 % W)",
    "Zinc",
    "Au-Ge (88/12)",
    "Au-Sn (80/20)",
    "Au-Sn solder",
    "Bi-Sn",
    "Lead-Tin solder paste 63Sn/37Pb",
    "Pb-In (60/40)",
    "Pb-In (80/20)",
    "Pb-Sn (90/10)",
    "Pb-Sn solder",
    "SAC (SnAgCu)",
    "Sn-Ag (96.5/3.5)",
    "SnCu (99.3/0.07)",
    "SnCuNi (SN100C)",
    "Solder",
    "Solder (pb37.5, sn37.5, in25)",
    "Solder (pb39.2, sn60.8)",
    "Solder (pb50, sn50)",
    "Solder (pb60, sn40)",
    "Bakelite",
    "Duroid",
    "FR4",
    "FR4 (1 oz Cu)",
    "FR4 (2 oz Cu)",
    "FR4 (25% fibre)",
    "FR4 (30% fibre)",
    "FR4 (4 oz Cu)",
    "Plastic",
    "Plastic laminate, various types",
    "Polyamide",
    "Polyamide (Nylon)",
    "Polyamide extrusion",
    "Teflon",
    "Teflon, reinforced",
    "GaAs  20 C",
    "GaAs  50 C",
    "GaAs 1",
    "GaAs 100 C",
    "Glass 3",
    "Mylar (Dacron)",
    "Silicon",
    "Silicon Pure  20 C",
    "Silicon Pure  50 C",
    "Silicon Pure 100 C",
    "Silicone Carbide (3C-SiC)",
    "Silicone Carbide (4H-SiC)",
    "Silicone Carbide (6H-SiC)",
    "Silicone RTV",
};

// Read row by row from left to right; the column layout has no meaning.
const char* const kLiquidNames[] = {
    "Galden(tm), HT 90",       "Galden(tm), HT 110", "Galden(tm), HT 135",
    "Galden(tm), HT 200",      "Galden(tm), HT 270", "Engine Oil (300K°)",
    "Ethylene Glycol (300K°)", "Glycerin (300K°)",   "Freon, Refrigerant-12 (300K°)",
    "Mercury (300K°)",
};

// The last five are the noble gases, the ones whose monatomic flag is expected to be 1.
const char* const kGasNames[] = {
    "Air", "N2", "O2", "H2", "CO2", "He", "Ne", "Ar", "Kr", "Xe",
};

// Spellings such as "gakvanized", and the mix of "aluminum" and "aluminium", match the table as it
// stands. Changing them on one side only makes the name test fail.
const char* const kSurfaceNames[] = {
    "Magnesium carbonate",
    "White plaster",
    "White paint, 0.017 in, on aluminum",
    "Whitewash on gakvanized iron",
    "White paper",
    "White enamel on iron",
    "Aluminium oil base paint",
    "Asbestos felt",
    "Green oil base paint",
    "Bricks, red",
    "Asbestos cement board, white",
    "Marble, polished",
    "Rough concrete",
    "Concrete",
    "Grey paint",
    "Red oil base paint",
    "Asbestos, slate",
    "Linoleum, red-brown",
    "Dry sand",
    "Green roll roofing",
    "Black cupric oxide on copper",
    "Wet sand",
    "Water",
    "Black tar paper",
    "Black gloss paint",
    "Small hole in large box, furnace, or enclosure",
    "Black silk velvet",
    "Lampblack",
    "Black paint, 0.017 in, on aluminium",
    "Granite",
    "Graphite",
    "Dull brass, copper, lead",
    "Galvanized sheet iron, oxidized",
    "Galvanized iron, clean, new",
    "Aluminum foil",
    "Magnesium",
    "Chromium",
    "Polished zinc",
    "Deposited silver (optical reflector) untarnished",
    "Black sulfide on metal",
    "Black cupric oxide on sheet aluminium",
    "Cobalt oxide on polished nickel",
    "Black nickel oxide on aluminum",
    "Black chrome",
    "Optimally corrugated greys",
    "Optimally corrugated selectives",
    "Stainless-steel wire mesh",
    "Copper, treated with NaClO(2) and NaOH",
};

// "Paraffin" is also the name of a solid, so a lookup by name needs the kind as well. After it
// come the groups S, A, E, X and H. The numbers fall through the first three groups and rise
// through the last two, and a variant such as "A60H" stands before the plain "A60".
const char* const kPcmNames[] = {
    "Paraffin",     "PlusICE S117",  "PlusICE S89",  "PlusICE S83",   "PlusICE S72",
    "PlusICE S70",  "PlusICE S58",   "PlusICE S50",  "PlusICE S46",   "PlusICE S44",
    "PlusICE S34",  "PlusICE S32",   "PlusICE S30",  "PlusICE S27",   "PlusICE S25",
    "PlusICE S23",  "PlusICE S21",   "PlusICE S19",  "PlusICE S17",   "PlusICE S15",
    "PlusICE S13",  "PlusICE S10",   "PlusICE S8",   "PlusICE S7",    "PlusICE A164",
    "PlusICE A155", "PlusICE A144",  "PlusICE A133", "PlusICE A118",  "PlusICE A95",
    "PlusICE A82",  "PlusICE A70",   "PlusICE A62",  "PlusICE A60H",  "PlusICE A60",
    "PlusICE A58H", "PlusICE A58",   "PlusICE A55",  "PlusICE A53H",  "PlusICE A53",
    "PlusICE A52",  "PlusICE A50",   "PlusICE A48",  "PlusICE A46",   "PlusICE A44",
    "PlusICE A43",  "PlusICE A42",   "PlusICE A40",  "PlusICE A39",   "PlusICE A37",
    "PlusICE A36",  "PlusICE A32",   "PlusICE A29",  "PlusICE A28",   "PlusICE A26",
    "PlusICE A25H", "PlusICE A25",   "PlusICE A24",  "PlusICE A23",   "PlusICE A22H",
    "PlusICE A22",  "PlusICE A17",   "PlusICE A16",  "PlusICE A15",   "PlusICE A9",
    "PlusICE A8",   "PlusICE A6",    "PlusICE A4",   "PlusICE A3",    "PlusICE A2",
    "PlusICE E0",   "PlusICE E-2",   "PlusICE E-3",  "PlusICE E-6",   "PlusICE E-10",
    "PlusICE E-11", "PlusICE E-12",  "PlusICE E-14", "PlusICE E-15",  "PlusICE E-19",
    "PlusICE E-21", "PlusICE E-22",  "PlusICE E-26", "PlusICE E-29",  "PlusICE E-32",
    "PlusICE E-34", "PlusICE E-37",  "PlusICE E-50", "PlusICE E-75",  "PlusICE E-78",
    "PlusICE E-90", "PlusICE E-114", "PlusICE X25",  "PlusICE X30",   "PlusICE X40",
    "PlusICE X55",  "PlusICE X70",   "PlusICE X80",  "PlusICE X90",   "PlusICE X95",
    "PlusICE X120", "PlusICE X130",  "PlusICE X165", "PlusICE X180",  "PlusICE H105",
    "PlusICE H115", "PlusICE H120",  "PlusICE H160", "PlusICE H190",  "PlusICE H220",
    "PlusICE H230", "PlusICE H250",  "PlusICE H255", "PlusICE H280",  "PlusICE H285",
    "PlusICE H290", "PlusICE H300",  "PlusICE H305", "PlusICE H320",  "PlusICE H325",
    "PlusICE H335", "PlusICE H355",  "PlusICE H380", "PlusICE H395",  "PlusICE H425",
    "PlusICE H430", "PlusICE H485",  "PlusICE H500", "PlusICE H500A", "PlusICE H525",
    "PlusICE H535", "PlusICE H610",  "PlusICE H640", "PlusICE H650",  "PlusICE H690",
    "PlusICE H695", "PlusICE H700",  "PlusICE H705", "PlusICE H705A", "PlusICE H725",
    "PlusICE H755", "PlusICE H845",  "PlusICE H885",
};

/// Category indices of the solids' runs, in table order, with the length of each run.
struct TCategoryRun
{
    // An index that MaterialCategoryName accepts, the same number that a row stores in its
    // category field.
    int category;
    int length;
};
// The lengths add up to 292, the number of solids. The first entry covers solids 0 to 21 as Resins
// (6), the second covers 22 to 117 as Alloys (0), and so on. The runs are not in the order of the
// category indices. A new solid lengthens its run by one and also needs its name in kSolidNames
// and higher totals in the block test.
const TCategoryRun kSolidCategoryRuns[] = {
    {6, 22}, {0, 96}, {8, 77}, {1, 3}, {3, 23}, {5, 24}, {2, 18}, {4, 15}, {7, 14},
};

// Used only to label failures in traces; no expectation depends on these words.
const char* KindText(EMaterialKind kind)
{
    // Has no default label, so a compiler that warns about unhandled enumerators can point here
    // when a kind is added.
    switch (kind)
    {
    case EMaterialKind::Solid:
        return "solid";
    case EMaterialKind::Liquid:
        return "liquid";
    case EMaterialKind::Gas:
        return "gas";
    case EMaterialKind::Surface:
        return "surface";
    case EMaterialKind::PCM:
        return "pcm";
    }
    // Reached only by a value outside the enumerators above; it keeps the function returning a
    // valid string.
    return "?";
}

// Holds the table as state shared by the whole suite. The helpers dereference s_rows unchecked, so
// they may be called only between suite set-up and tear-down.
class BuiltInMaterialRowsTest : public testing::Test
{
protected:
    // The framework calls this once before the first test of the suite, so the table is read a
    // single time rather than for each test.
    static void SetUpTestSuite()
    {
        s_rows = new std::vector<TBuiltInMaterialRow>(LoadBuiltInMaterialRows());
    }
    static void TearDownTestSuite()
    {
        delete s_rows;
        // Cleared so that no dangling pointer is left, and so that a repeated run of the suite
        // starts from the same state as the first.
        s_rows = nullptr;
    }

    // Returns the rows in table order, which the name, run and first-or-last checks rely on. The
    // pointers lead into the shared vector and stay valid only while it is neither changed nor
    // deleted.
    static std::vector<const TBuiltInMaterialRow*> OfKind(EMaterialKind kind)
    {
        std::vector<const TBuiltInMaterialRow*> rows;
        for (const TBuiltInMaterialRow& row : *s_rows)
        {
            if (row.kind == kind)
                rows.push_back(&row);
        }
        return rows;
    }

    // Copies the names as plain strings, in the same order as OfKind, so they can be compared
    // directly with the lists above.
    static std::vector<std::string> NamesOfKind(EMaterialKind kind)
    {
        std::vector<std::string> names;
        for (const TBuiltInMaterialRow* row : OfKind(kind))
            names.push_back(row->name.str());
        return names;
    }

    // A change made by one test would be seen by those that run after it, so tests must treat the
    // rows as read-only.
    static std::vector<TBuiltInMaterialRow>* s_rows;
};

// A static member that is not inline needs this definition outside the class. It is null until
// SetUpTestSuite runs.
std::vector<TBuiltInMaterialRow>* BuiltInMaterialRowsTest::s_rows = nullptr;

} // namespace

TEST_F(BuiltInMaterialRowsTest, KindsFollowEachOtherInBlocks)
{
    const struct
    {
        EMaterialKind kind;
        // These add up to 503, the size asserted below. Liquids thus start at row 292, gases at
        // 302, surfaces at 312 and phase change materials at 360, with the last row at 502.
        int count;
    } blocks[] = {
        {EMaterialKind::Solid, 292},  {EMaterialKind::Liquid, 10}, {EMaterialKind::Gas, 10},
        {EMaterialKind::Surface, 48}, {EMaterialKind::PCM, 143},
    };
    // Must come before the loop and stop the test on failure: the block counts total 503, so this
    // size is what keeps every index in range.
    ASSERT_EQ(s_rows->size(), 503u);
    // Runs on across the blocks instead of restarting, so a single row out of place shifts the
    // comparison and is reported with its absolute row number.
    size_t index = 0;
    for (const auto& block : blocks)
    {
        SCOPED_TRACE(KindText(block.kind));
        for (int i = 0; i < block.count; ++i, ++index)
            ASSERT_EQ((*s_rows)[index].kind, block.kind) << "row " << index;
    }
}

TEST_F(BuiltInMaterialRowsTest, NamesOfEachKindInOrder)
{
    const struct
    {
        EMaterialKind kind;
        std::vector<std::string> names;
    } kinds[] = {
        {EMaterialKind::Solid, {std::begin(kSolidNames), std::end(kSolidNames)}},
        {EMaterialKind::Liquid, {std::begin(kLiquidNames), std::end(kLiquidNames)}},
        {EMaterialKind::Gas, {std::begin(kGasNames), std::end(kGasNames)}},
        {EMaterialKind::Surface, {std::begin(kSurfaceNames), std::end(kSurfaceNames)}},
        {EMaterialKind::PCM, {std::begin(kPcmNames), std::end(kPcmNames)}},
    };
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(KindText(kind.kind));
        const std::vector<std::string> names = NamesOfKind(kind.kind);
        // Equal sizes make the indexing below valid for both lists. A mismatch ends the whole
        // test, so the kinds after it are not compared in that run.
        ASSERT_EQ(names.size(), kind.names.size());
        // Goes on after a difference. One inserted row therefore reports each later name that no
        // longer lines up, and the first failure marks the place.
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(names[i], kind.names[i]) << "row " << i << " of its kind";
    }
}

TEST_F(BuiltInMaterialRowsTest, SolidsRunThroughTheCategoriesInOrder)
{
    const std::vector<const TBuiltInMaterialRow*> solids = OfKind(EMaterialKind::Solid);
    // Counts through the solids only and continues from one run to the next.
    size_t index = 0;
    for (const TCategoryRun& run : kSolidCategoryRuns)
    {
        SCOPED_TRACE(MaterialCategoryName(run.category));
        for (int i = 0; i < run.length; ++i, ++index)
        {
            // Stops before reading past the end when the runs promise more solids than the table
            // has.
            ASSERT_LT(index, solids.size());
            EXPECT_EQ(solids[index]->category, run.category) << solids[index]->name;
        }
    }
    // Catches the opposite case, solids left over after the last run, which the loop would never
    // look at.
    EXPECT_EQ(index, solids.size());
    for (const TBuiltInMaterialRow& row : *s_rows)
    {
        if (row.kind != EMaterialKind::Solid)
        {
            // Lines of the other kinds have no category column, yet their rows carry Others. Since
            // 77 solids are in Others too, the category alone does not tell whether a row is a
            // solid; the kind does.
            EXPECT_EQ(row.category, kMaterialCategoryOthers) << row.name;
        }
    }
}

TEST_F(BuiltInMaterialRowsTest, FixedRowsHoldExactlyTheirValues)
{
    const struct
    {
        EMaterialKind kind;
        const char* name;
        int occurrence; ///< 0 for the first row of that name, 1 for the second
        // Given in slot order, with kNotSet where the table leaves a value open. The length must
        // be the value count of the kind: five for solids and liquids, four for gases, two for
        // surfaces and six for phase change materials.
        std::vector<double> values;
        int categoryOrFlag; ///< solid: category; gas: monatomic flag; else unused
    } cases[] = {
        {EMaterialKind::Solid, "Ablebond 84-1lmisr4", 0, {2.49236, 2.49236, 2.49236, 3500, 745}, 6},
        {EMaterialKind::Solid,
         "Heat activated epoxy, SE 4450",
         0,
         {1.88, 1.88, 1.88, kNotSet, kNotSet},
         6},
        {EMaterialKind::Solid, "Aluminum 6061-T6", 0, {167, 167, 167, 2700, 896}, 0},
        {EMaterialKind::Solid,
         "Aluminum 6061-T6",
         1,
         {167.473, 167.473, 167.473, 2702.31, 879.265},
         0},
        {EMaterialKind::Solid, "Graphite Foam (POCO HTC)", 0, {70, 70, 245, 0.9, 1000}, 8},
        {EMaterialKind::Solid, "STABLCOR ST325", 0, {97, 97, 3, 1580, 830}, 8},
        {EMaterialKind::Solid, "Copper", 0, {391.162, 391.162, 391.162, 8938.31, 385.202}, 5},
        {EMaterialKind::Solid, "FR4", 0, {0.3, 0.3, 0.3, 1200, 880}, 4},
        {EMaterialKind::Solid,
         "Silicone RTV",
         0,
         {0.209409, 0.209409, 0.209409, 1249.44, 1172.35},
         7},
        {EMaterialKind::Liquid,
         "Engine Oil (300K°)",
         0,
         {0.145, 884.1, 1909, 0.05481, 0.000638},
         0},
        {EMaterialKind::Liquid, "Mercury (300K°)", 0, {8.54, 13529, 139.3, 0.001522, 0.00018}, 0},
        {EMaterialKind::Gas, "Air", 0, {28.96, 1007, 3.711, 78.6}, 0},
        {EMaterialKind::Gas, "He", 0, {4, 5194, 2.551, 10.22}, 1},
        {EMaterialKind::Gas, "Ar", 0, {39.944, 520, 3.542, 93.3}, 1},
        {EMaterialKind::Surface, "Magnesium carbonate", 0, {0.79, 0.033}, 0},
        {EMaterialKind::Surface, "Aluminum foil", 0, {0.05, 0.15}, 0},
        {EMaterialKind::PCM, "Paraffin", 0, {0.2, 790, 2890, 173400, 328.15, 0.1}, 0},
        {EMaterialKind::PCM, "PlusICE E0", 0, {0.58, 1000, 4186, 332000, 273.15, 0.1}, 0},
        {EMaterialKind::PCM, "PlusICE H885", 0, {0.589, 2290, 1575, 236000, 1158.15, 0.1}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " #" + std::to_string(c.occurrence));
        const TBuiltInMaterialRow* found = nullptr;
        int seen = 0;
        for (const TBuiltInMaterialRow* row : OfKind(c.kind))
        {
            // The counter goes up only when the name matches, because && skips the right side
            // otherwise. For the second "Aluminum 6061-T6" the first match compares 0 with 1 and
            // fails, and the next compares 1 with 1 and is taken. Further matches have higher
            // numbers and cannot replace it.
            if (row->name == c.name && seen++ == c.occurrence)
                found = row;
        }
        // Ends the test when the name is absent or has too few occurrences, since found is
        // dereferenced below.
        ASSERT_NE(found, nullptr);
        // Keeps a case from passing with some of its values left out, and keeps the index below
        // inside the row's slots.
        ASSERT_EQ(c.values.size(), static_cast<size_t>(MaterialValueCount(c.kind)));
        // Compares exactly, without a tolerance, so a table value rounded to fewer digits is
        // reported: 167.473 and 167 belong to two different rows of the same name.
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(found->values[i], c.values[i]) << "value " << i;
        if (c.kind == EMaterialKind::Solid)
        {
            EXPECT_EQ(found->category, c.categoryOrFlag);
        }
        if (c.kind == EMaterialKind::Gas)
        {
            // The same case field serves two purposes: for a gas it is compared with the flag, for
            // a solid with the category index.
            EXPECT_EQ(found->monatomic, c.categoryOrFlag);
        }
    }
    // The first and last rows of their tables.
    EXPECT_EQ(s_rows->front().name, "Ablebond 84-1lmisr4");
    // The front and back of the whole table are the first solid and the last phase change
    // material, so the inner ends of those two blocks have to be found through OfKind.
    EXPECT_EQ(OfKind(EMaterialKind::Solid).back()->name, "Silicone RTV");
    EXPECT_EQ(OfKind(EMaterialKind::PCM).front()->name, "Paraffin");
    EXPECT_EQ(s_rows->back().name, "PlusICE H885");
}

TEST_F(BuiltInMaterialRowsTest, EverySetValueIsPhysical)
{
    for (const TBuiltInMaterialRow& row : *s_rows)
    {
        SCOPED_TRACE(std::string(KindText(row.kind)) + " " + row.name.str());
        const int count = MaterialValueCount(row.kind);
        // Goes through all six slots of a row whatever its kind, so that the unused ones are
        // checked too. Only phase change materials fill all six.
        for (int i = 0; i < 6; ++i)
        {
            const double value = row.values[i];
            if (i >= count)
            {
                // A slot beyond the count must hold the marker and not a leftover number. For a
                // surface these are slots 2 to 5.
                EXPECT_EQ(value, kNotSet) << "slot " << i;
                continue;
            }
            // Only the heat activated epoxy leaves values open: its density and heat capacity.
            if (row.name == "Heat activated epoxy, SE 4450" && (i == 3 || i == 4))
            {
                // The marker is expected here, and the range checks below are meant for real
                // values, so the pass ends early.
                EXPECT_EQ(value, kNotSet) << "slot " << i;
                continue;
            }
            EXPECT_TRUE(std::isfinite(value)) << "slot " << i;
            // Zero is refused as well, so a value that is not known has to be left open in the
            // table and not entered as 0.
            EXPECT_GT(value, 0.0) << "slot " << i;
            if (row.kind == EMaterialKind::Surface)
            {
                // Both surface values are fractions, so 1 is the upper limit.
                EXPECT_LE(value, 1.0) << "slot " << i;
            }
        }
        if (row.kind == EMaterialKind::Gas)
        {
            // Decided by name and not by the flag itself, so a wrong flag in the table cannot
            // confirm itself. A monatomic gas added to the table has to be added here too.
            const bool noble = row.name == "He" || row.name == "Ne" || row.name == "Ar" ||
                               row.name == "Kr" || row.name == "Xe";
            EXPECT_EQ(row.monatomic, noble ? 1 : 0);
        }
        else
        {
            // Not set is a state apart from 0: 0 says that a gas is not monatomic, while the
            // marker says that the question does not arise for this kind or was left open.
            EXPECT_EQ(row.monatomic, kMaterialFlagNotSet);
        }
        if (row.kind == EMaterialKind::PCM)
        {
            // The last slot is the same for every phase change material, so a row with another
            // value there fails even though it would pass the range checks.
            EXPECT_EQ(row.values[5], 0.1);
        }
    }
}

TEST_F(BuiltInMaterialRowsTest, PhaseChangeMeltingPointsFollowTheirNames)
{
    // "PlusICE A60H" melts at 60 degC, "PlusICE E-10" at -10 degC: the number after the letter.
    for (const TBuiltInMaterialRow* row : OfKind(EMaterialKind::PCM))
    {
        const std::string name = row->name.str();
        // Skips "Paraffin", whose name carries no temperature.
        if (!name.starts_with("PlusICE "))
            continue;
        SCOPED_TRACE(name);
        // The prefix takes 8 characters and the letter stands at index 8, so the number starts at
        // 9. std::stod stops at the first character that cannot belong to it: "60H" gives 60,
        // "500A" gives 500 and "-10" keeps its sign. It throws if no number follows the letter.
        const double celsius = std::stod(name.substr(9));
        // Slot 4 is in kelvin: "A60H" must hold 333.15 and "E-10" 263.15. The small tolerance
        // absorbs the rounding of the addition.
        EXPECT_NEAR(row->values[4], celsius + 273.15, 1e-9);
    }
}

TEST_F(BuiltInMaterialRowsTest, ReadsColumnsByKind)
{
    // Packs the accepted variations into one text: a byte order mark before a comment, an empty
    // line, a line ending in carriage return and line feed, exponent notation, "-" for an open
    // value, and a last line without a line break. Two of the eight lines yield no row, which
    // leaves six.
    const char* const text =
        "\xEF\xBB\xBF# comment\n"
        "\n"
        "solid\tSteel, stainless ha    (cast)\t26\t26\t2.6e1\t-\t460\tAlloys\r\n"
        "gas\tXe\t131.29\t158\t1\t4.047\t231\n"
        "gas\tUnknown gas\t1\t2\t-\t3\t4\n"
        "liquid\tOil\t0.1\t900\t1900\t-\t0.0007\n"
        "surface\tPaint\t0.9\t0.25\n"
        "pcm\tWax\t0.2\t800\t2200\t2e5\t333.15\t0.1";
    const std::vector<TBuiltInMaterialRow> rows = ParseBuiltInMaterialRows(text);
    ASSERT_EQ(rows.size(), 6u);

    EXPECT_EQ(rows[0].kind, EMaterialKind::Solid);
    // Only tabs separate columns, so the run of four spaces inside the name must survive.
    EXPECT_EQ(rows[0].name, "Steel, stainless ha    (cast)");
    EXPECT_EQ(rows[0].values[2], 26.0);
    EXPECT_EQ(rows[0].values[3], kNotSet);
    EXPECT_EQ(rows[0].values[4], 460.0);
    EXPECT_EQ(rows[0].values[5], kNotSet);
    // Alloys is index 0. The match also shows that the carriage return was removed, since the
    // category is the last column on that line and is compared as a whole.
    EXPECT_EQ(rows[0].category, 0);

    EXPECT_EQ(rows[1].kind, EMaterialKind::Gas);
    // The flag is the fifth column, between the values. It goes to its own field and the values
    // close up around it, so 4.047 lands in slot 2 and 231 in slot 3.
    EXPECT_EQ(rows[1].monatomic, 1);
    EXPECT_EQ(rows[1].values[1], 158.0);
    EXPECT_EQ(rows[1].values[2], 4.047);
    EXPECT_EQ(rows[1].values[3], 231.0);
    EXPECT_EQ(rows[1].values[4], kNotSet);
    // A "-" in the flag column gives the marker and not 0.
    EXPECT_EQ(rows[2].monatomic, kMaterialFlagNotSet);

    EXPECT_EQ(rows[3].values[3], kNotSet);
    // The open value before it keeps its slot, so the last number stays in slot 4 instead of
    // moving up.
    EXPECT_EQ(rows[3].values[4], 0.0007);
    EXPECT_EQ(rows[4].kind, EMaterialKind::Surface);
    EXPECT_EQ(rows[4].values[1], 0.25);
    EXPECT_EQ(rows[5].kind, EMaterialKind::PCM);
    EXPECT_EQ(rows[5].values[3], 200000.0);
    // Comes from the end of the text, where no line break follows.
    EXPECT_EQ(rows[5].values[5], 0.1);

    // Empty text is not an error: it gives no rows and throws nothing.
    EXPECT_TRUE(ParseBuiltInMaterialRows("").empty());
}

TEST_F(BuiltInMaterialRowsTest, DamagedLineIsNamedByNumber)
{
    const std::string good = "# kind, name, values\n"
                             "surface\tPaint\t0.9\t0.25\n"
                             "\n";
    // Columns are counted from 1 with the kind first, so column 3 is the first value. The line
    // with spaces is a single column and is reported for its kind, not its column count. Kinds and
    // categories are case-sensitive. Hexadecimal, nan, inf and 1e999, which is too large for a
    // double, are refused as numbers. "Invalid" is the text MaterialCategoryName gives for a bad
    // index, and it must not be accepted as a category.
    const struct
    {
        const char* line;
        const char* reason; ///< text the message must contain
    } cases[] = {
        {"surface\tPaint\t0.9", "has 4 tab-separated columns, this one has 3"},
        {"surface\tPaint\t0.9\t0.25\t1", "this one has 5"},
        {"surface Paint 0.9 0.25", "unknown material kind"},
        {"Solid\tCopper\t1\t1\t1\t1\t1\tMetals", "unknown material kind \"Solid\""},
        {"surface\t\t0.9\t0.25", "name is empty"},
        {"surface\tPaint\t0,9\t0.25", "column 3 \"0,9\" is not a number"},
        {"surface\tPaint\t0.9\t", "column 4 \"\" is not a number"},
        {"surface\tPaint\t0x1p3\t0.25", "not a number"},
        {"surface\tPaint\t0.9x\t0.25", "not a number"},
        {"surface\tPaint\tnan\t0.25", "not a number"},
        {"surface\tPaint\tinf\t0.25", "not a number"},
        {"surface\tPaint\t1e999\t0.25", "not a number"},
        {"surface\tPaint\t--\t0.25", "not a number"},
        {"gas\tHe\t4\t5194\t2\t2.551\t10.22", "column 5 \"2\" is not 0 or 1"},
        {"gas\tHe\t4\t5194\ttrue\t2.551\t10.22", "is not 0 or 1"},
        {"solid\tCopper\t1\t1\t1\t1\t1\tmetals", "column 8 \"metals\" is not a solid category"},
        {"solid\tCopper\t1\t1\t1\t1\t1\tInvalid", "is not a solid category"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        // Valid lines follow the damaged one too, so the reader has to refuse the text as a whole
        // even though good rows stand on both sides.
        const std::string text = good + c.line + "\n" + good;
        // Caught by hand instead of with EXPECT_THROW, because the line number and the message are
        // examined as well. An exception of another type is not caught here and fails the test.
        try
        {
            (void)ParseBuiltInMaterialRows(text, "test table");
            // Reached only when parsing returned normally. It records the failure without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        }
        catch (const CMaterialTableException& e)
        {
            EXPECT_EQ(e.GetLine(), 4);
            const std::string message = e.what();
            // The message opens with the source name passed as the second argument, then the line
            // number, so a reader of the error can find the place.
            EXPECT_TRUE(message.starts_with("test table, line 4: ")) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
}

TEST_F(BuiltInMaterialRowsTest, CategoryNames)
{
    // The position in this list is the index stored in rows and used in kSolidCategoryRuns, so
    // reordering the categories changes the meaning of those numbers.
    const char* const names[] = {"Alloys", "Leadframes", "Solders",        "Ceramics", "Laminates",
                                 "Metals", "Resins",     "Semiconductors", "Others"};
    // Ends the test if the count differs, since the list and the loop below are written for nine
    // entries.
    ASSERT_EQ(MaterialCategoryCount(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_STREQ(MaterialCategoryName(i), names[i]);
    // One past the last index and a negative one both give a fixed text, so callers can print any
    // index without checking it first.
    EXPECT_STREQ(MaterialCategoryName(9), "Invalid");
    EXPECT_STREQ(MaterialCategoryName(-1), "Invalid");
}
