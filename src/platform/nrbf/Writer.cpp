/*
 * Turns a document graph into the bytes of a .NET binary object stream. Run writes the header,
 * then the root, then works through a queue that grows as the objects being written refer to
 * further ones. Objects, strings and libraries draw their ids from one shared counter, so the
 * order of look-ups decides the numbers in the file, and moving a call changes the output. Layouts
 * of classes already written are remembered so that later instances can point back to them.
 * Inconsistencies are thrown as WriteError from any depth and become an Error result in Write.
 */
#include "platform/nrbf/Writer.hpp"

#include <bit>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace platform::nrbf {

namespace {

struct WriteError {
    std::string message;
};

// What the id generator was last asked for: an object, or a string by its text.
struct Previous {
    // With both fields empty this means "nothing asked for yet". A look-up of an empty string
    // still differs from that, because its text is set.
    const Object* object = nullptr;
    std::optional<std::string> text;
    bool operator==(const Previous& other) const = default;
};

// The layout of a class as first written, with the id of the object whose record carried it. names
// and types run in parallel, one entry per member.
struct WrittenClass {
    std::int32_t id;
    std::vector<std::string> names;
    std::vector<MemberType> types;
};

// Good for one Run: the ids, the layouts and the output buffer are not reset afterwards.
class Emitter {
public:
    std::vector<std::uint8_t> Run(const Document& doc) {
        std::int32_t rootId = 0;
        if (const Object* root = doc.root.AsObject()) {
            rootId = Schedule(root);
        } else if (doc.root.AsString()) {
            // The id is only previewed here; WriteStringRecord spends it below. Nothing may draw
            // an id in between, or the header would name the wrong root.
            rootId = _nextId;
        } else {
            throw WriteError{"the root of the document is not an object or a string"};
        }
        U8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
        I32(rootId);
        // After the root id the format's header has a header id, here -1, and the version as major
        // 1 and minor 0.
        I32(-1);
        I32(1);
        I32(0);
        if (const std::string* s = doc.root.AsString()) WriteStringRecord(*s);
        // WriteObject may append to the queue, so the loop runs until no new objects turn up.
        // First in, first out keeps the records in the order in which the objects were first
        // referred to.
        while (!_queue.empty()) {
            const Object* o = _queue.front();
            _queue.pop_front();
            WriteObject(o, _ids.at(o));
        }
        U8(static_cast<std::uint8_t>(RecordType::MessageEnd));
        return std::move(_out);
    }

private:
    void U8(std::uint8_t v) { _out.push_back(v); }
    // Lowest byte first: 0x0102 with n = 2 is written as 02 01.
    void Bytes(std::uint64_t v, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) _out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { Bytes(static_cast<std::uint32_t>(v), 4); }

    // The byte length goes first, seven bits at a time from the low end, with the top bit set
    // while more follow: 300 becomes AC 02. The loop tests at its end so that an empty string
    // still writes its single 0 byte.
    void String(const std::string& s) {
        if (s.size() > 0x7FFFFFFFu) throw WriteError{"a string is longer than a stream allows"};
        auto length = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = length & 0x7F;
            length >>= 7;
            if (length) b |= 0x80;
            U8(b);
        } while (length);
        _out.insert(_out.end(), s.begin(), s.end());
    }

