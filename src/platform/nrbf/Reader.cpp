/*
 * Parses a binary object stream in one forward pass and then links the references. Run reads the
 * header and loops over the top-level records, while ReadItem, ReadClass and ReadArray call each
 * other for nested ones. All of them share one read position, the document being built and tables
 * of libraries, class layouts and object ids. A reference may name an object that comes later, so
 * it is only noted during the pass and filled in by Resolve. Failures are thrown as ParseError and
 * become an error result in Read.
 */
#include "platform/nrbf/Reader.hpp"

#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace platform::nrbf {

namespace {

// Thrown inside the parser only; Read turns it into the error result.
struct ParseError {
    std::size_t offset;
    std::string message;
};

// The member layout of a class record, kept by object id for later ClassWithId records.
struct Layout {
    std::string name;
    std::string libraryName;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;
};

// A value read in a member or element position: a value, a reference still to resolve, or a
// run of nulls (arrays only).
struct Item {
    Value value;
    bool isReference = false;
    std::int32_t referenceId = 0;
    std::size_t nullRun = 0;
};

// A slot waiting for its referenced object: the member or element at index in owner. The owner
// pointer must stay valid while further objects are added to the document. The offset is where the
// reference was read, so that an undefined id can be reported there.
struct Fixup {
    Object* owner;
    std::size_t index;
    std::int32_t id;
    std::size_t offset;
};

// Used for error texts only; a type without a wording of its own is shown by its number.
std::string RecordName(std::uint8_t raw) {
    switch (static_cast<RecordType>(raw)) {
    case RecordType::SerializedStreamHeader: return "stream header";
    case RecordType::MessageEnd: return "message end";
    case RecordType::MemberReference: return "member reference";
    case RecordType::ObjectNull: return "null";
    case RecordType::ObjectNullMultiple:
    case RecordType::ObjectNullMultiple256: return "null run";
    case RecordType::MemberPrimitiveTyped: return "primitive";
    default: return "record type " + std::to_string(raw);
    }
}

// Serves one stream: Run moves the document out, so a parser cannot be run twice.
class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, const ReaderLimits& limits)
        : _bytes(bytes), _limits(limits) {}

    // Message end stops the loop, so bytes after it are not looked at. References are resolved and
    // the root is looked up only afterwards, because either may name an object from anywhere in
    // the stream.
    Document Run() {
        ReadHeader();
        for (;;) {
            const std::size_t at = _pos;
            const std::uint8_t type = U8("record type");
            if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) break;
            if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                ReadLibrary();
                continue;
            }
            // Steps back over the type byte, which ReadItem reads again for itself.
            _pos = at;
            Item item = ReadItem(0);
            // Classes, arrays and strings carry an id by which others can refer to them. A
            // reference, null or bare primitive has none, so it makes sense only inside an owner.
            if (item.isReference || item.nullRun || item.value.GetKind() == Value::Kind::Null ||
                item.value.GetKind() == Value::Kind::Primitive)
                Fail(at, "a " + RecordName(type) + " cannot stand between objects");
        }
        Resolve();
        auto root = _ids.find(_rootId);
        if (root == _ids.end())
            Fail(_headerEnd, "the root object id " + std::to_string(_rootId) + " is not in the stream");
        _doc.root = ToValue(root->second);
        return std::move(_doc);
    }

