#include "velko/compact.h"

#include <typeinfo>
#include <utility>

#include "velko/shortfall.h"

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
  // For tests: a field drawn one row high is decoration drawn short, as the layouts note theirs.
  if (!layout::detail::RecordShortfalls) return;
  for (Compactable* f : fields) {
    if (!f->IsCompact()) continue;
    layout::detail::Shortfall noted;
    noted.shortOnes.push_back({typeid(*f).name(), 1, 3, 1, false, true, true});
    layout::detail::Shortfalls.push_back(std::move(noted));
  }
}

}  // namespace velko
