// The user parameters: their stored forms against hand-built bytes (links stored once through
// the object map, links to parameters outside the library dropped), values with their index
// rules, links kept symmetric, renaming in formulas and the formula links.
#include "studies/CCmdParameter.h"

#include "tests/document/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace settings_bytes;

// Checks writer and reader against the same hand-built bytes, so a mistake made alike on both
// sides cannot cancel out, as it could in a plain round trip.
TEST(CCmdParameterTest, LibraryStoresLinkedParametersOnce)
{
    CCmdParametersLib lib;
    auto* width = new CCmdParameter;
    width->name = "w";
    width->values = {0.1, 0.2};
    auto* twice = new CCmdParameter;
    twice->name = "t";
    twice->formula = "2*w";
    twice->dependencyKind = 2;
    // The link is entered by hand at both ends. The stored form lists masters and dependents
    // separately, so each side has to be filled for the expected bytes to match.
    twice->masters.push_back(width);
    width->dependents.push_back(twice);
    lib.Add(width);
    lib.Add(twice);

    // Indices of the map: the library's class 1 and object 2, CCmdParameter 3, "w" 4, "t" 5;
    // "t" is written inside "w" as its dependent.
    const Bytes expected = Cat({NewClass("CCmdParametersLib", 0),
                                Int(2),
                                NewClass("CCmdParameter", 0),
                                Text("w"),
                                Int(-1),
                                Int(2),
                                Dbl(0.1),
                                Dbl(0.2),
                                Int(0),
                                Int(1),
                                Word(0x8003),
                                Text("t"),
                                Int(-1),
                                Int(0),
                                Int(1),
                                Word(4),
                                Int(0),
                                Text("2*w"),
                                Int(2),
                                Text(""),
                                Int(0),
                                Word(5)});
    // A record runs: name, a number, value count and values, master count and masters, dependent
    // count and dependents, formula, dependency kind. Word(0x8003) is the class flag 0x8000 with
    // index 3, so "t" starts a new object of a class already named. Inside it Word(4) points back
    // to "w". After "t" ends, Text("") and Int(0) finish "w", and the final Word(5) is the
    // library's second entry, a reference to the "t" already written.
    EXPECT_EQ(StoreObject(&lib), expected);

    const auto back = LoadObject<CCmdParametersLib>(expected);
    ASSERT_EQ(back->GetCount(), 2);
    CCmdParameter* w = back->FindByName("w");
    CCmdParameter* t = back->FindByName("t");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->masters.size(), 1u);
    // Pointers are compared, not contents: the master read inside "t" has to be the very object
    // the library lists as "w".
    EXPECT_EQ(t->masters[0], w);
    EXPECT_EQ(w->dependents, std::vector<CCmdParameter*>{t});
    EXPECT_EQ(w->values, (std::vector<double>{0.1, 0.2}));
    EXPECT_EQ(t->formula, "2*w");
}

TEST(CCmdParameterTest, LinksOutsideTheLibraryAreDropped)
{
    // One parameter whose master is a parameter the library does not hold.
    const Bytes bytes =
        Cat({NewClass("CCmdParametersLib", 0), Int(1), NewClass("CCmdParameter", 0), Text("a"),
             Int(-1), Int(0), Int(1), Word(0x8003), Text("stray"), Int(-1), Int(0), Int(0), Int(0),
             Text(""), Int(0), Int(0), Text(""), Int(1)});
    // The bytes after Int(1), the master count of "a", hold a whole new parameter "stray". It has
    // to be read to its end, or the remaining fields of "a" (no dependents, empty formula, kind 1)
    // would be taken from the wrong place. Only then can the link be dropped.
    const auto lib = LoadObject<CCmdParametersLib>(bytes);
    ASSERT_EQ(lib->GetCount(), 1);
    EXPECT_TRUE(lib->GetAt(0)->masters.empty());

    // A count of 0x10000000 with nothing behind it has to end in the archive's end-of-file error.
    EXPECT_EQ(
        ReadFailure<CCmdParametersLib>(Cat({NewClass("CCmdParametersLib", 0), Int(0x10000000)})),
        CArchiveException::endOfFile);
    // Word(0) is the null object tag. A library entry may not be null, and this is reported
    // differently from a list that runs out of bytes.
    EXPECT_EQ(
        ReadFailure<CCmdParametersLib>(Cat({NewClass("CCmdParametersLib", 0), Int(1), Word(0)})),
        CArchiveException::genericException);
    // Written by a newer program: refused with the archive's own message.
    EXPECT_EQ(ReadFailure<CCmdParametersLib>(Cat({NewClass("CCmdParametersLib", 1), Int(0)})),
              CArchiveException::badSchema);
    // The parameter's schema is checked apart from the library's: here the library has the
    // accepted schema 0 and only its entry carries 1.
    EXPECT_EQ(ReadFailure<CCmdParametersLib>(
                  Cat({NewClass("CCmdParametersLib", 0), Int(1), NewClass("CCmdParameter", 1),
                       Text("a"), Int(-1), Int(0), Int(0), Int(0), Text(""), Int(0)})),
              CArchiveException::badSchema);
}
} // namespace

