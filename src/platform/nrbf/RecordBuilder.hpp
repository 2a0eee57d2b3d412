#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/Document.hpp"
#include "platform/nrbf/Lists.hpp"
#include "platform/nrbf/Result.hpp"

namespace platform::nrbf {

// The library of the game's own classes, used for records this build writes first.
inline constexpr std::string_view kGameLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Builds the document of one saved record. Known members come from the typed record; members
// of the document the record was read from that this build does not know are copied across in
// their place, so a newer game's fields survive a read-modify-write by this one.
class RecordBuilder {
public:
    RecordBuilder(const Document* source, std::string_view className);

    ListBuilder& Lists() { return _lists; }
    void Set(std::string_view name, MemberType type, Value value);
    void SetInt(std::string_view name, std::int32_t value);
    void SetBool(std::string_view name, bool value);
    void SetDouble(std::string_view name, double value);
    void SetString(std::string_view name, const std::string& value);

    Document Finish();

private:
    Document _doc;
    ListBuilder _lists{_doc};
    const ClassObject* _source = nullptr;
    std::string _className;
    std::vector<Member> _known;
};

// The root class of a record's document, if it is the named class.
Result<const ClassObject*> RecordRoot(const Document& document, std::string_view className);

}  // namespace platform::nrbf
