#pragma once

namespace velorin {

// A base whose constructor reaches one of its own pure virtual functions through an ordinary
// member function: while the base part is built, the object's table is the base's, and the slot of
// the pure function is the C++ runtime's pure-virtual entry. The types have external linkage so the
// compiler cannot prove the call's only target and bind it directly.
namespace pure_virtual_fixture {
struct Shape {
    Shape() { describe(); }
    virtual ~Shape() = default;
    virtual int corners() const = 0;
    int describe() const;
};
[[gnu::noinline]] inline int Shape::describe() const { return corners(); }
struct Square : Shape {
    int corners() const override { return 4; }
};
}  // namespace pure_virtual_fixture

}  // namespace velorin
