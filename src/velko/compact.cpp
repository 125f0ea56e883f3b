#include "velko/compact.h"

namespace velko {

void FitFields(int height, const std::vector<Compactable*>& fields, const std::vector<RenderablePtr>& spacers,
               const std::function<int()>& asked) {
  for (Compactable* f : fields) f->SetCompact(false);
  for (const auto& s : spacers) s->SetActive(false);
  bool any = false;
  for (auto f = fields.rbegin(); f != fields.rend(); ++f) {
    const int before = asked();
    if (before <= height) break;
    (*f)->SetCompact(true);
    // A field that wins no row (hidden, or beside a taller column) keeps its box.
    if (asked() < before) {
      any = true;
    } else {
      (*f)->SetCompact(false);
    }
  }
  for (const auto& s : spacers) s->SetActive(!any);
}

}  // namespace velko
