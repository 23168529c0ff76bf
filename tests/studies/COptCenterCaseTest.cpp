// The stored forms of the study rows and cases against hand-built bytes: exact writer output,
// the defaults that older schemas read, newer schemas and damaged lists refused, and model
// nodes and parameters referred to through the archive's object map.
#include "studies/COptCenterCase.h"

#include "studies/CConstraintFuncTable.h"
#include "studies/CConstraintInstance.h"
#include "studies/CObjFuncInstance.h"
#include "studies/COptCaseInstance.h"
#include "studies/COptCenter.h"
#include "studies/CParametrizationCenter.h"

#include "document/CSorvikDoc.h"

#include "model/tree/CNodeObj.h"
#include "model/tree/CPackageObj.h"

#include "platform/TRegistry.h"

#include "tests/document/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace settings_bytes;

// The objective a case is expected to have when its stored schema carries none.
constexpr double kLargest = std::numeric_limits<double>::max();

/// A case with one part of each kind, all without objects, as schema 3 stores it.
Bytes FullCase()
{
    // Each newer schema of the case adds fields at the end. Schema 0 stops after the status,
    // Int(2); schema 1 adds the name; schema 2 adds the constraints, objective -18 and penalty 2;
    // schema 3 adds the final Int(1), the map flag. The function part has its own schema, where 1
    // adds sense, weight and divisor after the value 3.0.
    return Cat({NewClass("COptCenterCase", 3), Int(1), NewClass("COptCenterCasePart", 0), Null(),
                Int(2), Dbl(0.5), Int(1), NewClass("COptCenterFuncPart", 1), Null(), Int(1),
                Dbl(3.0), Int(1), Dbl(2.0), Dbl(300.0), Int(2), Text("Case-1"), Int(1),
                NewClass("COptCenterConstraintPart", 0), Null(), Int(4), Dbl(7.0), Dbl(5.0),
                Int(0), Dbl(-18.0), Dbl(2.0), Int(1)});
}

TEST(COptCenterCaseTest, WritesEveryPartInItsOrder)
{
    COptCenterCase item;
    auto part = std::make_unique<COptCenterCasePart>();
    part->property = 2;
    part->value = 0.5;
    // The case owns its parts through unique pointers, so the local pointer is empty from here on
    // and fields have to be set before the move.
    item.parts.push_back(std::move(part));
    auto function = std::make_unique<COptCenterFuncPart>();
    function->function = 1;
    function->value = 3.0;
    function->sense = 1;
    function->weight = 2.0;
    function->divisor = 300.0;
    item.functions.push_back(std::move(function));
    auto constraint = std::make_unique<COptCenterConstraintPart>();
    constraint->function = 4;
    constraint->value = 7.0;
    constraint->limit = 5.0;
    constraint->kind = 0;
    item.constraints.push_back(std::move(constraint));
    item.status = COptCenterCase::kFinished;
    // The argument is an index from zero while the name counts from one: 0 gives "Case-1".
    item.SetDefaultName(0);
    item.objective = -18.0;
    item.penalty = 2.0;
    item.inMap = 1;
    // Run data is never stored.
    item.runSlot = 7;
    item.runLocation = "host";
    // The comparison covers the whole output, so a stored slot or location would show up as extra
    // bytes.
    EXPECT_EQ(StoreObject(&item), FullCase());

    const auto back = LoadObject<COptCenterCase>(FullCase());
    EXPECT_EQ(StoreObject(back.get()), FullCase());
    EXPECT_EQ(back->name, "Case-1");
    ASSERT_EQ(back->functions.size(), 1u);
    EXPECT_EQ(back->functions[0]->divisor, 300.0);
    ASSERT_EQ(back->constraints.size(), 1u);
    EXPECT_EQ(back->constraints[0]->kind, 0);
    // The slot was 7 in the written case and has its starting value in the loaded one.
    EXPECT_EQ(back->runSlot, 0u);
}

