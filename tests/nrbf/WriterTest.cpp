/*
 * Checks Writer::Write mainly by reading its output back with Reader, and by searching the raw
 * bytes where the encoding itself matters. The reader hides how something was stored, so equal
 * values alone would not show that a string was written once or that a null run became one record.
 * WriteOk, Count and Prefixed support these searches. Documents are built by hand for graphs with
 * cycles and sharing, and through RecordBuilder for plain records with lists.
 */
#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <string>
#include <vector>

#include "DotNetProbe.hpp"
#include "platform/nrbf/Lists.hpp"
#include "platform/nrbf/Reader.hpp"
#include "platform/nrbf/RecordBuilder.hpp"
#include "platform/nrbf/Writer.hpp"

namespace {

using namespace platform::nrbf;
using Bytes = std::vector<std::uint8_t>;

// A failed write is reported with its error and gives empty bytes, so the calling test continues
// and fails in its own checks instead of reading an absent value.
Bytes WriteOk(const Document& doc) {
    auto bytes = Writer::Write(doc);
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error().What());
    return bytes ? *bytes : Bytes{};
}

// Tests every start position, so overlapping matches count separately. Adding the needle's size to
// i, instead of subtracting it from the haystack's size, avoids unsigned wraparound when the
// needle is the longer one.
std::size_t Count(const Bytes& haystack, const Bytes& needle) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + needle.size() <= haystack.size(); ++i)
        if (std::equal(needle.begin(), needle.end(), haystack.begin() + static_cast<std::ptrdiff_t>(i))) ++n;
    return n;
}

Bytes Prefixed(std::initializer_list<std::uint8_t> prefix, const std::string& text) {
    Bytes out;
    for (std::uint8_t b : prefix) out.push_back(b);
    for (char c : text) out.push_back(static_cast<std::uint8_t>(c));
    return out;
}

// Identical bytes demand more than equal values: ids, record order, null runs and library names
// must all come out as they stood in the input.
TEST(NrbfWriter, RewritesDotNetsStreamByteForByte) {
    auto doc = Reader::Read(kDotNetProbe);
    ASSERT_TRUE(doc);
    EXPECT_EQ(WriteOk(*doc), Bytes(kDotNetProbe.begin(), kDotNetProbe.end()));
}