// ---- Values, links and renaming ---------------------------------------------------------------

namespace
{
/// A library of counted parameters, each made with its name, kind and values.
struct ParameterLibrary
{
    CCmdParametersLib lib;

    // Returns a borrowed pointer that is good while the library holds the parameter. Names need
    // not be unique: the quantity number test adds nine parameters called "x". The formula is only
    // set as text here; tests that need links make them with Link or LinkFormula.
    CCmdParameter* Add(const char* name, int kind = CCmdParameter::kIndependent,
                       std::vector<double> values = {}, const char* formula = "")
    {
        auto* parameter = new CCmdParameter;
        parameter->SetName(name);
        parameter->SetDependencyKind(kind);
        parameter->values = std::move(values);
        parameter->SetFormula(formula);
        lib.Add(parameter);
        return parameter;
    }
};

// The dependent comes first, the master second. The order of the calls matters to the tests, since
// they compare the masters and dependents lists element by element.
void Link(CCmdParameter* dependent, CCmdParameter* master)
{
    master->AddDependent(dependent);
    dependent->AddMaster(master);
}

/// Every link is seen from both ends.
void ExpectSymmetric(const CCmdParametersLib& lib)
{
    // The first inner loop compares counts, not mere presence: a master listed twice by p must
    // list p twice as well.
    for (int i = 0; i < lib.GetCount(); ++i)
    {
        const CCmdParameter* p = lib.GetAt(i);
        for (const CCmdParameter* master : p->masters)
            EXPECT_EQ(std::count(master->dependents.begin(), master->dependents.end(), p),
                      std::count(p->masters.begin(), p->masters.end(), master))
                << p->GetName() << " and " << master->GetName();
        // Covers the direction the loop above cannot see: a dependent that p still lists although
        // that parameter no longer names p as a master.
        for (const CCmdParameter* dependent : p->dependents)
            EXPECT_TRUE(dependent->HasMaster(p)) << p->GetName() << " and " << dependent->GetName();
    }
}
} // namespace

