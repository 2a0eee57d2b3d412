/*
 * Owns the objects of a graph and copies graphs between documents. Each object sits in its own
 * heap allocation, so the references Add returns stay valid while the vector grows.
 */
#include "platform/nrbf/Document.hpp"

namespace platform::nrbf {

Object& Document::Add(ClassObject c) {
    _objects.push_back(std::make_unique<Object>(std::move(c)));
    return *_objects.back();
}

Object& Document::Add(ArrayObject a) {
    _objects.push_back(std::make_unique<Object>(std::move(a)));
    return *_objects.back();
}

Value Document::Import(const Value& value, ImportMap& imported) {
    const Object* start = value.AsObject();
    if (!start) return value;

    // Breadth first with a work list rather than recursion: a reference chain in a hostile file
    // can be as long as the file allows.
    std::vector<std::pair<const Object*, Object*>> copied;
    // Registers the copy before its members are visited, so a cycle or a second reference finds it
    // in the map and ends there.
    auto copyOf = [&](const Object* from) -> Object* {
        auto it = imported.find(from);
        if (it != imported.end()) return it->second;
        Object& to = from->AsClass() ? Add(*from->AsClass()) : Add(*from->AsArray());
        imported.emplace(from, &to);
        copied.emplace_back(from, &to);
        return &to;
    };
    Object* result = copyOf(start);
    for (std::size_t i = 0; i < copied.size(); ++i) {
        // Taken by value because remap can append to copied and reallocate it. The fresh copy
        // still points at the source's objects until remap redirects it.
        Object* to = copied[i].second;
        auto remap = [&](Value& v) {
            if (const Object* o = v.AsObject()) v = Value(copyOf(o));
        };
        if (ClassObject* c = to->AsClass())
            for (Member& m : c->members) remap(m.value);
        else
            for (Value& v : to->AsArray()->elements) remap(v);
    }
    return Value(result);
}

}  // namespace platform::nrbf