TEST(COptCenterCaseTest, OlderSchemasReadWithTheDefaultsOfMissingFields)
{
    // These bytes follow the case's class tag and are the same for schema 0 and schema 1; the
    // subtests below add only what differs.
    const Bytes parts = Cat({Int(1), NewClass("COptCenterCasePart", 0), Null(), Int(2), Dbl(0.5)});
    // A schema-0 function part: no sense, weight or divisor.
    const Bytes oldFunction =
        Cat({Int(1), NewClass("COptCenterFuncPart", 0), Null(), Int(1), Dbl(3.0)});

    {
        SCOPED_TRACE("schema 0: no name");
        const auto item =
            LoadObject<COptCenterCase>(Cat({NewClass("COptCenterCase", 0), parts, oldFunction,
                                            Int(2)}));
        // The last integer of the schema 0 form is the status; the bytes end right after it, so an
        // attempt to read a name would fail.
        EXPECT_EQ(item->status, 2);
        EXPECT_TRUE(item->name.IsEmpty());
        ASSERT_EQ(item->functions.size(), 1u);
        // A missing sense reads as 0, and a missing weight and divisor as 1, values that leave a
        // product or a quotient unchanged.
        EXPECT_EQ(item->functions[0]->sense, 0);
        EXPECT_EQ(item->functions[0]->weight, 1.0);
        EXPECT_EQ(item->functions[0]->divisor, 1.0);
        EXPECT_EQ(item->functions[0]->value, 3.0);
    }
    {
        SCOPED_TRACE("schema 1: a name, no constraints or results");
        // The case has schema 1 while its function part still has schema 0: each class goes by the
        // schema in its own tag, not by that of the object around it.
        const auto item = LoadObject<COptCenterCase>(
            Cat({NewClass("COptCenterCase", 1), parts, oldFunction, Int(3), Text("old")}));
        EXPECT_EQ(item->name, "old");
        EXPECT_TRUE(item->constraints.empty());
        EXPECT_EQ(item->objective, kLargest);
        EXPECT_EQ(item->penalty, 0.0);
        EXPECT_EQ(item->inMap, 0);
    }
    {
        SCOPED_TRACE("schema 2: not in the map");
        // After the two empty lists come status 1, the name, an empty constraint list, the
        // objective and the penalty. The map flag is the only field left to a default.
        const auto item = LoadObject<COptCenterCase>(
            Cat({NewClass("COptCenterCase", 2), Int(0), Int(0), Int(1), Text("c"), Int(0),
                 Dbl(4.0), Dbl(1.0)}));
        EXPECT_EQ(item->objective, 4.0);
        EXPECT_EQ(item->penalty, 1.0);
        EXPECT_EQ(item->inMap, 0);
    }
    {
        SCOPED_TRACE("objective-function row of schema 0");
        const auto row =
            LoadObject<CObjFuncInstance>(Cat({NewClass("CObjFuncInstance", 0), Null(), Int(6)}));
        EXPECT_EQ(row->function, 6);
        EXPECT_EQ(row->sense, 0);
        EXPECT_EQ(row->weight, 1.0);
    }
}

TEST(COptCenterCaseTest, RowsWriteTheirFieldsInOrder)
{
    CObjFuncInstance function;
    function.function = 3;
    function.sense = 1;
    function.weight = 0.25;
    const Bytes functionBytes =
        Cat({NewClass("CObjFuncInstance", 1), Null(), Int(3), Int(1), Dbl(0.25)});
    EXPECT_EQ(StoreObject(&function), functionBytes);
    // Reading and storing again must give the same bytes, which checks all fields of the row at
    // once.
    EXPECT_EQ(StoreObject(LoadObject<CObjFuncInstance>(functionBytes).get()), functionBytes);

    CConstraintInstance constraint;
    constraint.function = 2;
    constraint.kind = 2;
    constraint.limit = 85.0;
    const Bytes constraintBytes =
        Cat({NewClass("CConstraintInstance", 0), Null(), Int(2), Int(2), Dbl(85.0)});
    EXPECT_EQ(StoreObject(&constraint), constraintBytes);
    EXPECT_EQ(StoreObject(LoadObject<CConstraintInstance>(constraintBytes).get()),
              constraintBytes);

    COptCaseInstance row;
    row.SetProperty(5);
    // The two nulls are the row's object and its parameter, on either side of the property number
    // 5.
    const Bytes rowBytes = Cat({NewClass("COptCaseInstance", 0), Null(), Int(5), Null()});
    EXPECT_EQ(StoreObject(&row), rowBytes);
    EXPECT_EQ(LoadObject<COptCaseInstance>(rowBytes)->GetProperty(), 5);
}

