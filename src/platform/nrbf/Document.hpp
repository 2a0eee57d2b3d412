#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/nrbf/Object.hpp"
#include "platform/nrbf/Value.hpp"

namespace platform::nrbf {

// One serialised object graph: it owns every object, and the root says where the graph starts.
// Objects keep their addresses for the document's life (values point at them), so a document
// moves but does not copy; Import makes a deep copy into another document.
class Document {
public:
    Document() = default;
    Document(Document&&) = default;
    Document& operator=(Document&&) = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Value root;

    ClassObject* RootClass() const { return root.AsClass(); }

    Object& Add(ClassObject c);
    Object& Add(ArrayObject a);
    std::size_t ObjectCount() const { return _objects.size(); }

    // Copies a value of another document, with every object it reaches, into this one. Objects
    // shared within one import map stay shared; cycles are fine.
    using ImportMap = std::unordered_map<const Object*, Object*>;
    Value Import(const Value& value, ImportMap& imported);

private:
    std::vector<std::unique_ptr<Object>> _objects;
};

}  // namespace platform::nrbf
