/*
 * Builds a record's document from known members and, if given, the document it was read from. The
 * Set methods only collect members; Finish merges them with the source and adds the root object.
 * RecordRoot is the check on the reading side.
 */
#include "platform/nrbf/RecordBuilder.hpp"

#include "platform/nrbf/Result.hpp"

namespace platform::nrbf {

// The source is only borrowed and must live until Finish returns. One whose root has another class
// name is ignored, as if none was given.
RecordBuilder::RecordBuilder(const Document* source, std::string_view className)
    : _className(className) {
    if (source) {
        const ClassObject* root = source->RootClass();
        if (root && root->name == className) _source = root;
    }
}

void RecordBuilder::Set(std::string_view name, MemberType type, Value value) {
    _known.push_back({std::string(name), std::move(type), std::move(value)});
}

void RecordBuilder::SetInt(std::string_view name, std::int32_t value) {
    Set(name, MemberType::Of(PrimitiveType::Int32), Primitive::Int32(value));
}

void RecordBuilder::SetBool(std::string_view name, bool value) {
    Set(name, MemberType::Of(PrimitiveType::Boolean), Primitive::Boolean(value));
}

void RecordBuilder::SetDouble(std::string_view name, double value) {
    Set(name, MemberType::Of(PrimitiveType::Double), Primitive::Double(value));
}

void RecordBuilder::SetString(std::string_view name, const std::string& value) {
    Set(name, MemberType::StringType(), Value::FromString(value));
}

// May be called once, since it moves the document out. With source members A, X, B and known
// members A, B, C, the result is A, X, B, C: known values win, and X is imported.
Document RecordBuilder::Finish() {
    ClassObject root;
    root.name = _className;
    root.libraryName = _source && !_source->IsSystem() ? _source->libraryName : std::string(kGameLibrary);

    std::vector<bool> placed(_known.size(), false);
    auto knownIndex = [&](std::string_view name) -> std::ptrdiff_t {
        for (std::size_t i = 0; i < _known.size(); ++i)
            if (_known[i].name == name) return static_cast<std::ptrdiff_t>(i);
        return -1;
    };
    if (_source) {
        Document::ImportMap imported;
        for (const Member& m : _source->members) {
            const std::ptrdiff_t k = knownIndex(m.name);
            // A known member is placed once; a repeat of its name in the source is dropped.
            if (k >= 0 && !placed[k]) {
                root.members.push_back(_known[k]);
                placed[k] = true;
            } else if (k < 0) {
                root.members.push_back({m.name, m.type, _doc.Import(m.value, imported)});
            }
        }
    }
    // Members that the source lacks go to the end, in the order they were set.
    for (std::size_t i = 0; i < _known.size(); ++i)
        if (!placed[i]) root.members.push_back(_known[i]);

    _doc.root = Value(&_doc.Add(std::move(root)));
    return std::move(_doc);
}

// The returned pointer belongs to the document and is valid only as long as it is.
Result<const ClassObject*> RecordRoot(const Document& document, std::string_view className) {
    const ClassObject* root = document.RootClass();
    if (!root) return Error{0, "the stream's root is not a class instance"};
    if (root->name != className)
        return Error{0, "the stream holds a " + root->name + ", not a " + std::string(className)};
    return root;
}

}  // namespace platform::nrbf