// A graph with what .NET graphs have: shared objects, a cycle, a struct in place, nulls in
// runs of every length, boxed values and every primitive kind, survives write and read.
TEST(NrbfWriter, RoundTripKeepsValuesSharingAndCycles) {
    Document doc;
    ClassObject rootClass;
    rootClass.name = "Game.Root";
    rootClass.libraryName = std::string(kGameLibrary);
    // The reference is used again after further calls to Add, so the document has to keep its
    // objects at fixed addresses while it grows.
    Object& root = doc.Add(std::move(rootClass));
    doc.root = Value(&root);

    ClassObject shared;
    shared.name = "Game.Shared";
    shared.libraryName = std::string(kGameLibrary);
    shared.SetInt("n", 5);
    // Passed without std::move, so the document gets its own copy with n = 5. The change to 6
    // below affects only the second object, and both numbers are checked after reading.
    Object& sharedObj = doc.Add(shared);
    shared.SetInt("n", 6);
    Object& secondObj = doc.Add(shared);  // same class: written as ClassWithId

    ClassObject cell;
    cell.name = "Game.Cell";
    // A second library name, so the stream has to define two libraries and give each class the
    // right one.
    cell.libraryName = "Other, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    cell.inlineValue = true;
    cell.SetInt("Index", 3);
    Object& cellObj = doc.Add(std::move(cell));

    // Mostly limits of each type, where a wrong width or sign would show. The NaN with its own
    // payload and the negative zero need Primitive to compare bits, since a plain comparison finds
    // a NaN unequal to itself and -0 equal to 0.
    const std::vector<Primitive> kinds = {
        Primitive::Boolean(true), Primitive::Byte(255), Primitive::SByte(-128), Primitive::Char(U'\U0001F511'),
        Primitive::Int16(-32768), Primitive::Int32(std::numeric_limits<std::int32_t>::min()),
        Primitive::Int64(std::numeric_limits<std::int64_t>::max()), Primitive::UInt16(65535),
        Primitive::UInt32(4294967295u), Primitive::UInt64(18446744073709551615ull), Primitive::Single(-0.0f),
        Primitive::Double(std::bit_cast<double>(0x7FF800000000BEEFull)), Primitive::Decimal("79228162514264337593543950335"),
        Primitive::TimeSpan(-1), Primitive::DateTime(0x8000000000000001ull)};
    ArrayObject objects;
    objects.elementType = MemberType::ObjectType();
    for (const Primitive& p : kinds) objects.elements.emplace_back(p);
    // The lengths cover a lone null, short runs, and both sides of the border at 255, the largest
    // count that fits in one byte. The string after each run keeps neighbouring runs apart, and a
    // run of the wrong length would move it to another index.
    for (std::size_t run : {1u, 2u, 255u, 256u, 1000u}) {
        objects.elements.resize(objects.elements.size() + run);
        objects.elements.push_back(Value::FromString("after " + std::to_string(run)));
    }
    objects.elements.emplace_back(&sharedObj);
    objects.elements.emplace_back(&root);
    objects.elements.resize(objects.elements.size() + 3);  // trailing nulls
    Object& objectsObj = doc.Add(std::move(objects));

    // The root gets its members last, because they point at objects that had to be added to the
    // document first.
    ClassObject& r = *root.AsClass();
    for (std::size_t i = 0; i < kinds.size(); ++i)
        r.Set("p" + std::to_string(i), MemberType::Of(kinds[i].Type()), kinds[i]);
    r.Set("a", MemberType::ClassType("Game.Shared", std::string(kGameLibrary)), Value(&sharedObj));
    // The same object as in "a", but under a member declared as Object, so sharing has to hold
    // across different declared types.
    r.Set("b", MemberType::ObjectType(), Value(&sharedObj));
    r.Set("c", MemberType::ClassType("Game.Shared", std::string(kGameLibrary)), Value(&secondObj));
    r.Set("self", MemberType::ObjectType(), Value(&root));
    r.Set("cell", MemberType::ClassType("Game.Cell", "Other, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"),
          Value(&cellObj));
    r.Set("objects", MemberType::ObjectArrayType(), Value(&objectsObj));
    r.SetString("s1", "same text");
    r.SetString("s2", "same text");
    r.Set("nothing", MemberType::StringType(), Value());
    // The member is declared as Object, so its primitive type must travel with the value.
    // Otherwise 12 could come back as another integer type.
    r.Set("boxed", MemberType::ObjectType(), Primitive::Int16(12));

    const Bytes first = WriteOk(doc);
    auto back = Reader::Read(first);
    ASSERT_TRUE(back) << back.error().What();
    // Writing the graph that was read must give the same bytes again, which also covers details
    // that the checks below do not name.
    EXPECT_EQ(WriteOk(*back), first);

    const ClassObject* b = back->RootClass();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name, "Game.Root");
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(*b->Get("p" + std::to_string(i))->AsPrimitive(), kinds[i]) << i;
    EXPECT_EQ(b->Get("a")->AsClass(), b->Get("b")->AsClass());
    EXPECT_EQ(b->Get("a")->AsClass()->GetInt("n"), 5);
    EXPECT_EQ(b->Get("c")->AsClass()->GetInt("n"), 6);
    EXPECT_EQ(b->Get("c")->AsClass()->name, "Game.Shared");
    EXPECT_EQ(b->Get("self")->AsClass(), b);
    EXPECT_EQ(b->Get("cell")->AsClass()->GetInt("Index"), 3);
    EXPECT_TRUE(b->Get("cell")->AsClass()->inlineValue);
    EXPECT_EQ(b->GetString("s2"), "same text");
    EXPECT_TRUE(b->Get("nothing")->IsNull());
    EXPECT_EQ(*b->Get("boxed")->AsPrimitive(), Primitive::Int16(12));

    const ArrayObject* objs = b->Get("objects")->AsArray();
    const ArrayObject* orig = objectsObj.AsArray();
    // The sizes must match before the loop uses one index for both arrays, so this stops the test
    // on a difference.
    ASSERT_EQ(objs->elements.size(), orig->elements.size());
    for (std::size_t i = 0; i < objs->elements.size(); ++i) {
        // Stops at the first difference in kind, because the checks below dereference the read
        // element as the kind found in the original.
        ASSERT_EQ(objs->elements[i].GetKind(), orig->elements[i].GetKind()) << i;
        if (auto* p = orig->elements[i].AsPrimitive()) {
            EXPECT_EQ(*objs->elements[i].AsPrimitive(), *p) << i;
        }
        if (auto* s = orig->elements[i].AsString()) {
            EXPECT_EQ(*objs->elements[i].AsString(), *s) << i;
        }
    }
    // Three trailing nulls follow the reference to the root. With 1539 elements in all, the root
    // stands at index 1535.
    EXPECT_EQ(objs->elements[objs->elements.size() - 4].AsClass(), b);

    // The equal strings are written once; each null run is one record.
    EXPECT_EQ(Count(first, {'s', 'a', 'm', 'e', ' ', 't', 'e', 'x', 't'}), 1u);
    EXPECT_EQ(Count(first, {13, 255}), 1u);          // ObjectNullMultiple256 of 255
    // The count takes four bytes, lowest first, so 256 is written as 00 01 00 00. It is the first
    // run too long for the one-byte count of record 13.
    EXPECT_EQ(Count(first, {14, 0x00, 0x01, 0, 0}), 1u);  // ObjectNullMultiple of 256
}

