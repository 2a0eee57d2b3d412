#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/Document.hpp"

namespace platform::nrbf {

// .NET's List<T> as BinaryFormatter writes it: a system class
// "System.Collections.Generic.List`1[[<element type>, mscorlib, ...]]" with the members _items
// (the backing array, as long as the list's capacity), _size and _version.
std::string ListClassName(std::string_view elementTypeName);
MemberType ListMemberType(std::string_view elementTypeName);
bool IsListClass(std::string_view className);

// The list's elements (the first _size of _items), or those of a plain array. nullopt when the
// value is neither.
std::optional<std::vector<Value>> ListItems(const Value& value);
std::optional<std::vector<std::int32_t>> IntList(const Value& value);
std::optional<std::vector<bool>> BoolList(const Value& value);
std::optional<std::vector<std::string>> StringList(const Value& value);

// Builds lists the way `new List<T>(collection)` leaves them: capacity equal to the count,
// _version 0, and every empty list of one element type sharing one empty array, as in .NET.
class ListBuilder {
public:
    explicit ListBuilder(Document& document) : _doc(document) {}

    Value Ints(std::span<const std::int32_t> values);
    Value Bools(const std::vector<bool>& values);
    Value Strings(const std::vector<std::string>& values);

    static MemberType IntListType();
    static MemberType BoolListType();
    static MemberType StringListType();

private:
    Value Make(std::string_view elementTypeName, MemberType itemsType, MemberType elementType,
               std::vector<Value> items);

    Document& _doc;
    std::map<std::string, Object*, std::less<>> _emptyArrays;
};

}  // namespace platform::nrbf
