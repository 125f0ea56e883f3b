#pragma once
// A name a registry knows something by (a screen, a dialog, a help context). The tag keeps names of
// different registries apart. Only the route table (internal/route) makes a name from text, the names of
// the screens that only tests register included (its member Tests, defined in tests/support/test_routes.h).
// So code and tests name screens through the table's constants, and a misspelt one fails the build.
#include <compare>
#include <iosfwd>
#include <string>
#include <string_view>

// The route table, declared here only to be let in.
namespace internal::route {
struct Table;
}  // namespace internal::route

namespace platform::name {

std::ostream& Print(std::ostream& out, const std::string& name);

template <typename Tag>
class Name {
 public:
  Name() = default;

  [[nodiscard]] const std::string& Text() const { return name_; }
  [[nodiscard]] bool Empty() const { return name_.empty(); }
  friend bool operator==(const Name&, const Name&) = default;
  friend std::strong_ordering operator<=>(const Name& a, const Name& b) { return a.name_ <=> b.name_; }
  // For test failure messages.
  friend std::ostream& operator<<(std::ostream& out, const Name& name) { return Print(out, name.name_); }

 private:
  friend struct internal::route::Table;
  explicit Name(std::string_view name) : name_(name) {}

  std::string name_;
};

}  // namespace platform::name