TEST(COptCenterCaseTest, NewerSchemasAreRefused)
{
    // For the classes whose bytes are written in the tests above, the schema here is one higher
    // than the one they store. A class that gains a schema needs its number raised here as well.
    struct Case
    {
        const char* name;
        std::uint16_t schema;
    };
    const Case cases[] = {
        {"COptCaseInstance", 1},        {"CObjFuncInstance", 2},
        {"CConstraintInstance", 1},     {"COptCenterCasePart", 1},
        {"COptCenterFuncPart", 2},      {"COptCenterConstraintPart", 1},
        {"COptCenterCase", 4},          {"COptCenter", 7},
        {"CParametrizationCenter", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The 64 zero bytes give a reader that overlooked the schema something to read as zeros,
        // nulls and empty lists, so the refusal cannot be confused with running out of data.
        const Bytes bytes = Cat({NewClass(c.name, c.schema), Bytes(64, 0)});
        EXPECT_EQ(ArchiveFailure([&] { LoadObject<CObject>(bytes); }),
                  CArchiveException::badSchema);
    }
}

// A Serialize called straight on an archive (no class tag before it, as a containing object
// or a snapshot may do) finds no stored schema: the archive hands out all ones, which the
// readers take as their newest form, as every other Serialize of the model does.
TEST(COptCenterCaseTest, DirectSerializeReadsWhatItWrote)
{
    const char* const classes[] = {
        "COptCaseInstance",   "CObjFuncInstance",         "CConstraintInstance",
        "COptCenterCasePart", "COptCenterFuncPart",       "COptCenterConstraintPart",
        "COptCenterCase",     "COptCenter",
    };
    for (const char* name : classes)
    {
        SCOPED_TRACE(name);
        // The lookup by name succeeds only for classes registered with the runtime class list, so
        // the result is checked before an object is made from it.
        const CRuntimeClass* cls = CRuntimeClass::FromName(name);
        ASSERT_NE(cls, nullptr);
        const std::unique_ptr<CObject> written(cls->CreateObject());
        // Serialize is called directly instead of through WriteObject, so the bytes hold the
        // fields alone, without class name or schema.
        const Bytes bytes = StoreBytes([&](CArchive& ar) { written->Serialize(ar); });

        const std::unique_ptr<CObject> read(cls->CreateObject());
        std::uint64_t left = 0;
        EXPECT_EQ(ArchiveFailure([&]
                                 { left = LoadBytes(bytes, [&](CArchive& ar) { read->Serialize(ar); }); }),
                  CArchiveException::none);
        // No byte may be left over. A reader that took an older schema would skip the newest
        // fields and leave them unread.
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { read->Serialize(ar); }), bytes);
    }
}

TEST(COptCenterCaseTest, DamagedListsAreRefused)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        int cause;
    };
    // This tag takes map index 1 for the class and 2 for the case itself. The first part then
    // brings its class as 3 and itself as 4, which is why Word(4) below names a part that was
    // already read.
    const Bytes head = NewClass("COptCenterCase", 3);
    // The causes tell the kinds of damage apart. A count of -1 is refused as such, while
    // 0x10000000 fails for lack of bytes. The part of another class is refused on its tag alone,
    // since none of its fields follow. The truncated case has two empty lists and a status, and
    // ends where the name should begin.
    const Case cases[] = {
        {"count beyond the bytes left", Cat({head, Int(0x10000000)}),
         CArchiveException::endOfFile},
        {"negative count", Cat({head, Int(-1)}), CArchiveException::genericException},
        {"null part", Cat({head, Int(1), Null()}), CArchiveException::genericException},
        {"part of another class", Cat({head, Int(1), NewClass("COptCenterFuncPart", 1)}),
         CArchiveException::badClass},
        // A part stored twice would be owned twice.
        {"part referred to twice",
         Cat({head, Int(2), NewClass("COptCenterCasePart", 0), Null(), Int(0), Dbl(0.0),
              Word(4)}),
         CArchiveException::badIndex},
        {"truncated", Cat({head, Int(0), Int(0), Int(1)}), CArchiveException::endOfFile},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadFailure<COptCenterCase>(c.bytes), c.cause);
    }
}

TEST(COptCenterCaseTest, RowsReferToNodesAndParametersThroughTheObjectMap)
{
    ObjRefHolder<CNodeObj> node(new CNodeObj);
    ObjRefHolder<CCmdParameter> parameter(new CCmdParameter);
    parameter->values = {1.0, 2.0};
    COptCaseInstance row;
    row.SetObject(node.Get());
    row.SetProperty(1);
    row.SetParameter(parameter.Get());
    COptCenterCasePart part;
    part.object = node.Get();
    const Bytes bytes = StoreBytes(
        [&](CArchive& ar)
        {
            // The node goes first, so that the row and the part store only a reference to it.
            ar.WriteObject(node.Get());
            ar.WriteObject(&row);
            ar.WriteObject(&part);
        });

    ObjRefHolder<CNodeObj> readNode;
    std::unique_ptr<COptCaseInstance> readRow;
    std::unique_ptr<COptCenterCasePart> readPart;
    LoadBytes(bytes,
              [&](CArchive& ar)
              {
                  // Objects are read in the order they were written, all through one archive,
                  // because the map indices have a meaning only there. The holder takes its
                  // reference while the archive is still open, which keeps the node alive for the
                  // comparisons afterwards.
                  readNode.Assign(static_cast<CNodeObj*>(ar.ReadObject(RUNTIME_CLASS(CNodeObj))));
                  readRow.reset(
                      static_cast<COptCaseInstance*>(ar.ReadObject(RUNTIME_CLASS(COptCaseInstance))));
                  readPart.reset(static_cast<COptCenterCasePart*>(
                      ar.ReadObject(RUNTIME_CLASS(COptCenterCasePart))));
              });
    ASSERT_TRUE(readNode);
    ASSERT_TRUE(readRow);
    // Same address, not equal contents: the row, the part and the direct read all have to arrive
    // at one node.
    EXPECT_EQ(readRow->GetObject(), readNode.Get());
    EXPECT_EQ(readPart->object, readNode.Get());
    // The row holds its own reference: the parameter outlives the archive.
    ASSERT_NE(readRow->GetParameter(), nullptr);
    EXPECT_EQ(readRow->GetParameter()->values, (std::vector<double>{1.0, 2.0}));
}

