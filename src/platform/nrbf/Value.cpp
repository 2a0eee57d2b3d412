/*
 * Builds object values and narrows them to a class or an array, giving nullptr at the first step
 * that does not fit.
 */
#include "platform/nrbf/Value.hpp"

#include "platform/nrbf/Object.hpp"

namespace platform::nrbf {

Value::Value(Object* object) {
    // Storing nullptr would make the kind Object, so the variant stays at its null alternative.
    if (object) _v = object;
}

Object* Value::AsObject() const {
    auto* o = std::get_if<3>(&_v);
    return o ? *o : nullptr;
}

ClassObject* Value::AsClass() const {
    Object* o = AsObject();
    return o ? o->AsClass() : nullptr;
}

ArrayObject* Value::AsArray() const {
    Object* o = AsObject();
    return o ? o->AsArray() : nullptr;
}

}  // namespace platform::nrbf