private:
    using Target = std::variant<Object*, std::string>;

    // Being noreturn, it lets callers use an iterator or value right after the check without
    // another return.
    [[noreturn]] void Fail(std::size_t offset, std::string message) {
        throw ParseError{offset, std::move(message)};
    }

    // Relies on _pos never passing the end, or the unsigned subtraction would wrap. Need is called
    // before each advance to keep this true.
    std::size_t Remaining() const { return _bytes.size() - _pos; }

    void Need(std::size_t n, const char* what) {
        if (Remaining() < n)
            Fail(_pos, std::string("the stream ends inside ") + what + " (" + std::to_string(n) +
                           " bytes needed, " + std::to_string(Remaining()) + " left)");
    }

    // Reads n bytes, at most 8, with the lowest byte first: 01 02 gives 0x0201, which is 513. The
    // unused high bits stay zero, so a negative Int16 or Int32 is not sign-extended here.
    std::uint64_t Bytes(std::size_t n, const char* what) {
        Need(n, what);
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t(_bytes[_pos + i]) << (8 * i);
        _pos += n;
        return v;
    }

    std::uint8_t U8(const char* what) { return static_cast<std::uint8_t>(Bytes(1, what)); }
    std::int32_t I32(const char* what) { return static_cast<std::int32_t>(Bytes(4, what)); }

    // A count that must be non-negative and, with at least minBytes per item, fit in what is left.
    std::size_t Count(const char* what, std::size_t minBytes) {
        // Remembered before the read so that the error points at the count itself, not behind it.
        const std::size_t at = _pos;
        const std::int32_t n = I32(what);
        if (n < 0) Fail(at, std::string("negative ") + what + " " + std::to_string(n));
        // Dividing avoids an overflow in n * minBytes. With 150 bytes left and 2 per item, at most
        // 75 items pass. A minBytes of 0 skips this check, and the caller must then bound the
        // count.
        if (minBytes && static_cast<std::size_t>(n) > Remaining() / minBytes)
            Fail(at, std::string(what) + " " + std::to_string(n) + " exceeds the " +
                         std::to_string(Remaining()) + " bytes left");
        return static_cast<std::size_t>(n);
    }

    // LengthPrefixedString: a 7-bit variable length of up to five bytes, then UTF-8.
    std::string String(const char* what) {
        const std::size_t at = _pos;
        std::uint32_t length = 0;
        // Each byte adds seven bits, the lowest first, and its top bit says that another follows.
        // The bytes 96 01 give 22 + (1 << 7) = 150.
        for (int shift = 0;; shift += 7) {
            const std::uint8_t b = U8(what);
            // The fifth byte may add only three bits, which keeps the length within 31 bits. The
            // mask also covers the continuation bit, so the loop ends here at the latest and the
            // shift stays below 32.
            if (shift == 28 && (b & 0xF8)) Fail(at, std::string("bad length of ") + what);
            length |= std::uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        // Checked before the string is built, so a huge length fails without allocating.
        Need(length, what);
        std::string s(reinterpret_cast<const char*>(_bytes.data() + _pos), length);
        _pos += length;
        return s;
    }

    // Adds to a total for the whole stream, not for one object. For null runs it must come before
    // the vector grows, since a run of five bytes can ask for over two billion elements.
    void CountElements(std::size_t n, std::size_t at) {
        _elements += n;
        if (_elements > _limits.maxElements)
            Fail(at, "more than " + std::to_string(_limits.maxElements) + " members and elements");
    }

    void ReadHeader() {
        const std::uint8_t type = U8("the stream header");
        if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            Fail(0, "not a binary object stream (first byte " + std::to_string(type) + ")");
        // Only stored here; the object with this id is looked up when the whole stream has been
        // read.
        _rootId = I32("the stream header");
        I32("the stream header");  // header id, unused
        const std::size_t versionAt = _pos;
        const std::int32_t major = I32("the stream header");
        const std::int32_t minor = I32("the stream header");
        if (major != 1 || minor != 0)
            Fail(versionAt, "unsupported stream version " + std::to_string(major) + "." +
                                std::to_string(minor));
        _headerEnd = _pos;
    }

    // Expects the record type byte to be consumed already, as both callers do.
    void ReadLibrary() {
        const std::size_t at = _pos;
        const std::int32_t id = I32("a library record");
        std::string name = String("a library name");
        if (name.empty()) Fail(at, "a library with an empty name");
        if (!_libraries.emplace(id, std::move(name)).second)
            Fail(at, "library id " + std::to_string(id) + " is defined twice");
    }

    // A library must be defined before the first record that uses it; unlike object references,
    // library ids are not resolved later.
    const std::string& Library(std::int32_t id, std::size_t at) {
        auto it = _libraries.find(id);
        if (it == _libraries.end()) Fail(at, "unknown library id " + std::to_string(id));
        return it->second;
    }

    // Objects and strings share one id space, so a string cannot reuse the id of a class or array.
    void Register(std::int32_t id, Target target, std::size_t at) {
        if (!_ids.emplace(id, std::move(target)).second)
            Fail(at, "object id " + std::to_string(id) + " is defined twice");
    }

    Object& NewObject(std::size_t at, ClassObject c) {
        CheckObjectCount(at);
        return _doc.Add(std::move(c));
    }

    Object& NewObject(std::size_t at, ArrayObject a) {
        CheckObjectCount(at);
        return _doc.Add(std::move(a));
    }

    // Runs before the object is added, so the document never holds more than maxObjects. String
    // records do not pass through here and are not counted.
    void CheckObjectCount(std::size_t at) {
        if (_doc.ObjectCount() >= _limits.maxObjects)
            Fail(at, "more than " + std::to_string(_limits.maxObjects) + " objects");
    }

    // With forValue set, a known type is still refused if no value of it can be stored in a member
    // or element.
    PrimitiveType ReadPrimitiveType(bool forValue) {
        const std::size_t at = _pos;
        const std::uint8_t raw = U8("a primitive type");
        const auto type = static_cast<PrimitiveType>(raw);
        const bool known = raw >= 1 && raw <= 18 && raw != 4;
        if (!known || (forValue && !IsValuePrimitive(type)))
            Fail(at, "invalid primitive type " + std::to_string(raw));
        return type;
    }

    // The smallest encoding of a primitive, for bounding array lengths.
    static std::size_t MinSize(PrimitiveType type) {
        switch (type) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        default: return 1;
        }
    }

    // Reads a bare value without a record header, so the type must be known from the layout, the
    // array or the byte before it. Fixed-size values keep their raw bits; Decimal and Char have a
    // variable length and use their own readers.
    Primitive ReadPrimitive(PrimitiveType type) {
        switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: return Primitive::FromBits(type, Bytes(1, "a primitive value"));
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return Primitive::FromBits(type, Bytes(2, "a primitive value"));
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return Primitive::FromBits(type, Bytes(4, "a primitive value"));
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return Primitive::FromBits(type, Bytes(8, "a primitive value"));
        case PrimitiveType::Decimal: return Primitive::Decimal(String("a decimal"));
        case PrimitiveType::Char: return Primitive::Char(ReadChar());
        default: Fail(_pos, "invalid primitive type " + std::to_string(int(type)));
        }
    }

    // A char is written as its UTF-8 encoding.
    char32_t ReadChar() {
        // The lead byte gives the number of further bytes and the top bits of the code point, and
        // each further byte adds six bits. E2 82 AC starts with 2, becomes (2 << 6) | 2 = 130 and
        // then (130 << 6) | 0x2C = 8364, which is U+20AC.
        const std::size_t at = _pos;
        const std::uint8_t lead = U8("a char");
        std::size_t extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) return lead;
        if ((lead & 0xE0) == 0xC0) extra = 1, cp = lead & 0x1F;
        else if ((lead & 0xF0) == 0xE0) extra = 2, cp = lead & 0x0F;
        else if ((lead & 0xF8) == 0xF0) extra = 3, cp = lead & 0x07;
        else Fail(at, "invalid UTF-8 in a char");
        for (std::size_t i = 0; i < extra; ++i) {
            const std::uint8_t b = U8("a char");
            if ((b & 0xC0) != 0x80) Fail(at, "invalid UTF-8 in a char");
            cp = (cp << 6) | (b & 0x3F);
        }
        return cp;
    }

    // Reads the part that the class records with their own layout have in common. The member types
    // stay empty, and ReadClass must fill in one for each name.
    Layout ReadClassInfo(std::int32_t& objectId) {
        objectId = I32("a class record");
        Layout layout;
        layout.name = String("a class name");
        // Every member costs at least a name byte and a value byte.
        const std::size_t count = Count("member count", 2);
        layout.memberNames.reserve(count);
        for (std::size_t i = 0; i < count; ++i) layout.memberNames.push_back(String("a member name"));
        return layout;
    }

    // Only these kinds have extra data in the stream. For the others nothing may be read, or every
    // later field would be shifted.
    MemberType ReadAdditionalInfo(BinaryType binaryType) {
        MemberType t;
        t.binaryType = binaryType;
        switch (binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: t.primitiveType = ReadPrimitiveType(true); break;
        case BinaryType::SystemClass: t.className = String("a class name"); break;
        case BinaryType::Class: {
            t.className = String("a class name");
            const std::size_t at = _pos;
            t.libraryName = Library(I32("a library id"), at);
            break;
        }
        default: break;
        }
        return t;
    }

    BinaryType ReadBinaryType() {
        const std::size_t at = _pos;
        const std::uint8_t raw = U8("a member type");
        if (!IsValidBinaryType(raw)) Fail(at, "invalid member type " + std::to_string(raw));
        return static_cast<BinaryType>(raw);
    }

    // The stream holds the kind bytes of all members first and the extra data of all members after
    // them, so two passes are needed.
    void ReadMemberTypes(Layout& layout) {
        std::vector<BinaryType> kinds;
        kinds.reserve(layout.memberNames.size());
        for (std::size_t i = 0; i < layout.memberNames.size(); ++i) kinds.push_back(ReadBinaryType());
        layout.memberTypes.reserve(kinds.size());
        for (BinaryType k : kinds) layout.memberTypes.push_back(ReadAdditionalInfo(k));
    }

    // Reads the layout, creates the object with empty members and then fills them in order. The
    // type byte is already consumed, and at is its offset. A depth above zero marks the object as
    // written inside another record.
    Object* ReadClass(RecordType type, std::size_t at, std::size_t depth) {
        std::int32_t objectId = 0;
        Layout layout;
        switch (type) {
        case RecordType::ClassWithId: {
            objectId = I32("a class record");
            const std::size_t metaAt = _pos;
            const std::int32_t metadataId = I32("a class record");
            // Finds only records that brought their own layout. The id of another ClassWithId
            // record is not in this table, even though that object exists.
            auto it = _layouts.find(metadataId);
            if (it == _layouts.end())
                Fail(metaAt, "class record refers to unknown class id " + std::to_string(metadataId));
            layout = it->second;
            break;
        }
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
            // Written without types: every value is a record of its own.
            layout = ReadClassInfo(objectId);
            layout.memberTypes.assign(layout.memberNames.size(), MemberType::ObjectType());
            break;
        default:
            layout = ReadClassInfo(objectId);
            ReadMemberTypes(layout);
            break;
        }
        if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
            const std::size_t libAt = _pos;
            // The library id comes after the member types, so it can be read only now. System
            // classes have none and keep an empty library name.
            layout.libraryName = Library(I32("a library id"), libAt);
        }
        // Stored before the members are read, because a nested member may be of the same class and
        // refer to this layout, as in a linked list. A repeated id leaves the first layout in
        // place and then fails in Register.
        if (type != RecordType::ClassWithId) _layouts.emplace(objectId, layout);

        CountElements(layout.memberNames.size(), at);
        ClassObject c;
        c.name = layout.name;
        c.libraryName = layout.libraryName;
        c.inlineValue = depth > 0;
        c.members.reserve(layout.memberNames.size());
        for (std::size_t i = 0; i < layout.memberNames.size(); ++i)
            c.members.push_back({layout.memberNames[i], layout.memberTypes[i], Value()});
        Object& object = NewObject(at, std::move(c));
        Register(objectId, &object, at);

        // Members follow one another without names, so the layout's order decides which value
        // belongs to which member. A primitive is stored bare, while everything else is a record
        // with a type byte.
        for (std::size_t i = 0; i < layout.memberTypes.size(); ++i) {
            const MemberType& mt = layout.memberTypes[i];
            if (mt.binaryType == BinaryType::Primitive) {
                object.AsClass()->members[i].value = ReadPrimitive(mt.primitiveType);
                continue;
            }
            const std::size_t itemAt = _pos;
            Item item = ReadItem(depth + 1);
            // A run stands for several array elements, but a member is exactly one slot.
            if (item.nullRun) Fail(itemAt, "a null run in a class member");
            if (item.isReference)
                _fixups.push_back({&object, i, item.referenceId, itemAt});
            else
                object.AsClass()->members[i].value = std::move(item.value);
        }
        return &object;
    }

    // The index i equals the number of elements stored so far, which is why a fixup can use it as
    // the slot. Each round adds one element or a whole null run.
    void ReadElements(Object& object, std::size_t length, std::size_t depth) {
        for (std::size_t i = 0; i < length;) {
            const std::size_t at = _pos;
            Item item = ReadItem(depth + 1);
            std::vector<Value>& elements = object.AsArray()->elements;
            if (item.nullRun) {
                // Written as a subtraction so that nothing can overflow. With length 5 and i at 2,
                // a run of 3 ends the array and a run of 4 fails.
                if (item.nullRun > length - i) Fail(at, "a null run overruns its array");
                CountElements(item.nullRun, at);
                // New elements are default values, the same as a single null record gives.
                elements.resize(elements.size() + item.nullRun);
                i += item.nullRun;
                continue;
            }
            CountElements(1, at);
            if (item.isReference) _fixups.push_back({&object, i, item.referenceId, at});
            // A reference also adds its still empty value, to keep the positions right until
            // Resolve overwrites it.
            elements.push_back(std::move(item.value));
            ++i;
        }
    }

    // Reads the header of any of the four array records and then the elements. The short forms
    // imply the element type or give it in one byte, while BinaryArray spells out kind, rank,
    // length and type.
    Object* ReadArray(RecordType type, std::size_t at, std::size_t depth) {
        const std::int32_t objectId = I32("an array record");
        ArrayObject a;
        std::size_t length = 0;
        if (type == RecordType::BinaryArray) {
            const std::size_t kindAt = _pos;
            const std::uint8_t kind = U8("an array record");
            if (kind > 5) Fail(kindAt, "invalid array kind " + std::to_string(kind));
            const std::size_t rankAt = _pos;
            const std::int32_t rank = I32("an array record");
            // Must be refused before the length is read, because such arrays store one length per
            // dimension and a single read would lose the position.
            if (rank != 1 || kind == 2 || kind == 5)
                Fail(rankAt, "multi-dimensional arrays are not supported");
            length = Count("array length", 0);
            // Kinds 3 and 4 have a lower bound after the length. It has to be consumed even though
            // only zero is accepted.
            if (kind >= 3) {
                const std::size_t lowAt = _pos;
                if (I32("an array record") != 0) Fail(lowAt, "arrays with a lower bound are not supported");
            }
            a.jagged = kind == 1 || kind == 4;
            a.elementType = ReadAdditionalInfo(ReadBinaryType());
        } else {
            // Not bounded by the bytes left: a run of nulls fills many elements with five bytes.
            length = Count("array length", 0);
            if (type == RecordType::ArraySinglePrimitive)
                a.elementType = MemberType::Of(ReadPrimitiveType(true));
            else if (type == RecordType::ArraySingleString)
                a.elementType = MemberType::StringType();
            else
                a.elementType = MemberType::ObjectType();
        }
        const bool primitive = a.elementType.binaryType == BinaryType::Primitive;
        // Primitive elements have no null runs, so each one costs its full size. Ten Int32 values
        // with 36 bytes left fail, since 36 / 4 is 9.
        if (primitive && length > Remaining() / MinSize(a.elementType.primitiveType))
            Fail(at, "array length " + std::to_string(length) + " exceeds the bytes left");
        // Non-primitive elements take a byte each, except in null runs: reserve what the bytes
        // can hold and let the element cap bound the rest.
        a.elements.reserve(std::min(length, Remaining()));
        Object& object = NewObject(at, std::move(a));
        Register(objectId, &object, at);
        if (primitive) {
            CountElements(length, at);
            // Taken from the stored object, because a was moved into the document above.
            const PrimitiveType pt = object.AsArray()->elementType.primitiveType;
            for (std::size_t i = 0; i < length; ++i) object.AsArray()->elements.emplace_back(ReadPrimitive(pt));
        } else {
            ReadElements(object, length, depth);
        }
        return &object;
    }

    // Reads one record in any position and says whether it is a value, a reference or a null run.
    // Top-level records have depth 0, and each class or array around a record adds one. The limit
    // bounds the recursion, and so the call stack, for deeply nested input.
    Item ReadItem(std::size_t depth) {
        if (depth > _limits.maxDepth)
            Fail(_pos, "records nested deeper than " + std::to_string(_limits.maxDepth));
        for (;;) {
            const std::size_t at = _pos;
            const std::uint8_t raw = U8("a record");
            Item item;
            switch (static_cast<RecordType>(raw)) {
            case RecordType::BinaryLibrary:
                ReadLibrary();
                // Restarts the outer loop: a library record may stand before the actual item and
                // is not one itself. Looping rather than recursing means a long row of them uses
                // no stack.
                continue;
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                item.value = Value(ReadClass(static_cast<RecordType>(raw), at, depth));
                return item;
            case RecordType::BinaryObjectString: {
                const std::int32_t id = I32("a string record");
                std::string s = String("a string");
                // The table takes a copy for later references, so this must come before s is moved
                // into the item.
                Register(id, s, at);
                item.value = Value::FromString(std::move(s));
                return item;
            }
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                item.value = Value(ReadArray(static_cast<RecordType>(raw), at, depth));
                return item;
            case RecordType::MemberPrimitiveTyped:
                item.value = ReadPrimitive(ReadPrimitiveType(true));
                return item;
            case RecordType::MemberReference:
                // The value stays null here, and the caller has to record a fixup, as only it
                // knows the slot.
                item.isReference = true;
                item.referenceId = I32("a member reference");
                return item;
            case RecordType::ObjectNull:
                // The untouched item already means null.
                return item;
            case RecordType::ObjectNullMultiple256:
                item.nullRun = U8("a null run");
                // Zero in nullRun means "not a run", so an empty run would be taken for a single
                // null.
                if (!item.nullRun) Fail(at, "an empty null run");
                return item;
            case RecordType::ObjectNullMultiple: {
                const std::int32_t n = I32("a null run");
                // Tested while still signed; a negative number would turn into a huge size in the
                // cast below.
                if (n <= 0) Fail(at, "a null run of " + std::to_string(n));
                item.nullRun = static_cast<std::size_t>(n);
                return item;
            }
            // Message end and a second stream header land here too, since neither can stand in for
            // an item.
            default:
                Fail(at, "unexpected " + RecordName(raw));
            }
        }
    }

    // An object gives a pointer to the one shared instance, so cycles and shared objects are kept.
    // A string gives a copy of its text for each reference.
    static Value ToValue(const Target& target) {
        if (auto* o = std::get_if<Object*>(&target)) return Value(*o);
        return Value::FromString(std::get<std::string>(target));
    }

    // Needs the complete id table, so it runs after the last record. The slots exist already, and
    // only their values are replaced.
    void Resolve() {
        for (const Fixup& f : _fixups) {
            auto it = _ids.find(f.id);
            if (it == _ids.end())
                Fail(f.offset, "reference to object id " + std::to_string(f.id) +
                                   ", which the stream never defines");
            Value v = ToValue(it->second);
            if (ClassObject* c = f.owner->AsClass())
                c->members[f.index].value = std::move(v);
            else
                f.owner->AsArray()->elements[f.index] = std::move(v);
        }
    }

    std::span<const std::uint8_t> _bytes;
    // Held by reference, so the limits must outlive the parser. In Read they do, even when they
    // are the default argument.
    const ReaderLimits& _limits;
    std::size_t _pos = 0;
    std::size_t _headerEnd = 0;
    // Members and elements of all objects so far, checked against maxElements.
    std::size_t _elements = 0;
    std::int32_t _rootId = 0;
    Document _doc;
    std::unordered_map<std::int32_t, std::string> _libraries;
    // Keyed by the object id of the class record that first gave the layout.
    std::unordered_map<std::int32_t, Layout> _layouts;
    std::unordered_map<std::int32_t, Target> _ids;
    std::vector<Fixup> _fixups;
};

}  // namespace

// Running out of memory has no meaningful position and is reported at offset 0. Other exceptions
// are not caught here.
Result<Document> Reader::Read(std::span<const std::uint8_t> bytes, const ReaderLimits& limits) {
    try {
        return Parser(bytes, limits).Run();
    } catch (const ParseError& e) {
        return Error{e.offset, e.message};
    } catch (const std::bad_alloc&) {
        return Error{0, "out of memory while reading the stream"};
    }
}

}  // namespace platform::nrbf
