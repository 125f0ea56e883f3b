#include "velko/compact.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velko {
namespace {

// A boxed field as the layouts see it: three rows, one when compact.
class CompactField : public BaseRenderable, public Compactable {
 public:
  [[nodiscard]] Size GetMinSize() const override { return Size{10, compact ? 1 : 3}; }
  std::string Render() override { return ""; }
};

// A field that wins no row (here the last, which the form does not count) keeps its box.
TEST(FitFieldsTest, FieldsGoToOneRowFromTheLastWhileTheFormDoesNotFitAndTheSpacersStayOutMeanwhile) {
  struct Case {
    int height;
    std::vector<bool> compact;
    bool spacer;
  };
  // Three fields and one fixed row: 10 rows whole, 4 all compact.
  const std::vector<Case> cases = {
      {24, {false, false, false}, true}, {10, {false, false, false}, true}, {9, {false, false, true}, false},
      {6, {false, true, true}, false},   {4, {true, true, true}, false},    {2, {true, true, true}, false},
      {10, {false, false, false}, true},
  };
  std::vector<std::shared_ptr<CompactField>> fields = {
      std::make_shared<CompactField>(), std::make_shared<CompactField>(), std::make_shared<CompactField>()};
  const auto uncounted = std::make_shared<CompactField>();
  const RenderablePtr spacer = NewBlankLine();
  auto asked = [&fields, &spacer] {
    int h = 1 + (spacer->IsActive() ? 2 : 0);
    for (const auto& f : fields) h += f->GetMinSize().Height;
    return h;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    FitFields(c.height, {fields[0].get(), fields[1].get(), fields[2].get(), uncounted.get()}, {spacer}, asked);
    for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i]->IsCompact(), c.compact[i]) << i;
    EXPECT_FALSE(uncounted->IsCompact());
    EXPECT_EQ(spacer->IsActive(), c.spacer);
  }
}

}  // namespace
}  // namespace velko