    // Writes the character as UTF-8, one to four bytes long: U+20AC becomes E2 82 AC.
    void Char(char32_t cp) {
        if (cp < 0x80) {
            U8(static_cast<std::uint8_t>(cp));
        } else if (cp < 0x800) {
            U8(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
            U8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            U8(static_cast<std::uint8_t>(0xE0 | (cp >> 12)));
            U8(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            U8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x110000) {
            U8(static_cast<std::uint8_t>(0xF0 | (cp >> 18)));
            U8(static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
            U8(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            U8(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
        } else {
            throw WriteError{"a char beyond Unicode"};
        }
    }

    // Writes the bare value without a type byte, so the reader must know the type from elsewhere.
    // Inside this class the method's name hides the type's, hence nrbf::Primitive.
    void Primitive(const nrbf::Primitive& p) {
        switch (p.Type()) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: Bytes(p.Bits(), 1); break;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: Bytes(p.Bits(), 2); break;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: Bytes(p.Bits(), 4); break;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: Bytes(p.Bits(), 8); break;
        // A decimal travels as its text with a length prefix, not as a fixed number of bytes.
        case PrimitiveType::Decimal: String(p.Text()); break;
        case PrimitiveType::Char: Char(static_cast<char32_t>(p.Bits())); break;
        default: throw WriteError{"a primitive of type " + std::to_string(int(p.Type())) + " cannot be written"};
        }
    }

    // .NET's id generator: every look-up spends an id, found or not, unless it asks for the
    // very object it was asked for last; a new object gets the id spent on it.
    template <class Key, class Map>
    std::pair<std::int32_t, bool> LookUp(const Key& key, Map& ids, Previous previous) {
        if (previous == _previous) return {_previousId, false};
        const std::int32_t spent = _nextId++;
        // emplace leaves an existing entry alone, so the id just spent goes unused and leaves a
        // gap. From a fresh counter, A gets 1 and B gets 2; asking for A again spends 3 and
        // returns 1, and the next new object gets 4.
        auto [it, isNew] = ids.emplace(key, spent);
        _previous = previous;
        // Keeps the entry's own id, not the spent one, so an immediate repeat gives the same
        // answer.
        _previousId = it->second;
        return {it->second, isNew};
    }

    // An object is queued only when its id is new. That writes shared objects once and lets graphs
    // with cycles come to an end.
    std::int32_t Schedule(const Object* o) {
        auto [id, isNew] = LookUp(o, _ids, Previous{o, {}});
        if (isNew) _queue.push_back(o);
        return id;
    }

    // Unlike LookUp, this spends an id only for a new name. It may write a whole BinaryLibrary
    // record on the spot, so callers must call it before they start the record that needs the
    // library.
    std::int32_t LibraryId(const std::string& name) {
        auto [it, isNew] = _libraries.emplace(name, _nextId);
        if (isNew) {
            ++_nextId;
            // Forgetting the last look-up makes the next one spend an id even if it asks for the
            // same object again.
            _previous = {};
            U8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
            I32(it->second);
            String(name);
        }
        return it->second;
    }

    void WriteStringRecord(const std::string& s) {
        // Strings are matched by text in a map of their own, but their ids come from the counter
        // that objects use.
        auto [id, isNew] = LookUp(s, _strings, Previous{nullptr, s});
        if (!isNew) {
            U8(static_cast<std::uint8_t>(RecordType::MemberReference));
            I32(id);
            return;
        }
        U8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
        I32(id);
        String(s);
    }

    // A value in a member or element position that is not an untyped primitive.
    void WriteValueRecord(const Value& v) {
        switch (v.GetKind()) {
        case Value::Kind::Null:
            U8(static_cast<std::uint8_t>(RecordType::ObjectNull));
            return;
        case Value::Kind::Primitive:
            // The slot was not declared as this primitive, so the type byte has to go before the
            // value.
            U8(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
            U8(static_cast<std::uint8_t>(v.AsPrimitive()->Type()));
            Primitive(*v.AsPrimitive());
            return;
        case Value::Kind::String:
            WriteStringRecord(*v.AsString());
            return;
        case Value::Kind::Object: {
            const Object* o = v.AsObject();
            const ClassObject* c = o->AsClass();
            // Value types sit in place, as .NET writes structs, under a negated id; nested too
            // deep for a reader, they go by reference instead.
            if (c && c->inlineValue && !_ids.contains(o) && _inlineDepth < kMaxInlineDepth) {
                // The counter moves on as for other objects and only the sign differs: at 5 the
                // struct gets -5 and the next id is 6.
                const std::int32_t id = -(_nextId++);
                _ids.emplace(o, id);
                _previous = {};
                ++_inlineDepth;
                // Writes the struct's record right here, in the middle of its owner's values,
                // instead of queueing it. Structs inside it come back through this branch, which
                // is what _inlineDepth counts.
                WriteObject(o, id);
                --_inlineDepth;
                return;
            }
            U8(static_cast<std::uint8_t>(RecordType::MemberReference));
            // The reference usually points forward: a newly met object is only queued here, and
            // its record follows later.
            I32(Schedule(o));
            return;
        }
        }
    }

    // Picks the shortest form for a run: 1 null takes one byte, 2 to 255 take two and longer runs
    // take five. Callers pass at least 1.
    void WriteNulls(std::size_t n) {
        if (n == 1) {
            U8(static_cast<std::uint8_t>(RecordType::ObjectNull));
        } else if (n < 256) {
            U8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
            U8(static_cast<std::uint8_t>(n));
        } else {
            U8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
            I32(static_cast<std::int32_t>(n));
        }
    }

    // Writes the extra data a type needs after its kind byte. Strings, objects and arrays of
    // either need none.
    void WriteTypeInfo(const MemberType& t) {
        switch (t.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: U8(static_cast<std::uint8_t>(t.primitiveType)); break;
        case BinaryType::SystemClass: String(t.className); break;
        case BinaryType::Class:
            String(t.className);
            // The library must already have its id; WriteClass and WriteArray see to that by
            // calling LibraryId first.
            I32(_libraries.at(t.libraryName));
            break;
        default: break;
        }
    }

    // Runs before the record is begun, and before LibraryId is given the type's library name.
    void CheckType(const MemberType& t) {
        const auto raw = static_cast<std::uint8_t>(t.binaryType);
        if (!IsValidBinaryType(raw)) throw WriteError{"invalid member type " + std::to_string(raw)};
        if ((t.binaryType == BinaryType::Primitive || t.binaryType == BinaryType::PrimitiveArray) &&
            !IsValuePrimitive(t.primitiveType))
            throw WriteError{"invalid primitive type " + std::to_string(int(t.primitiveType))};
        if (t.binaryType == BinaryType::Class && t.libraryName.empty())
            throw WriteError{"class type " + t.className + " names no library"};
    }

    // The id comes from the caller because structs written in place use a negated one. Whatever is
    // not a class is taken to be an array.
    void WriteObject(const Object* o, std::int32_t id) {
        if (const ClassObject* c = o->AsClass())
            WriteClass(*c, id);
        else
            WriteArray(*o->AsArray(), id);
    }

    void WriteClass(const ClassObject& c, std::int32_t id) {
        std::int32_t libraryId = 0;
        // Libraries go out before the class record starts, since their records cannot sit among
        // its fields. The class's own library comes first: with the root as 1, it gets 2.
        if (!c.IsSystem()) libraryId = LibraryId(c.libraryName);
        for (const Member& m : c.members) {
            CheckType(m.type);
            if (m.type.binaryType == BinaryType::Class) LibraryId(m.type.libraryName);
        }

        // The library is part of the key, so classes of the same name from two libraries keep
        // separate layouts.
        const auto key = std::make_pair(c.libraryName, c.name);
        auto known = _classes.find(key);
        // Names and types must agree in number and order. The short record repeats neither, so any
        // difference would make a reader misinterpret the values that follow.
        bool sameLayout = known != _classes.end() && known->second.names.size() == c.members.size();
        for (std::size_t i = 0; sameLayout && i < c.members.size(); ++i)
            sameLayout = known->second.names[i] == c.members[i].name &&
                         known->second.types[i] == c.members[i].type;

        if (sameLayout) {
            U8(static_cast<std::uint8_t>(RecordType::ClassWithId));
            I32(id);
            // Names the earlier object whose record holds the layout, not the class itself.
            I32(known->second.id);
        } else {
            U8(static_cast<std::uint8_t>(c.IsSystem() ? RecordType::SystemClassWithMembersAndTypes
                                                      : RecordType::ClassWithMembersAndTypes));
            I32(id);
            String(c.name);
            I32(static_cast<std::int32_t>(c.members.size()));
            for (const Member& m : c.members) String(m.name);
            // The format wants the names together, then the kind bytes, then the extra type data,
            // so these loops cannot be merged.
            for (const Member& m : c.members) U8(static_cast<std::uint8_t>(m.type.binaryType));
            for (const Member& m : c.members) WriteTypeInfo(m.type);
            if (!c.IsSystem()) I32(libraryId);
            // The first layout stays the remembered one. An instance that differs from it is
            // written in full, without replacing it.
            if (known == _classes.end()) {
                WrittenClass w{id, {}, {}};
                for (const Member& m : c.members) {
                    w.names.push_back(m.name);
                    w.types.push_back(m.type);
                }
                _classes.emplace(key, std::move(w));
            }
        }

        for (const Member& m : c.members) {
            if (m.type.binaryType != BinaryType::Primitive) {
                WriteValueRecord(m.value);
                continue;
            }
            const nrbf::Primitive* p = m.value.AsPrimitive();
            // A primitive member is stored as bare bytes, so a value of another type or width
            // would shift what the reader takes for the next member.
            if (!p || p->Type() != m.type.primitiveType)
                throw WriteError{"member " + m.name + " of " + c.name + " does not hold the " +
                                 std::string(PrimitiveTypeName(m.type.primitiveType)) + " it declares"};
            Primitive(*p);
        }
    }

    void WriteArray(const ArrayObject& a, std::int32_t id) {
        const MemberType& t = a.elementType;
        CheckType(t);
        const auto length = static_cast<std::int32_t>(a.elements.size());
        // The narrowed length above is not used until this check has passed.
        if (a.elements.size() > 0x7FFFFFFFu) throw WriteError{"an array is longer than a stream allows"};

        if (t.binaryType == BinaryType::Primitive && !a.jagged) {
            U8(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
            I32(id);
            I32(length);
            U8(static_cast<std::uint8_t>(t.primitiveType));
            for (const Value& v : a.elements) {
                const nrbf::Primitive* p = v.AsPrimitive();
                if (!p || p->Type() != t.primitiveType)
                    throw WriteError{"an element of a " + std::string(PrimitiveTypeName(t.primitiveType)) +
                                     " array holds something else"};
                Primitive(*p);
            }
            return;
        }

        if (t.binaryType == BinaryType::String && !a.jagged) {
            U8(static_cast<std::uint8_t>(RecordType::ArraySingleString));
            I32(id);
            I32(length);
        } else if (t.binaryType == BinaryType::Object && !a.jagged) {
            U8(static_cast<std::uint8_t>(RecordType::ArraySingleObject));
            I32(id);
            I32(length);
        } else {
            // Must come before the record's first byte, because WriteTypeInfo only looks the id
            // up.
            if (t.binaryType == BinaryType::Class) LibraryId(t.libraryName);
            U8(static_cast<std::uint8_t>(RecordType::BinaryArray));
            I32(id);
            // Array kind 1 for jagged or 0 for single, then a rank of 1, so the one length that
            // follows is enough.
            U8(a.jagged ? 1 : 0);
            I32(1);
            I32(length);
            U8(static_cast<std::uint8_t>(t.binaryType));
            WriteTypeInfo(t);
            // Plain primitive arrays have returned above, so only a jagged one gets here.
            if (t.binaryType == BinaryType::Primitive) {
                for (const Value& v : a.elements) {
                    const nrbf::Primitive* p = v.AsPrimitive();
                    if (!p || p->Type() != t.primitiveType)
                        throw WriteError{"an element of a primitive array holds something else"};
                    Primitive(*p);
                }
                return;
            }
        }

        // Nulls are counted and written just before the next value: null, null, x, null becomes a
        // run of two, x and a single null. The run at the end needs the extra call after the loop.
        // Null class members are not folded this way.
        std::size_t nulls = 0;
        for (const Value& v : a.elements) {
            if (v.IsNull()) {
                ++nulls;
                continue;
            }
            if (nulls) WriteNulls(nulls);
            nulls = 0;
            WriteValueRecord(v);
        }
        if (nulls) WriteNulls(nulls);
    }

    std::vector<std::uint8_t> _out;
    // The next free id, shared by objects, strings and libraries.
    std::int32_t _nextId = 1;
    std::unordered_map<const Object*, std::int32_t> _ids;
    std::unordered_map<std::string, std::int32_t> _strings;
    std::map<std::string, std::int32_t> _libraries;
    std::map<std::pair<std::string, std::string>, WrittenClass> _classes;
    std::deque<const Object*> _queue;
    Previous _previous;
    std::int32_t _previousId = 0;
    std::size_t _inlineDepth = 0;
    static constexpr std::size_t kMaxInlineDepth = 32;
};

}  // namespace

Result<std::vector<std::uint8_t>> Writer::Write(const Document& document) {
    try {
        return Emitter().Run(document);
    } catch (const WriteError& e) {
        // The writer keeps no position in the document, so the offset is 0 and the message alone
        // says what is wrong. The bytes written so far are dropped with the emitter.
        return Error{0, e.message};
    }
}

}  // namespace platform::nrbf
