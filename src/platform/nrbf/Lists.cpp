/*
 * Translates between the serialised form of a .NET list and C++ vectors. Reading unwraps the list
 * class, or a plain array, into its values and then converts them one by one. Writing makes the
 * backing array first and then the list object that refers to it, both owned by the builder's
 * document.
 */
#include "platform/nrbf/Lists.hpp"

#include <algorithm>

namespace platform::nrbf {

namespace {

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";

// One element that fails to convert fails the whole list, so a caller never gets a list with gaps
// or shifted positions.
template <class T, class Convert>
std::optional<std::vector<T>> ConvertItems(const Value& value, Convert convert) {
    auto items = ListItems(value);
    if (!items) return std::nullopt;
    std::vector<T> out;
    out.reserve(items->size());
    for (const Value& v : *items) {
        auto c = convert(v);
        if (!c) return std::nullopt;
        out.push_back(*c);
    }
    return out;
}

}  // namespace

// For "System.Int32" this gives the prefix, "System.Int32, ", the kMscorlib text and "]]".
std::string ListClassName(std::string_view elementTypeName) {
    std::string name(kListPrefix);
    name += elementTypeName;
    name += ", ";
    name += kMscorlib;
    name += "]]";
    return name;
}

MemberType ListMemberType(std::string_view elementTypeName) {
    return MemberType::SystemClassType(ListClassName(elementTypeName));
}

// Tests the prefix only, so it holds for any element type; the element converters check the kind.
bool IsListClass(std::string_view className) { return className.starts_with(kListPrefix); }

std::optional<std::vector<Value>> ListItems(const Value& value) {
    if (const ArrayObject* array = value.AsArray()) return array->elements;
    const ClassObject* list = value.AsClass();
    if (!list || !IsListClass(list->name)) return std::nullopt;
    const Value* items = list->Get("_items");
    // A list without a backing array reads as empty, while an _items that is something other than
    // an array is an error.
    if (!items || items->IsNull()) return std::vector<Value>{};
    const ArrayObject* array = items->AsArray();
    if (!array) return std::nullopt;
    // A _size beyond the backing array (a damaged file) takes what is there.
    std::int64_t size = std::clamp<std::int64_t>(list->GetInt64("_size", 0), 0,
                                                 static_cast<std::int64_t>(array->elements.size()));
    // Capacity beyond the count is dropped: _size 3 over four elements gives the first three.
    // _size 9 is clamped to 4, and a negative or missing _size to 0.
    return std::vector<Value>(array->elements.begin(), array->elements.begin() + size);
}

std::optional<std::vector<std::int32_t>> IntList(const Value& value) {
    return ConvertItems<std::int32_t>(value, [](const Value& v) -> std::optional<std::int32_t> {
        const Primitive* p = v.AsPrimitive();
        // Strictly Int32: a Byte or Int64 element is refused even if its number would fit. The
        // dereference below relies on this test, since AsInt64 always has a value for Int32.
        if (!p || p->Type() != PrimitiveType::Int32) return std::nullopt;
        return static_cast<std::int32_t>(*p->AsInt64());
    });
}

std::optional<std::vector<bool>> BoolList(const Value& value) {
    return ConvertItems<bool>(value, [](const Value& v) -> std::optional<bool> {
        const Primitive* p = v.AsPrimitive();
        return p ? p->AsBool() : std::nullopt;
    });
}

std::optional<std::vector<std::string>> StringList(const Value& value) {
    return ConvertItems<std::string>(value, [](const Value& v) -> std::optional<std::string> {
        // A null entry becomes an empty string and keeps its position, so callers cannot tell the
        // two apart.
        if (v.IsNull()) return std::string();
        const std::string* s = v.AsString();
        if (!s) return std::nullopt;
        return *s;
    });
}

MemberType ListBuilder::IntListType() { return ListMemberType(PrimitiveTypeName(PrimitiveType::Int32)); }
MemberType ListBuilder::BoolListType() { return ListMemberType(PrimitiveTypeName(PrimitiveType::Boolean)); }
MemberType ListBuilder::StringListType() { return ListMemberType(PrimitiveTypeName(PrimitiveType::String)); }

Value ListBuilder::Ints(std::span<const std::int32_t> values) {
    std::vector<Value> items;
    items.reserve(values.size());
    for (std::int32_t v : values) items.emplace_back(Primitive::Int32(v));
    return Make(PrimitiveTypeName(PrimitiveType::Int32),
                MemberType::PrimitiveArrayType(PrimitiveType::Int32),
                MemberType::Of(PrimitiveType::Int32), std::move(items));
}

Value ListBuilder::Bools(const std::vector<bool>& values) {
    std::vector<Value> items;
    items.reserve(values.size());
    for (bool v : values) items.emplace_back(Primitive::Boolean(v));
    return Make(PrimitiveTypeName(PrimitiveType::Boolean),
                MemberType::PrimitiveArrayType(PrimitiveType::Boolean),
                MemberType::Of(PrimitiveType::Boolean), std::move(items));
}

Value ListBuilder::Strings(const std::vector<std::string>& values) {
    std::vector<Value> items;
    items.reserve(values.size());
    for (const std::string& v : values) items.push_back(Value::FromString(v));
    return Make(PrimitiveTypeName(PrimitiveType::String), MemberType::StringArrayType(),
                MemberType::StringType(), std::move(items));
}

// itemsType describes the _items member and elementType the array itself; the two must agree. An
// empty list reuses the array remembered for its element type, and elementType then goes unused.
Value ListBuilder::Make(std::string_view elementTypeName, MemberType itemsType,
                        MemberType elementType, std::vector<Value> items) {
    // Read before items is moved into the array, since the count is needed twice afterwards.
    const std::int32_t size = static_cast<std::int32_t>(items.size());
    Object* array = nullptr;
    if (items.empty()) {
        auto it = _emptyArrays.find(elementTypeName);
        if (it != _emptyArrays.end()) array = it->second;
    }
    if (!array) {
        ArrayObject a;
        a.elementType = std::move(elementType);
        a.elements = std::move(items);
        // The pointer can be kept in the map and in the list because the document never relocates
        // its objects.
        array = &_doc.Add(std::move(a));
        // Remembered per builder, so two builders on one document each make their own empty array.
        if (size == 0) _emptyArrays.emplace(std::string(elementTypeName), array);
    }
    ClassObject list;
    list.name = ListClassName(elementTypeName);
    // Members are stored in stream order, so the order of these three pushes is the order in the
    // file.
    list.members.push_back({"_items", std::move(itemsType), Value(array)});
    list.members.push_back({"_size", MemberType::Of(PrimitiveType::Int32), Primitive::Int32(size)});
    list.members.push_back({"_version", MemberType::Of(PrimitiveType::Int32), Primitive::Int32(0)});
    return Value(&_doc.Add(std::move(list)));
}

}  // namespace platform::nrbf
