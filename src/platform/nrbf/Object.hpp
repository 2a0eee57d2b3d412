/*
 * Lets a graph node be either a class instance or an array, so that code can walk a graph through
 * one pointer type.
 */
#pragma once

#include <variant>

#include "platform/nrbf/ArrayObject.hpp"
#include "platform/nrbf/ClassObject.hpp"

namespace platform::nrbf {

// An object of a document: a class instance or an array.
class Object {
public:
    explicit Object(ClassObject c) : _body(std::move(c)) {}
    explicit Object(ArrayObject a) : _body(std::move(a)) {}

    // These accessors give nullptr for the other kind, so when AsClass is null AsArray is not,
    // which Document::Import relies on.
    ClassObject* AsClass() { return std::get_if<ClassObject>(&_body); }
    const ClassObject* AsClass() const { return std::get_if<ClassObject>(&_body); }
    ArrayObject* AsArray() { return std::get_if<ArrayObject>(&_body); }
    const ArrayObject* AsArray() const { return std::get_if<ArrayObject>(&_body); }

private:
    std::variant<ClassObject, ArrayObject> _body;
};

}  // namespace platform::nrbf
