#include "velko/compact.h"

namespace velko {

void FitFields(int height, const std::vector<Compactable*>& fields, const std::vector<RenderablePtr>& spacers,
               const std::function<int()>& asked) {
  for (Compactable* f : fields) f->SetCompact(false);
  for (const auto& s : spacers) s->SetActive(false);
  bool any = false;
  for (auto f = fields.rbegin(); f != fields.rend() && asked() > height; ++f) {
    (*f)->SetCompact(true);
    any = true;
  }
  for (const auto& s : spacers) s->SetActive(!any);
}

}  // namespace velko
