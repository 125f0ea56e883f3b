#pragma once
// A list row with a shorter form (a card without the rule under its header): the list that holds it wears the
// short form where one row would not show whole, so the rule makes way before a row is cut.
namespace velko {

class Compactable {
 public:
  virtual ~Compactable() = default;
  virtual void SetCompact(bool c) { compact = c; }
  [[nodiscard]] bool IsCompact() const { return compact; }

 protected:
  bool compact = false;
};

}  // namespace velko
