/*
 * Looks members up by name and turns them into plain C++ values, or writes them back with a
 * matching type. Reads go from Find through Get to the conversions of Primitive or of the list
 * helpers, and anything that does not convert ends as the caller's fallback or an empty list. The
 * typed setters all end in Set, which keeps a member's place in the list.
 */
#include "platform/nrbf/ClassObject.hpp"

#include <limits>

#include "platform/nrbf/Lists.hpp"

namespace platform::nrbf {

// A linear search in stream order; if a name occurs twice, the first one wins.
const Member* ClassObject::Find(std::string_view memberName) const {
    for (const Member& m : members)
        if (m.name == memberName) return &m;
    return nullptr;
}

Member* ClassObject::Find(std::string_view memberName) {
    for (Member& m : members)
        if (m.name == memberName) return &m;
    return nullptr;
}

const Value* ClassObject::Get(std::string_view memberName) const {
    const Member* m = Find(memberName);
    return m ? &m->value : nullptr;
}

std::int64_t ClassObject::GetInt64(std::string_view memberName, std::int64_t fallback) const {
    const Value* v = Get(memberName);
    const Primitive* p = v ? v->AsPrimitive() : nullptr;
    // AsInt64 would turn a Boolean into 0 or 1, so it is refused here first.
    if (!p || p->Type() == PrimitiveType::Boolean) return fallback;
    return p->AsInt64().value_or(fallback);
}

// Reads through the 64-bit getter and then checks the range: a stored 3000000000 gives the
// fallback rather than a wrapped negative number.
std::int32_t ClassObject::GetInt(std::string_view memberName, std::int32_t fallback) const {
    std::int64_t v = GetInt64(memberName, fallback);
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return fallback;
    return static_cast<std::int32_t>(v);
}

// Only a stored Boolean counts; an Int32 of 1 gives the fallback.
bool ClassObject::GetBool(std::string_view memberName, bool fallback) const {
    const Value* v = Get(memberName);
    const Primitive* p = v ? v->AsPrimitive() : nullptr;
    return p ? p->AsBool().value_or(fallback) : fallback;
}

double ClassObject::GetDouble(std::string_view memberName, double fallback) const {
    const Value* v = Get(memberName);
    const Primitive* p = v ? v->AsPrimitive() : nullptr;
    if (!p || p->Type() == PrimitiveType::Boolean) return fallback;
    return p->AsDouble().value_or(fallback);
}

std::string ClassObject::GetString(std::string_view memberName, std::string fallback) const {
    const Value* v = Get(memberName);
    const std::string* s = v ? v->AsString() : nullptr;
    return s ? *s : fallback;
}

// The conversion is all or nothing: one element that is not an Int32 empties the whole result.
std::vector<std::int32_t> ClassObject::GetIntList(std::string_view memberName) const {
    const Value* v = Get(memberName);
    return v ? IntList(*v).value_or(std::vector<std::int32_t>{}) : std::vector<std::int32_t>{};
}

std::vector<bool> ClassObject::GetBoolList(std::string_view memberName) const {
    const Value* v = Get(memberName);
    return v ? BoolList(*v).value_or(std::vector<bool>{}) : std::vector<bool>{};
}

std::vector<std::string> ClassObject::GetStringList(std::string_view memberName) const {
    const Value* v = Get(memberName);
    return v ? StringList(*v).value_or(std::vector<std::string>{}) : std::vector<std::string>{};
}

void ClassObject::Set(std::string_view memberName, MemberType type, Value value) {
    if (Member* m = Find(memberName)) {
        m->type = std::move(type);
        m->value = std::move(value);
        return;
    }
    // Appending may reallocate the vector, so Member and Value pointers from an earlier Find or
    // Get must not be used afterwards.
    members.push_back({std::string(memberName), std::move(type), std::move(value)});
}

// The declared type is replaced too, so a member that was Int64 becomes Int32.
void ClassObject::SetInt(std::string_view memberName, std::int32_t value) {
    Set(memberName, MemberType::Of(PrimitiveType::Int32), Primitive::Int32(value));
}

void ClassObject::SetBool(std::string_view memberName, bool value) {
    Set(memberName, MemberType::Of(PrimitiveType::Boolean), Primitive::Boolean(value));
}

void ClassObject::SetDouble(std::string_view memberName, double value) {
    Set(memberName, MemberType::Of(PrimitiveType::Double), Primitive::Double(value));
}

void ClassObject::SetString(std::string_view memberName, std::string value) {
    Set(memberName, MemberType::StringType(), Value::FromString(std::move(value)));
}

}  // namespace platform::nrbf
