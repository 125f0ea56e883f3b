/*
 * Draws and drives one recipe row of the crafting list: a header with the recipe's name and
 * description beside its skill, duration, amount selector and product, and below it a paged,
 * two-column list of ingredients. The Data record and the amount selector share the craft amount.
 * The constructor and UpdateData push data.CraftAmount into the selector, and Update copies the
 * selector's value back after each message. The ingredient pager is given the ingredient count
 * whenever a record arrives, and Render draws only the indices inside the pager's current page
 * bounds.
 */
#include "widget/craftlistitem/widget.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/request/request.h"
#include "internal/helper/format.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/theme/theme.h"
#include "platform/key/key.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "velko/screen.h"
#include "velko/theme/theme.h"
#include "widget/listitemcolumns/widget.h"

namespace widget::craftlistitem {

namespace api = core::data::api;
namespace rt = platform::runtime;
namespace st = platform::style;
namespace theme = velko::theme;

namespace {

// Ingredients alternate between two columns, so a full page of four fills two lines.
constexpr int ingredientsPerPage = 4;

st::Style themeStyle(theme::StyleID id) {
  return velko::GetTheme()->Style(id);
}

// Amount 3 and name "Iron" give "3x Iron"; used for the product and for each ingredient.
std::string countedName(std::int64_t amount, const std::string& name) {
  return quaro::Format("%dx %s", {amount, name});
}

}  // namespace

Widget::Widget(Data d)
    : BaseItem(std::move(d)),
      amountSelector(numericalselector::New(0, 100, 1)),
      ingredientPager(
          velko::widget::itempager::New(ingredientsPerPage, internal::keybind::PageUp, internal::keybind::PageDown)) {
  // A row rebuilt from its record keeps the amount the record carries.
  amountSelector->SetValue(data.CraftAmount);
  // The pager works out its pages from this count; UpdateData sets it again for each new record.
  ingredientPager->SetItemCount(static_cast<int>(data.Ingredients.size()));
}

void Widget::UpdateData(Data d) {
  BaseItem::UpdateData(std::move(d));
  // Without this, a refreshed row would keep the amount left in the selector instead of the
  // record's.
  amountSelector->SetValue(data.CraftAmount);
  ingredientPager->SetItemCount(static_cast<int>(data.Ingredients.size()));
}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  // This key returns early, so the selector and the pager never see it. When the fetch fails,
  // FetchSuccess gives nothing and both the record and the selector keep their amounts.
  if (platform::key::MatchesMsg(msg, internal::keybind::KeyM)) {
    auto most = internal::helper::FetchSuccess(core::request::CraftGetMaxCraftable(data.ID));
    if (most) {
      data.CraftAmount = most->Amount;
      amountSelector->SetValue(most->Amount);
    }
    return {};
  }
  (void)amountSelector->Update(msg);
  (void)ingredientPager->Update(msg);
  // Copies the value back after the selector has handled the message, so data carries the chosen
  // amount.
  data.CraftAmount = amountSelector->GetValue();
  return {};
}

void Widget::Resize(velko::Size size) {
  // Compact, the rule under the recipe's header has made way: the row is a line shorter.
  BaseWidget::Resize(velko::Size{size.Width, IsCompact() ? 9 : 10});
}

std::string Widget::Render() {
  const int width = contentSize.Width;
  // The same two column styles lay out both the header and the ingredients, so the ingredient
  // halves sit under the header halves.
  auto [leftColumn, rightColumn] = listitemcolumns::Split(width);

  const std::string left = listitemcolumns::NameOverDescription(data.Name, data.Description);
  const std::string right = themeStyle(theme::StyleSecondary).Render(data.Skill.Name) + "\n" +
                            internal::helper::HoursDecFormat(data.Duration.Duration) + "\n" + amountSelector->Render() +
                            "\n" + themeStyle(theme::StyleSecondary).Render(countedName(data.Amount, data.Item.Name));
  st::Style headerStyle = themeStyle(internal::theme::StyleSubtitleRule);
  // The compact row drops the header rule, which matches the one line fewer that Resize gives it.
  if (IsCompact()) headerStyle.BorderBottom(false);
  const std::string header =
      headerStyle.Render(st::JoinHorizontal(st::Top, {leftColumn.Render(left), rightColumn.Render(right)}));

  const auto [first, last] = ingredientPager->PageBounds();
  std::string leftIngredients;
  std::string rightIngredients;
  for (int i = first; i < last; ++i) {
    const auto& ingredient = data.Ingredients[static_cast<std::size_t>(i)];
    // Each ingredient goes into the column set by its position on the page: on a page running from
    // 4 to 7, items 4 and 6 go left and item 5 goes right.
    std::string& column = (i - first) % 2 == 0 ? leftIngredients : rightIngredients;
    if (!column.empty()) column += "\n";
    column += countedName(ingredient.Amount, ingredient.Item.Name);
  }
  // The header was already rendered with the column's alignment as Split returned it; only the
  // ingredients are left-aligned.
  rightColumn.Align(st::Left);
  std::string ingredients =
      st::JoinHorizontal(st::Top, {leftColumn.Render(leftIngredients), rightColumn.Render(rightIngredients)});
  // Two ingredient lines whatever the page holds, so the pager stays on the row's last line.
  for (int lines = st::Height(ingredients); lines < 2; ++lines) ingredients += "\n";
  ingredients.append("\n").append(ingredientPager->Render());

  // Sizes a copy, so the widget's own style is left unchanged.
  st::Style frame = style;
  frame.Width(width).Height(contentSize.Height);
  return frame.Render(st::JoinVertical(st::Left, {header, ingredients}));
}

// Only the name, description and skill name are searched; ingredient and product names are not.
std::string Widget::FilterValue() const {
  return data.Name + " " + data.Description + " " + data.Skill.Name + " ";
}

std::unique_ptr<velko::widget::widgetlist::ListItem<Data>> Constructor(const Data& data) {
  return std::make_unique<Widget>(data);
}

}  // namespace widget::craftlistitem
