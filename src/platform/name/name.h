#pragma once
// A name a registry knows something by (a screen, a dialog, a help context). The tag keeps names of
// different registries apart, and the explicit constructor keeps a bare string from standing in for
// one: the client's names come from one table (internal/route), so a misspelt one fails the build.
#include <compare>
#include <iosfwd>
#include <string>
#include <string_view>

namespace platform::name {

std::ostream& Print(std::ostream& out, const std::string& name);

template <typename Tag>
class Name {
 public:
  Name() = default;
  explicit Name(std::string_view name) : name_(name) {}

  [[nodiscard]] const std::string& Text() const { return name_; }
  [[nodiscard]] bool Empty() const { return name_.empty(); }
  friend bool operator==(const Name&, const Name&) = default;
  friend std::strong_ordering operator<=>(const Name& a, const Name& b) { return a.name_ <=> b.name_; }
  // For test failure messages.
  friend std::ostream& operator<<(std::ostream& out, const Name& name) { return Print(out, name.name_); }

 private:
  std::string name_;
};

}  // namespace platform::name