TEST(CCmdParameterTest, ValueOperationsFollowTheirIndexRules)
{
    // removeResult does not say whether something was removed. With {1, 2, 3}, index -1 returns 1
    // and changes nothing, while index 3 returns 0. With no values, -1 returns 0 as well.
    struct Case
    {
        const char* what;
        std::vector<double> values;
        int index;
        int removeResult;
        std::vector<double> afterRemove;
    };
    const Case cases[] = {
        {"no values", {}, 0, 0, {}},
        {"no values, negative index", {}, -1, 0, {}},
        {"negative index changes nothing", {1, 2, 3}, -1, 1, {1, 2, 3}},
        {"first", {1, 2, 3}, 0, 1, {2, 3}},
        {"middle keeps the order", {1, 2, 3}, 1, 1, {1, 3}},
        {"last", {1, 2, 3}, 2, 1, {1, 2}},
        {"past the end", {1, 2, 3}, 3, 0, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCmdParameter parameter;
        for (const double v : c.values)
            EXPECT_EQ(parameter.AddValue(v), 1);
        const bool inside = c.index >= 0 && c.index < static_cast<int>(c.values.size());
        // The value -99 occurs in no case, so finding it again proves that a failed GetValue
        // leaves its output argument alone.
        double value = -99.0;
        EXPECT_EQ(parameter.GetValue(c.index, value), inside ? 1 : 0);
        EXPECT_EQ(value, inside ? c.values[static_cast<std::size_t>(c.index)] : -99.0);
        EXPECT_EQ(parameter.SetValue(c.index, 42.0), inside ? 1 : 0);
        if (inside)
        {
            EXPECT_EQ(parameter.values[static_cast<std::size_t>(c.index)], 42.0);
        }
        // SetValue has just put 42 into the list, for example {1, 42, 3} for index 1, so the
        // values are restored before RemoveValue is compared with afterRemove.
        parameter.values = c.values;
        EXPECT_EQ(parameter.RemoveValue(c.index), c.removeResult);
        EXPECT_EQ(parameter.values, c.afterRemove);
        // Clearing returns 1 even when the list is already empty, as it is in the first two cases.
        EXPECT_EQ(parameter.ClearValues(), 1);
        EXPECT_EQ(parameter.GetValueCount(), 0);
    }
}

TEST(CCmdParameterTest, MinimumAndMaximum)
{
    // When found is 0, min and max are expected to keep the -7 they start with. The function
    // parameter case does this although it is given the values 1 and 2, so kind 2 has no minimum
    // or maximum of its own.
    struct Case
    {
        const char* what;
        std::vector<double> values;
        int kind;
        int found;
        double min;
        double max;
    };
    const Case cases[] = {
        {"no values", {}, 0, 0, -7, -7},
        {"function parameter", {1, 2}, 2, 0, -7, -7},
        {"all negative", {-10, -5}, 0, 1, -10, -5},
        {"unordered", {3, -1, 8, 0}, 0, 1, -1, 8},
        {"linked: its own list", {0.5}, 1, 1, 0.5, 0.5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCmdParameter parameter;
        parameter.values = c.values;
        parameter.SetDependencyKind(c.kind);
        double min = -7.0;
        double max = -7.0;
        EXPECT_EQ(parameter.GetMinValue(min), c.found);
        EXPECT_EQ(parameter.GetMaxValue(max), c.found);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(max, c.max);
    }
}

TEST(CCmdParameterTest, AMillionValuesWork)
{
    CCmdParametersLib lib;
    auto* parameter = new CCmdParameter;
    lib.Add(parameter);
    for (int i = 0; i < 1000000; ++i)
        (void)parameter->AddValue(i * 0.001);
    double min = 0.0;
    double max = 0.0;
    ASSERT_EQ(parameter->GetMinValue(min), 1);
    ASSERT_EQ(parameter->GetMaxValue(max), 1);
    EXPECT_EQ(min, 0.0);
    // The expected value is computed by the same expression that filled the list, so exact
    // comparison holds although 0.001 has no exact binary form.
    EXPECT_EQ(max, 999999 * 0.001);
    EXPECT_EQ(parameter->RemoveValue(0), 1);
    EXPECT_EQ(parameter->GetValueCount(), 999999);

    const auto back = LoadObject<CCmdParametersLib>(StoreObject(&lib));
    ASSERT_EQ(back->GetCount(), 1);
    // The doubles must come back exactly, with no tolerance. The comparison runs after the first
    // value was removed, so 999999 values are stored and read.
    EXPECT_TRUE(back->GetAt(0)->values == parameter->values);
}

TEST(CCmdParameterTest, UnlinkKeepsEveryOtherLinkSymmetric)
{
    ParameterLibrary p;
    CCmdParameter* a = p.Add("a", 0, {1, 2});
    CCmdParameter* b = p.Add("b", 0, {3});
    CCmdParameter* linked = p.Add("l", 1, {5, 6});
    CCmdParameter* f = p.Add("f", 2, {}, "a+b");
    CCmdParameter* g = p.Add("g", 2, {}, "a*2");
    // After these four calls the dependents of a are linked, f and g, in that order, and f has the
    // masters a and b.
    Link(linked, a);
    Link(f, a);
    Link(f, b);
    Link(g, a);
    ExpectSymmetric(p.lib);

    f->Unlink();
    EXPECT_TRUE(f->masters.empty());
    EXPECT_TRUE(f->dependents.empty());
    // Taking f out of the middle keeps the order of the others: linked, f, g becomes linked, g.
    EXPECT_EQ(a->dependents, (std::vector<CCmdParameter*>{linked, g}));
    EXPECT_TRUE(b->dependents.empty());
    EXPECT_EQ(g->HasMaster(a), 1);
    EXPECT_EQ(f->HasMaster(a), 0);
    ExpectSymmetric(p.lib);

    // Unlinking a master frees its dependents of it.
    a->Unlink();
    // Both had a as their only master, so their lists end up empty although Unlink was called on a
    // alone.
    EXPECT_TRUE(linked->masters.empty());
    EXPECT_TRUE(g->masters.empty());
    ExpectSymmetric(p.lib);
}

TEST(CCmdParameterTest, CloneCopiesEverythingButTheIdentity)
{
    ParameterLibrary p;
    CCmdParameter* a = p.Add("a", 0, {1, 2});
    CCmdParameter* f = p.Add("f", 2, {}, "a*3");
    f->SetType(9);
    Link(f, a);
    // The holder keeps the clone, which no library owns. Its reference is the single one counted
    // at the end of the test.
    const ObjRefHolder<CCmdParameter> copy(f->Clone());
    EXPECT_EQ(copy->GetName(), "f");
    EXPECT_EQ(copy->GetFormula(), "a*3");
    EXPECT_EQ(copy->GetType(), 9);
    EXPECT_EQ(copy->GetDependencyKind(), 2);
    // The masters are compared as pointers: the clone refers to the same a as f does, not to a
    // copy of it.
    EXPECT_EQ(copy->masters, f->masters);
    EXPECT_NE(copy->GetObjectId(), f->GetObjectId());
    EXPECT_EQ(copy->GetRefCount(), 1);
}

TEST(CCmdParameterTest, LinksSurviveAnArchiveRoundTripAsTheLibrarysObjects)
{
    ParameterLibrary p;
    CCmdParameter* a = p.Add("a", 0, {1, 2});
    CCmdParameter* b = p.Add("b", 0, {3, 4});
    CCmdParameter* linked = p.Add("l", 1, {5, 6});
    CCmdParameter* f = p.Add("f", 2, {}, "a+b");
    Link(linked, b);
    Link(f, a);
    Link(f, b);

    // Storing a leads into its dependent f, and from there into the master b, before b's own turn
    // in the library. The order of the loaded library must therefore come from its list and not
    // from the order in which objects first appear in the bytes.
    const auto back = LoadObject<CCmdParametersLib>(StoreObject(&p.lib));
    ASSERT_EQ(back->GetCount(), 4);
    CCmdParameter* a2 = back->GetAt(0);
    CCmdParameter* b2 = back->GetAt(1);
    CCmdParameter* l2 = back->GetAt(2);
    CCmdParameter* f2 = back->GetAt(3);
    EXPECT_EQ(f2->masters, (std::vector<CCmdParameter*>{a2, b2}));
    EXPECT_EQ(l2->masters, std::vector<CCmdParameter*>{b2});
    // The order is that of the Link calls: linked was tied to b before f was.
    EXPECT_EQ(b2->dependents, (std::vector<CCmdParameter*>{l2, f2}));
    EXPECT_EQ(a2->dependents, std::vector<CCmdParameter*>{f2});
    ExpectSymmetric(*back);
    // One reference each: the library's.
    for (int i = 0; i < back->GetCount(); ++i)
        EXPECT_EQ(back->GetAt(i)->GetRefCount(), 1);
}

TEST(CCmdParameterTest, RenameChangesWholeNamesOnly)
{
    struct Case
    {
        const char* before;
        const char* after;
    };
    // Renaming a to b.
    const Case cases[] = {
        {"a", "b"},
        {"a*2+ab", "b*2+ab"},
        {"ab+1", "ab+1"},
        {"ba+a", "ba+b"},
        // A blank or a tab is no separator.
        {"a +1", "a +1"},
        {"a\t*a", "a\t*b"},
        {"(a)^a/a", "(b)^b/b"},
        {"sin(a)+a1+_a", "sin(b)+a1+_a"},
        // The search keeps letter case.
        {"A*2+2*a", "A*2+2*b"},
        {"", ""},
    };
    // A name counts as whole only between separators or the ends of the text. In "a\t*a" the first
    // a is followed by a tab and stays, while the second stands between * and the end and becomes
    // b. In "ba+a" only the last a is a name of its own.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.before);
        ParameterLibrary p;
        CCmdParameter* a = p.Add("a", 0, {1});
        CCmdParameter* f = p.Add("f", 2, {}, c.before);
        CCmdParameter* linked = p.Add("l", 1, {1});
        linked->SetFormula(c.before);
        Link(f, a);
        Link(linked, a);
        // Only the new name is passed, so the old one comes from a itself: the call has to be made
        // while a is still called "a".
        a->RenameInFormulas("b");
        EXPECT_EQ(f->GetFormula(), c.after);
        // Only function parameters have formulas that count.
        EXPECT_EQ(linked->GetFormula(), c.before);
    }
    // Renaming into a longer name that contains the old one ends.
    EXPECT_EQ(RenameInFormula("a+a", "a", "aa"), "aa+aa");
    // Equal names are the other case in which the search text is present again after each
    // replacement; the call must still return.
    EXPECT_EQ(RenameInFormula("a+a", "a", "a"), "a+a");
}

TEST(CCmdParameterTest, FormulaLinksResolveNamesAsTheEvaluatorDoes)
{
    // The masters are listed in order of first appearance, each once: "width+HEIGHT+width" gives
    // width, then height. Names are matched without regard to case, and functions and constants
    // such as sin, pi, e and DEG make no link.
    struct Case
    {
        const char* formula;
        int result;
        std::vector<const char*> masters;
    };
    const Case cases[] = {
        {"Width*2", CCmdParametersLib::kFormulaLinked, {"width"}},
        {"width+HEIGHT+width", CCmdParametersLib::kFormulaLinked, {"width", "height"}},
        {"sin(pi*width)+e", CCmdParametersLib::kFormulaLinked, {"width"}},
        {"2*DEG", CCmdParametersLib::kFormulaLinked, {}},
        {"unknown+1", CCmdParametersLib::kFormulaInvalid, {}},
        {"width*", CCmdParametersLib::kFormulaInvalid, {}},
        {"lnk*2", CCmdParametersLib::kFormulaUsesDependent, {}},
        {"Fn+1", CCmdParametersLib::kFormulaUsesDependent, {}},
        // "depth" and "Depth" are two parameters: which one is meant is not known.
        {"depth*2", CCmdParametersLib::kFormulaInvalid, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.formula);
        ParameterLibrary p;
        CCmdParameter* width = p.Add("width", 0, {1});
        p.Add("height", 0, {2});
        p.Add("depth", 0, {3});
        p.Add("Depth", 0, {4});
        CCmdParameter* linked = p.Add("lnk", 1, {1});
        Link(linked, width);
        // Together with lnk this provides the two kinds a formula may not refer to: linked (1) and
        // function (2).
        p.Add("fn", 2, {}, "width");
        CCmdParameter* edited = p.Add("edited", 2, {}, c.formula);
        // An old link that a refused formula must not lose.
        Link(edited, width);
        EXPECT_EQ(p.lib.LinkFormula(*edited), c.result);
        if (c.result == CCmdParametersLib::kFormulaLinked)
        {
            // For "2*DEG" the expected count is 0, so an accepted formula also removes the earlier
            // link to width when it no longer names it.
            ASSERT_EQ(edited->GetMasterCount(), static_cast<int>(c.masters.size()));
            for (std::size_t i = 0; i < c.masters.size(); ++i)
                EXPECT_EQ(edited->GetMaster(static_cast<int>(i)), p.lib.FindByName(c.masters[i]));
        }
        else
        {
            EXPECT_EQ(edited->masters, std::vector<CCmdParameter*>{width});
        }
        ExpectSymmetric(p.lib);
    }
}

TEST(CCmdParameterTest, OldQuantityNumbersMoveToTheCurrentOnes)
{
    // The two arrays are matched by position. The move must run only once on the same data: 17
    // becomes 20, and a second run would take that 20 for an old number and turn it into 28.
    const int before[] = {2, -1, 10, 13, 17, 19, 20, 9, 31};
    const int after[] = {2, -1, 9, 14, 20, 25, 28, 9, 31};
    ParameterLibrary p;
    for (const int type : before)
        p.Add("x")->SetType(type);
    p.lib.RemapOldQuantityTypes();
    for (int i = 0; i < p.lib.GetCount(); ++i)
        EXPECT_EQ(p.lib.GetAt(i)->GetType(), after[i]) << before[i];
}

TEST(CCmdParameterTest, RemovingFromTheLibraryGivesBackItsReference)
{
    ParameterLibrary p;
    CCmdParameter* a = p.Add("a");
    // The second reference keeps the parameter alive after the library has let go of it, so its
    // count can still be read.
    ObjRefHolder<CCmdParameter> held(a);
    EXPECT_FALSE(p.lib.RemoveAt(1));
    EXPECT_FALSE(p.lib.RemoveAt(-1));
    EXPECT_TRUE(p.lib.RemoveAt(0));
    EXPECT_EQ(p.lib.GetCount(), 0);
    EXPECT_EQ(held->GetRefCount(), 1);
}