TEST(COptCenterCaseTest, NodesOutsideTheDocumentsTreesAreNotKept)
{
    CSorvikDoc doc;
    ASSERT_TRUE(doc.NewDocument());
    // Index 1 is the package root, entered as if read before; the part names a new node.
    const Bytes stray = StoreBytes(
        [](CArchive& ar)
        {
            // The node is stored through an archive of its own, which yields a complete new object
            // to place where the part expects its object.
            ObjRefHolder<CNodeObj> node(new CNodeObj);
            ar.WriteObject(node.Get());
        });
    std::unique_ptr<COptCaseInstance> row;
    std::unique_ptr<COptCenterCasePart> part;
    LoadBytes(Cat({NewClass("COptCaseInstance", 0), Word(1), Int(1), Null(),
                   NewClass("COptCenterCasePart", 0), stray, Int(3), Dbl(1.0)}),
              [&](CArchive& ar)
              {
                  // The document has to be set before the first read, since the readers judge
                  // nodes by its trees. The test above sets none, and there a node that belongs to
                  // no tree is kept.
                  ar.m_pDocument = &doc;
                  // Mapping the root before anything is read gives it index 1, the number that
                  // Word(1) in the row refers to. After a read, that index would belong to the
                  // row's class.
                  ar.MapObject(doc.GetPackageRoot());
                  row.reset(static_cast<COptCaseInstance*>(
                      ar.ReadObject(RUNTIME_CLASS(COptCaseInstance))));
                  part.reset(static_cast<COptCenterCasePart*>(
                      ar.ReadObject(RUNTIME_CLASS(COptCenterCasePart))));
              });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GetObject(), doc.GetPackageRoot());
    ASSERT_TRUE(part);
    // The stray node went with the archive; the part does not point at it.
    EXPECT_EQ(part->object, nullptr);
    // The fields behind the dropped node are still read properly, so its bytes were consumed in
    // full.
    EXPECT_EQ(part->property, 3);
}
TEST(COptCenterCaseTest, RowValidityMessages)
{
    CConstraintFuncTable table;
    // The constraint check asks the registered table. The earlier one is put back at the end,
    // because the registry is shared by all tests and would otherwise keep pointing at a local
    // object that is gone.
    IStudyConstraintTable* const previous = TRegistry<IStudyConstraintTable>::Set(&table);
    ObjRefHolder<CNodeObj> node(new CNodeObj);
    // An empty message means the row is valid. Function 0 separates the two rows: it is accepted
    // as an objective function but refused as a constraint, as the table marks id 0 as not
    // evaluated by the solver. Id 9 is beyond both ranges.
    struct Case
    {
        bool withObject;
        int function;
        const char* objFuncMessage;
        const char* constraintMessage;
    };
    // A plain node has the first seven objective functions and the constraints the solver
    // evaluates everywhere (not the total mass, id 0).
    const Case cases[] = {
        {false, 2, "Object not selected", "Object not selected"},
        {true, -1, "Objective Function not selected", "Constraint not selected"},
        {true, 0, "", "Specified Object and Constraint Function incompatible"},
        {true, 2, "", ""},
        {true, 9, "Specified Object and Objective Function incompatible",
         "Specified Object and Constraint Function incompatible"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.withObject << " " << c.function);
        CObjFuncInstance function;
        function.object = c.withObject ? node.Get() : nullptr;
        function.function = c.function;
        // Starting from "old" shows that IsValid also clears the message of a valid row instead of
        // leaving the earlier text.
        CString message = "old";
        EXPECT_EQ(function.IsValid(message), *c.objFuncMessage == 0);
        EXPECT_EQ(message, c.objFuncMessage);
        CConstraintInstance constraint;
        constraint.object = function.object;
        constraint.function = c.function;
        message = "old";
        EXPECT_EQ(constraint.IsValid(message), *c.constraintMessage == 0);
        EXPECT_EQ(message, c.constraintMessage);
    }
    TRegistry<IStudyConstraintTable>::Set(previous);
}
} // namespace
