#pragma once

#include <string>
#include <variant>

#include "platform/nrbf/Primitive.hpp"
#include "platform/nrbf/Types.hpp"

namespace platform::nrbf {

class Object;
class ClassObject;
class ArrayObject;

// A member's or element's value: null, a primitive, a string, or an object of the document
// (references are resolved; two members naming the same object hold the same pointer).
class Value {
public:
    enum class Kind : std::uint8_t { Null, Primitive, String, Object };

    Value() = default;
    Value(Primitive primitive) : _v(std::move(primitive)) {}
    Value(Object* object);  // nullptr gives null
    static Value FromString(std::string text) { Value v; v._v = std::move(text); return v; }

    Kind GetKind() const { return static_cast<Kind>(_v.index()); }
    bool IsNull() const { return _v.index() == 0; }
    const Primitive* AsPrimitive() const { return std::get_if<1>(&_v); }
    const std::string* AsString() const { return std::get_if<2>(&_v); }
    Object* AsObject() const;
    ClassObject* AsClass() const;
    ArrayObject* AsArray() const;

private:
    std::variant<std::monostate, Primitive, std::string, Object*> _v;
};

// The declared type of a member (or of an array's elements) as a class record states it.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitiveType = PrimitiveType::Int32;  // Primitive and PrimitiveArray only
    std::string className;                               // SystemClass and Class only
    std::string libraryName;                             // Class only

    static MemberType Of(PrimitiveType type) { return {BinaryType::Primitive, type, {}, {}}; }
    static MemberType StringType() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
    static MemberType ObjectType() { return {BinaryType::Object, PrimitiveType::Int32, {}, {}}; }
    static MemberType SystemClassType(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}};
    }
    static MemberType ClassType(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
    }
    static MemberType PrimitiveArrayType(PrimitiveType type) {
        return {BinaryType::PrimitiveArray, type, {}, {}};
    }
    static MemberType StringArrayType() { return {BinaryType::StringArray, PrimitiveType::Int32, {}, {}}; }
    static MemberType ObjectArrayType() { return {BinaryType::ObjectArray, PrimitiveType::Int32, {}, {}}; }

    bool operator==(const MemberType& other) const = default;
};

}  // namespace platform::nrbf
