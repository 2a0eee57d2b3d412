#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace platform::nrbf {

// What went wrong in a stream, and where: the byte offset of the record or field at fault.
struct Error {
    std::size_t offset = 0;
    std::string message;

    std::string What() const { return message + " (at byte " + std::to_string(offset) + ")"; }
};

// A value or the error that prevented it (std::expected arrives only with C++23).
template <class T>
class Result {
public:
    Result(T value) : _v(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : _v(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return _v.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(_v); }
    const T& value() const& { return std::get<0>(_v); }
    T&& value() && { return std::get<0>(std::move(_v)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const { return std::get<1>(_v); }

private:
    std::variant<T, Error> _v;
};

}  // namespace platform::nrbf