TEST(NrbfWriter, LongNamesGetATwoByteLengthPrefix) {
    // "System.Collections.Generic.List`1[[System.Boolean, mscorlib, ...]]" is 128 bytes.
    const std::string boolList = ListClassName("System.Boolean");
    // A length byte holds seven bits, so 127 is the longest name with a one-byte prefix. The
    // Boolean list name at 128 is just past that border, and the Int32 one at 126 is still below
    // it.
    ASSERT_EQ(boolList.size(), 128u);
    ASSERT_EQ(ListClassName("System.Int32").size(), 126u);

    Document doc;
    RecordBuilder builder(nullptr, "Holder");
    builder.Set("flags", ListBuilder::BoolListType(), builder.Lists().Bools({true, false}));
    builder.SetString("s127", std::string(127, 'a'));
    builder.SetString("s16384", std::string(16384, 'b'));
    doc = builder.Finish();
    const Bytes bytes = WriteOk(doc);

    // 128 is written as 80 01: its low seven bits are zero, with the high bit set to say that more
    // follows, and then comes 1.
    EXPECT_EQ(Count(bytes, Prefixed({0x80, 0x01}, boolList)), 2u);  // member types and the list's record
    EXPECT_EQ(Count(bytes, Prefixed({0x7F}, std::string(127, 'a'))), 1u);
    // 16384 is 128 times 128, the first length that needs three prefix bytes. The trailing 'b'
    // ties the match to the start of this string.
    EXPECT_EQ(Count(bytes, {0x80, 0x80, 0x01, 'b'}), 1u);

    auto back = Reader::Read(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->RootClass()->GetBoolList("flags"), (std::vector<bool>{true, false}));
    EXPECT_EQ(back->RootClass()->GetString("s16384"), std::string(16384, 'b'));
}

TEST(NrbfWriter, EmptyListsOfOneTypeShareOneArrayAsInDotNet) {
    RecordBuilder builder(nullptr, "Holder");
    builder.Set("a", ListBuilder::IntListType(), builder.Lists().Ints({}));
    builder.Set("b", ListBuilder::IntListType(), builder.Lists().Ints({}));
    builder.Set("c", ListBuilder::BoolListType(), builder.Lists().Bools({}));
    const Bytes bytes = WriteOk(builder.Finish());
    // One empty Int32 array (record 15, any id, length 0, type 8) and one empty Boolean array.
    std::size_t intArrays = 0, boolArrays = 0;
    // The record is ten bytes long: its type, four for the id, four for the length and one for the
    // element type. The scan tries every offset and not only record starts, so other bytes of the
    // same pattern would be counted too. Keep this in mind when changing what Holder contains.
    for (std::size_t i = 0; i + 10 <= bytes.size(); ++i) {
        if (bytes[i] != 15 || bytes[i + 5] || bytes[i + 6] || bytes[i + 7] || bytes[i + 8]) continue;
        // The comparison gives 0 or 1, so each line adds one only for its own element type.
        intArrays += bytes[i + 9] == 8;
        boolArrays += bytes[i + 9] == 1;
    }
    EXPECT_EQ(intArrays, 1u);
    EXPECT_EQ(boolArrays, 1u);
    auto back = Reader::Read(bytes);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->RootClass()->GetIntList("b").empty());
}

TEST(NrbfWriter, InconsistentDocumentsAreRefused) {
    Document doc;
    ClassObject c;
    c.name = "Holder";
    c.libraryName = std::string(kGameLibrary);
    // The member is declared as Int32 but holds a string. The writer has to notice the conflict
    // and name both the member and its class, as a reader would take the string's bytes for a
    // number.
    c.Set("n", MemberType::Of(PrimitiveType::Int32), Value::FromString("not a number"));
    doc.root = Value(&doc.Add(std::move(c)));
    auto bytes = Writer::Write(doc);
    ASSERT_FALSE(bytes);
    EXPECT_NE(bytes.error().message.find("member n of Holder"), std::string::npos);

    // A document without a root has no object to start from, so writing it is an error and does
    // not give an empty stream.
    Document empty;
    EXPECT_FALSE(Writer::Write(empty));
}

}  // namespace
