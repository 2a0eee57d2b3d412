/*
 * Checks Reader::Read from two sides: the values it decodes from a valid stream, and the errors it
 * gives for cut, oversized or inconsistent input. The kDotNetProbe bytes serve as the rich valid
 * sample, while faulty streams are put together record by record with StreamBytes. The result of
 * Read holds either a document or an error, so each test settles which one it has before using it.
 * Object identity is checked by comparing pointers taken from the document, which is how shared
 * references and cycles are told from equal copies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "DotNetProbe.hpp"
#include "StreamBytes.hpp"
#include "platform/nrbf/Lists.hpp"
#include "platform/nrbf/Reader.hpp"
#include "platform/nrbf/SaveData.hpp"
#include "platform/nrbf/Writer.hpp"

namespace {

using namespace platform::nrbf;

// A missing or non-primitive member is recorded as a failure under its name, and Int32(0) is
// returned in its place. The caller's comparison can then run on without a null dereference, so
// one bad member does not hide the results of the others.
Primitive MemberPrimitive(const ClassObject& c, const char* name) {
    const Value* v = c.Get(name);
    EXPECT_TRUE(v && v->AsPrimitive()) << name;
    return v && v->AsPrimitive() ? *v->AsPrimitive() : Primitive::Int32(0);
}

TEST(NrbfReader, DecodesEveryPrimitiveKindAsDotNetWroteIt) {
    auto doc = Reader::Read(kDotNetProbe);
    ASSERT_TRUE(doc) << doc.error().What();
    const ClassObject* p = doc->RootClass();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, "Probe");
    EXPECT_EQ(p->libraryName, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");

    EXPECT_EQ(MemberPrimitive(*p, "B"), Primitive::Boolean(true));
    EXPECT_EQ(MemberPrimitive(*p, "U8"), Primitive::Byte(200));
    EXPECT_EQ(MemberPrimitive(*p, "I8"), Primitive::SByte(-5));
    EXPECT_EQ(MemberPrimitive(*p, "C"), Primitive::Char(U'\u00e9'));
    EXPECT_EQ(MemberPrimitive(*p, "I16"), Primitive::Int16(-300));
    EXPECT_EQ(MemberPrimitive(*p, "U16"), Primitive::UInt16(60000));
    EXPECT_EQ(MemberPrimitive(*p, "I32"), Primitive::Int32(-123456));
    // 4000000000 is above the Int32 maximum of 2147483647, so a reader that took the four bytes as
    // signed would fail here.
    EXPECT_EQ(MemberPrimitive(*p, "U32"), Primitive::UInt32(4000000000u));
    EXPECT_EQ(MemberPrimitive(*p, "I64"), Primitive::Int64(-9000000000000));
    EXPECT_EQ(MemberPrimitive(*p, "U64"), Primitive::UInt64(18000000000000000000ull));
    EXPECT_EQ(MemberPrimitive(*p, "F"), Primitive::Single(1.5f));
    EXPECT_EQ(MemberPrimitive(*p, "D"), Primitive::Double(-2.25));
    EXPECT_EQ(MemberPrimitive(*p, "M"), Primitive::Decimal("-12.50"));
    // 2024-02-29 13:45 UTC: ticks with the UTC kind bit.
    EXPECT_EQ(MemberPrimitive(*p, "T"), Primitive::DateTime(638448111000000000ull | (1ull << 62)));
    // TimeSpan counts ticks of 100 nanoseconds, so 900000000 ticks are 90 seconds.
    EXPECT_EQ(MemberPrimitive(*p, "S"), Primitive::TimeSpan(900000000));

    EXPECT_EQ(p->GetString("Name"), "Zo\u00eb");
    EXPECT_EQ(p->GetString("Same"), "Zo\u00eb");  // a reference to the same string
    EXPECT_TRUE(p->Get("Nothing")->IsNull());
    // The member leads back to the object that holds it. Equal pointers show that the reference
    // was resolved to the same object and not to a copy.
    EXPECT_EQ(p->Get("Next")->AsClass(), p);

    const ClassObject* home = p->Get("Home")->AsClass();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->inlineValue);
    EXPECT_EQ(home->GetInt("Index"), 3);
    EXPECT_EQ(home->GetInt("Level"), 9);
    EXPECT_EQ(p->Get("Away")->AsClass()->GetInt("Index"), -1);

    const ArrayObject* objs = p->Get("Objs")->AsArray();
    ASSERT_NE(objs, nullptr);
    // The eight slots are 7, "x", three nulls, the root itself, 'q' and 2.5. Nulls take one slot
    // each here, however the stream packs them.
    ASSERT_EQ(objs->elements.size(), 8u);
    EXPECT_EQ(*objs->elements[0].AsPrimitive(), Primitive::Int32(7));
    EXPECT_EQ(*objs->elements[1].AsString(), "x");
    EXPECT_TRUE(objs->elements[2].IsNull() && objs->elements[3].IsNull() && objs->elements[4].IsNull());
    EXPECT_EQ(objs->elements[5].AsClass(), p);
    EXPECT_EQ(*objs->elements[6].AsPrimitive(), Primitive::Char(U'q'));
    EXPECT_EQ(*objs->elements[7].AsPrimitive(), Primitive::Double(2.5));

    EXPECT_EQ(p->GetStringList("Words"), std::vector<std::string>{"a"});
    EXPECT_EQ(p->Get("Many")->AsArray()->elements.size(), 300u);
    const ArrayObject* sparse = p->Get("Sparse")->AsArray();
    ASSERT_EQ(sparse->elements.size(), 600u);
    // Slots 598 and 599 are the border between the nulls and the last string. A null run expanded
    // one too short or too long would move "end" away from index 599.
    EXPECT_TRUE(sparse->elements[598].IsNull());
    EXPECT_EQ(*sparse->elements[599].AsString(), "end");
}

// Each integer call passes a different default (5, 6, 7), so the returned number shows that this
// very default came back and not a decoded value or a zero.
TEST(NrbfReader, AccessorsAnswerDefaultsForMissingOrMistypedMembers) {
    auto doc = Reader::Read(kDotNetProbe);
    ASSERT_TRUE(doc);
    const ClassObject* p = doc->RootClass();
    EXPECT_EQ(p->GetInt("NoSuchMember", 5), 5);
    EXPECT_EQ(p->GetInt("Name", 6), 6);       // a string
    EXPECT_EQ(p->GetInt("U32", 7), 7);        // beyond Int32
    // The value that GetInt turned down for its range fits in 64 bits, so the wider accessor
    // returns it although the member is a UInt32.
    EXPECT_EQ(p->GetInt64("U32"), 4000000000);
    EXPECT_EQ(p->GetBool("I32", true), true);  // not a Boolean
    EXPECT_EQ(p->GetString("I32", "none"), "none");
    // GetDouble also accepts Single and Decimal members. 1.5 and -12.5 are exact in binary, so
    // plain equality is enough.
    EXPECT_EQ(p->GetDouble("F"), 1.5);
    EXPECT_EQ(p->GetDouble("M"), -12.5);
    EXPECT_TRUE(p->GetIntList("NoSuchList").empty());
    EXPECT_TRUE(p->GetIntList("Name").empty());
}

// Every proper prefix of a valid stream is refused with an error inside the prefix.
TEST(NrbfReader, TruncationAtEveryOffsetIsAnErrorNeverACrash) {
    // The lists put integer and Boolean arrays into the stream, so the cuts below also fall inside
    // array records and not just inside the class record.
    SaveData save;
    save.TotalCoins = 42;
    save.AllMinionsIndexes = {1, 2, 3};
    save.AllMinionsCellsIndexes = {4, 5, 6};
    save.AchievementsRewardAvailableLst = {true, false};
    auto written = save.Write();
    ASSERT_TRUE(written);
    // The spans only view the bytes, so written has to stay alive and unchanged until the loops
    // are done.
    const std::vector<std::span<const std::uint8_t>> streams = {
        std::span<const std::uint8_t>(*written), std::span<const std::uint8_t>(kDotNetProbe)};
    for (auto full : streams) {
        // The whole stream must be readable first. Otherwise the refusal of its prefixes would
        // prove nothing about truncation.
        ASSERT_TRUE(Reader::Read(full));
        // Starts with the empty input and stops one byte short of the full stream, which is the
        // one length that has to be accepted.
        for (std::size_t n = 0; n < full.size(); ++n) {
            auto doc = Reader::Read(full.first(n));
            ASSERT_FALSE(doc) << "prefix of " << n << " bytes was accepted";
            // An offset equal to n is allowed, since the reader may notice the missing data
            // exactly at the end of the prefix.
            EXPECT_LE(doc.error().offset, n);
            EXPECT_FALSE(doc.error().message.empty());
        }
    }
}

// One row of the malformed input table. The name appears only in test failures, to tell which row
// went wrong.
struct BadStream {
    const char* name;
    StreamBytes stream;
    const char* message;  // part of the error text
};

std::vector<BadStream> BadStreams() {
    // The builder calls return a reference to the temporary StreamBytes, but the lambda's plain
    // auto return type makes a copy of it. Returning a reference here would leave it dangling.
    // Library id 2 is the one that IntClass and the class rows refer to.
    auto lib = [] { return StreamBytes().Header().Library(2, "L"); };
    // Rows that stop at the bad field pass only if the reader refuses that field itself, as
    // running out of bytes would give another message. The undefined reference needs End, because
    // a reference may point forward. For the string lengths, each byte carries seven bits, lowest
    // first: FF FF FF FF 07 gives 2147483647, the largest 31-bit length, while a last byte of 7F
    // sets bits above that.
    return {
        {"not a stream", StreamBytes().Raw({'P', 'K', 3, 4}), "not a binary object stream"},
        {"wrong version", StreamBytes().U8(0).I32(1).I32(-1).I32(2).I32(0), "unsupported stream version"},
        {"string length beyond the file", StreamBytes().Header().U8(6).I32(1).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x07}),
         "the stream ends inside a string"},
        {"string length beyond 31 bits", StreamBytes().Header().U8(6).I32(1).Raw({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),
         "bad length"},
        {"huge member count", lib().U8(5).I32(1).Str("C").I32(0x7FFFFFFF), "member count 2147483647 exceeds"},
        {"negative member count", lib().U8(5).I32(1).Str("C").I32(-1), "negative member count"},
        {"huge primitive array", StreamBytes().Header().U8(15).I32(1).I32(0x7FFFFFFF).U8(8), "array length"},
        {"huge null run", StreamBytes().Header().U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF),
         "more than"},
        {"null run overruns its array", StreamBytes().Header().U8(16).I32(1).I32(2).U8(13).U8(3).End(),
         "null run overruns"},
        {"unknown record", StreamBytes().Header().U8(21), "unexpected record type 21"},
        {"reference nobody defines", lib().U8(5).I32(1).Str("C").I32(1).Str("o").U8(2).I32(2).U8(9).I32(77).End(),
         "object id 77"},
        {"object id twice", lib().IntClass(1, 0).IntClass(1, 0).End(), "defined twice"},
        {"unknown library", StreamBytes().Header().IntClass(1, 0).End(), "unknown library id 2"},
        {"library without a name", StreamBytes().Header().Library(2, ""), "library with an empty name"},
        {"class id of no class", StreamBytes().Header().U8(1).I32(1).I32(9), "unknown class id 9"},
        {"invalid member type", lib().U8(5).I32(1).Str("C").I32(1).Str("v").U8(8), "invalid member type 8"},
        {"invalid primitive type", lib().U8(5).I32(1).Str("C").I32(1).Str("v").U8(0).U8(4), "invalid primitive type 4"},
        {"null run in a class", lib().U8(5).I32(1).Str("C").I32(1).Str("o").U8(2).I32(2).U8(13).U8(2),
         "null run in a class member"},
        {"two-dimensional array", StreamBytes().Header().U8(7).I32(1).U8(2).I32(2), "multi-dimensional"},
        {"reference at the top", StreamBytes().Header().U8(9).I32(1), "cannot stand between objects"},
        {"no root", lib().IntClass(3, 0).End(), "root object id 1"},
        {"bad UTF-8 char", StreamBytes().Header().U8(15).I32(1).I32(1).U8(3).U8(0xFF).End(), "invalid UTF-8"},
    };
}

TEST(NrbfReader, MalformedStreamsGiveErrorsNamingTheFault) {
    for (const BadStream& bad : BadStreams()) {
        auto doc = Reader::Read(bad.stream.bytes);
        // ASSERT ends the test at the first accepted stream, because there is no error to look at
        // then. The checks below use EXPECT, so a wrong message in one row still lets the later
        // rows run.
        ASSERT_FALSE(doc) << bad.name;
        EXPECT_NE(doc.error().message.find(bad.message), std::string::npos)
            << bad.name << ": " << doc.error().What();
        EXPECT_LE(doc.error().offset, bad.stream.bytes.size()) << bad.name;
        EXPECT_NE(doc.error().What().find("at byte"), std::string::npos);
    }
}

TEST(NrbfReader, DeepNestingIsCappedBeforeTheStackIs) {
    // A struct inside a struct inside ... written in place, ten thousand deep.
    StreamBytes s;
    s.Header().Library(2, "L");
    // Each round writes class S with one member of class type S, and the next round's record
    // stands where that member's value belongs. The ids run from -1 to -10000, so no id repeats
    // and the duplicate check cannot answer first. The innermost value is never written, so the
    // nesting error has to come before the end of the bytes is reached.
    for (int i = 0; i < 10000; ++i) s.U8(5).I32(-(i + 1)).Str("S").I32(1).Str("s").U8(4).Str("S").I32(2).I32(2);
    auto doc = Reader::Read(s.bytes);
    ASSERT_FALSE(doc);
    EXPECT_NE(doc.error().message.find("nested deeper than"), std::string::npos) << doc.error().What();
}

TEST(NrbfReader, LimitsOnObjectsAndElementsHold) {
    StreamBytes s;
    s.Header(3).Library(2, "L");
    // Writes twenty objects with ids 3 to 22. The first of them is the root that the header names.
    for (int i = 0; i < 20; ++i) s.IntClass(3 + i, i);
    s.End();
    // Accepted under the default limits, which shows that the later refusal comes from the limit
    // and not from a fault in the stream.
    ASSERT_TRUE(Reader::Read(s.bytes));
    ReaderLimits few;
    few.maxObjects = 10;
    auto doc = Reader::Read(s.bytes, few);
    ASSERT_FALSE(doc);
    EXPECT_NE(doc.error().message.find("more than 10 objects"), std::string::npos);

    StreamBytes nulls;
    // An array of 5000 slots filled by a single null run takes only a few bytes, so the limit has
    // to look at the declared count and not at the size of the input.
    nulls.Header().U8(16).I32(1).I32(5000).U8(14).I32(5000).End();
    ASSERT_TRUE(Reader::Read(nulls.bytes));
    // The array's 5000 slots are over this limit. The object limit of 10 is still set, but one
    // array does not reach it.
    few.maxElements = 4096;
    EXPECT_FALSE(Reader::Read(nulls.bytes, few));
}

TEST(NrbfReader, ReferencesMayPointForwardAndFormCycles) {
    // Root member refers to object 3 written after it; object 3 refers back to the root.
    StreamBytes s;
    s.Header().Library(2, "L");
    // Record 5 defines class A as object 1, with one member of type 2 (Object) whose value is
    // record 9, a reference to id 3. Nothing has that id yet, so the reader must keep the link
    // open until the object arrives.
    s.U8(5).I32(1).Str("A").I32(1).Str("next").U8(2).I32(2).U8(9).I32(3);
    // Record 1 gives only a new id, 3, and the id of the object whose layout it reuses, 1. The
    // member's value follows directly, here a reference back to the root.
    s.U8(1).I32(3).I32(1).U8(9).I32(1);
    s.End();
    auto doc = Reader::Read(s.bytes);
    ASSERT_TRUE(doc) << doc.error().What();
    ClassObject* a = doc->RootClass();
    ClassObject* b = a->Get("next")->AsClass();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->name, "A");  // the ClassWithId record took the root's layout
    EXPECT_EQ(b->Get("next")->AsClass(), a);
}

}  // namespace
