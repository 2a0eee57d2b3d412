#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/Value.hpp"

namespace platform::nrbf {

struct Member {
    std::string name;
    MemberType type;
    Value value;
};

// An instance of a serialised class: its name, its library and its members in stream order.
// Members the game does not know are kept as they are, so a read-modify-write preserves them.
class ClassObject {
public:
    std::string name;
    std::string libraryName;    // empty for system classes (mscorlib)
    bool inlineValue = false;   // a value type written in place where it is used
    std::vector<Member> members;

    bool IsSystem() const { return libraryName.empty(); }

    const Member* Find(std::string_view memberName) const;
    Member* Find(std::string_view memberName);
    // The member's value, or nullptr when there is no such member.
    const Value* Get(std::string_view memberName) const;

    // Typed reads: a missing member, or one of another kind, answers the fallback.
    std::int32_t GetInt(std::string_view memberName, std::int32_t fallback = 0) const;
    std::int64_t GetInt64(std::string_view memberName, std::int64_t fallback = 0) const;
    bool GetBool(std::string_view memberName, bool fallback = false) const;
    double GetDouble(std::string_view memberName, double fallback = 0) const;
    std::string GetString(std::string_view memberName, std::string fallback = {}) const;
    // List<T> (or a plain array) members; missing or null answers an empty list.
    std::vector<std::int32_t> GetIntList(std::string_view memberName) const;
    std::vector<bool> GetBoolList(std::string_view memberName) const;
    std::vector<std::string> GetStringList(std::string_view memberName) const;

    // Replaces the member's type and value, or appends the member when there is none.
    void Set(std::string_view memberName, MemberType type, Value value);
    void SetInt(std::string_view memberName, std::int32_t value);
    void SetBool(std::string_view memberName, bool value);
    void SetDouble(std::string_view memberName, double value);
    void SetString(std::string_view memberName, std::string value);
};

}  // namespace platform::nrbf
