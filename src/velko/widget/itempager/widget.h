#pragma once
// Pages through the items a list row lists inside itself (opponents, ingredients) a few at a time,
// with a dot pager under them. The row owns it, hands it keys and asks which items to show.
#include <memory>
#include <string>
#include <utility>

#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "platform/widget/paginator.h"
#include "velko/renderable.h"

namespace velko::widget::itempager {

class Widget : public BaseWidget {
 public:
  Widget(int perPage, platform::key::Binding previousPage, platform::key::Binding nextPage);

  // As many pages as the items need, one when there are none; the shown page stays one of them.
  void SetItemCount(int count);
  [[nodiscard]] int ItemCount() const { return itemCount; }
  [[nodiscard]] int PerPage() const { return paginator.PerPage; }
  [[nodiscard]] int Page() const { return paginator.Page; }
  [[nodiscard]] int TotalPages() const { return paginator.TotalPages; }
  // The items of the shown page: [first, end) within the item count.
  [[nodiscard]] std::pair<int, int> PageBounds() const;

  // The previous and next page keys move between pages and stop at the first and the last.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  // "< ••• >" with the arrows in the name look and one dot per page in the theme's page-dot looks;
  // nothing while every item fits on one page.
  std::string Render() override;

 private:
  platform::widget::Paginator paginator;
  int itemCount = 0;
};

std::shared_ptr<Widget> New(int perPage, platform::key::Binding previousPage, platform::key::Binding nextPage);

}  // namespace velko::widget::itempager
