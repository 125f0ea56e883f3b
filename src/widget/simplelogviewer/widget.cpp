/*
 * Shows lines of text in a scrollable viewport under an optional title, inside a border that
 * changes with focus. The text is either a set of fixed lines or lines made anew for each width by
 * a function. Fixed lines are wrapped with Style.Line, and the wrapped rows for up to four widths
 * are cached together with each line's row count, so appending a line or a character wraps only
 * what changed. refresh feeds the viewport the rows for its width, Resize splits the height
 * between the border, the title and the viewport, and HeightsAt uses the cache to tell a layout
 * how tall the text would be at another width.
 */
#include "widget/simplelogviewer/widget.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "internal/helper/list.h"
#include "internal/theme/theme.h"
#include "velko/screen.h"
#include "velko/shortfall.h"
#include "velko/theme/theme.h"

namespace widget::simplelogviewer {

namespace rt = platform::runtime;
namespace st = platform::style;

// Built positionally, so the five styles must follow the field order of simplelogviewer::Style;
// the last one is an empty style.
simplelogviewer::Style ThemedStyle() {
  const auto theme = velko::GetTheme();
  return {theme->Style(velko::theme::StyleFocused), theme->Style(velko::theme::StyleBlurred),
          theme->Style(internal::theme::StyleTitleRule), theme->Style(internal::theme::StyleSubtitleRule), st::Style()};
}

Widget::Widget(std::string title) : BaseFocusable(this), title(std::move(title)) {
  // These defaults reach the drawing only through OnFocus and OnBlur, which copy them, so a Style
  // changed later shows at the next change of focus.
  Style.FocusedWidget = st::Style().BorderStyle(st::NormalBorder());
  Style.BlurredWidget = st::Style().BorderStyle(st::HiddenBorder());
  Style.FocusedTitle = st::Style().Bold();
  Style.BlurredTitle = st::Style().Italic();
  Keybind.ScrollUp = platform::key::Binding{{"up"}, {}, true};
  Keybind.ScrollDown = platform::key::Binding{{"down"}, {}, true};
  // Only the frame styles are drawn; the base keeps no border so the content size is the full size.
  style = st::Style();
  // Gives the viewer its blurred look and its title height before the first Resize.
  OnBlur();
}

void Widget::SetTitle(std::string text) {
  title = std::move(text);
  // The title's height depends on its text, so it is measured again.
  updateTitleHeight();
}

void Widget::SetContent(std::vector<std::string> lines) {
  const bool extends =
      !makeContent && lines.size() >= content.size() && std::equal(content.begin(), content.end(), lines.begin());
  // Taken before the move, which takes the old lines away.
  const std::size_t from = content.size();
  makeContent = nullptr;
  content = std::move(lines);
  if (extends) {
    wrapAdded(from);
  } else {
    wrapped.clear();
  }
  refresh();
}

void Widget::SetContentFor(std::function<std::vector<std::string>(int width)> make) {
  makeContent = std::move(make);
  // Rows wrapped from the old lines no longer match.
  wrapped.clear();
  refresh();
}

void Widget::AppendContent(std::string line) {
  // Rows cached for generated text cannot be extended, so switching back to fixed lines drops
  // them.
  if (makeContent) wrapped.clear();
  makeContent = nullptr;
  content.push_back(std::move(line));
  wrapAdded(content.size() - 1);
  refresh();
}

void Widget::AppendRune(std::string_view character) {
  if (makeContent) wrapped.clear();
  makeContent = nullptr;
  // An empty viewer first gets an empty line for the text to join.
  if (content.empty()) {
    content.emplace_back();
    wrapAdded(0);
  }
  // Only a lone newline starts a new line; any other text, even several characters, joins the last
  // line, which is then wrapped again.
  if (character == "\n") {
    content.emplace_back();
    wrapAdded(content.size() - 1);
  } else {
    content.back() += character;
    wrapLastAgain();
  }
  refresh();
}

void Widget::ScrollUp(int n) {
  viewport.ScrollUp(n);
}

void Widget::ScrollDown(int n) {
  viewport.ScrollDown(n);
}

void Widget::GotoTop() {
  viewport.GotoTop();
}

void Widget::GotoBottom() {
  viewport.GotoBottom();
}

void Widget::OnFocus() {
  // The title is measured again because the focused and blurred title styles may differ in borders
  // or wrapping.
  widgetStyle = Style.FocusedWidget;
  titleStyle = Style.FocusedTitle;
  arrowStyle = velko::GetTheme()->Style(velko::theme::StyleText);
  updateTitleHeight();
}

void Widget::OnBlur() {
  widgetStyle = Style.BlurredWidget;
  titleStyle = Style.BlurredTitle;
  arrowStyle = velko::GetTheme()->Style(velko::theme::StyleSecondary);
  updateTitleHeight();
}

void Widget::updateTitleHeight() {
  // The rendered height includes any border the title style draws; titleTextHeight leaves that
  // out.
  titleHeight = title.empty() ? 0 : st::Height(titleStyle.Render(title));
}

st::Style Widget::lineStyle(int width) const {
  st::Style line = Style.Line;
  // Fixing the width makes the style wrap the text at it.
  line.Width(width);
  return line;
}

namespace {

// Each newline-separated part becomes a row, with a trailing carriage return cut off; empty text
// still gives one empty row, and "a\n\nb" gives "a", "" and "b".
void appendRows(std::vector<std::string>& rows, std::string_view text) {
  for (std::size_t start = 0;;) {
    const std::size_t nl = text.find('\n', start);
    std::string_view row = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    rows.emplace_back(row);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}

// Below two columns a hard wrap may leave a double-width character wider than the text, which then pads every
// line to it: there the text is wrapped whole.
constexpr int NarrowestWrappedByLine = 2;

// The drawn width and the one a column less for the marks, a layout's trial width and its column less.
constexpr std::size_t WidthsKept = 4;

}  // namespace

std::shared_ptr<const std::vector<std::string>> Widget::rowsAt(int width) const {
  // Rows made with another line style are stale, so the style the cache was made with is kept for
  // this test.
  if (!(wrappedWith == Style.Line)) {
    wrapped.clear();
    wrappedWith = Style.Line;
  }
  // A hit moves the entry to the back, the most recent place; eviction takes from the front.
  for (auto it = wrapped.begin(); it != wrapped.end(); ++it) {
    if (it->width != width) continue;
    std::rotate(it, it + 1, wrapped.end());
    return wrapped.back().rows;
  }
  Wrapped made{width, std::make_shared<std::vector<std::string>>(), {}};
  const st::Style line = lineStyle(width);
  // Narrow or empty text is wrapped as one joined string and gets no line counts, so wrapAdded and
  // wrapLastAgain drop such an entry instead of extending it.
  if (width < NarrowestWrappedByLine || content.empty()) {
    std::string joined;
    for (std::size_t i = 0; i < content.size(); ++i) {
      if (i > 0) joined += '\n';
      joined += content[i];
    }
    appendRows(*made.rows, line.Render(joined));
  } else {
    made.counts.reserve(content.size());
    for (const std::string& text : content) {
      const std::size_t before = made.rows->size();
      appendRows(*made.rows, line.Render(text));
      made.counts.push_back(static_cast<int>(made.rows->size() - before));
    }
  }
  linesWrapped += content.size();
  if (wrapped.size() >= WidthsKept) wrapped.erase(wrapped.begin());
  wrapped.push_back(std::move(made));
  return wrapped.back().rows;
}

void Widget::wrapAdded(std::size_t from) {
  // An entry is extended only if its counts cover exactly the first from lines; a from of 0, a
  // changed line style or a joined narrow wrap means a full wrap at the next rowsAt.
  std::erase_if(wrapped, [&](const Wrapped& w) {
    return from == 0 || !(wrappedWith == Style.Line) || w.width < NarrowestWrappedByLine || w.counts.size() != from;
  });
  for (Wrapped& w : wrapped) {
    const st::Style line = lineStyle(w.width);
    for (std::size_t i = from; i < content.size(); ++i) {
      const std::size_t before = w.rows->size();
      appendRows(*w.rows, line.Render(content[i]));
      w.counts.push_back(static_cast<int>(w.rows->size() - before));
      ++linesWrapped;
    }
  }
}

void Widget::wrapLastAgain() {
  std::erase_if(wrapped, [&](const Wrapped& w) {
    return !(wrappedWith == Style.Line) || w.width < NarrowestWrappedByLine || w.counts.size() != content.size() ||
           content.empty();
  });
  for (Wrapped& w : wrapped) {
    // The last line's old rows are cut off by its count and it is wrapped again. Example: a last
    // line on 2 rows that now needs 3 loses 2 rows and gains 3.
    w.rows->resize(w.rows->size() - static_cast<std::size_t>(w.counts.back()));
    w.counts.pop_back();
    const std::size_t before = w.rows->size();
    appendRows(*w.rows, lineStyle(w.width).Render(content.back()));
    w.counts.push_back(static_cast<int>(w.rows->size() - before));
    ++linesWrapped;
  }
}

void Widget::refresh() {
  if (makeContent) {
    // Generated text is made for the width asked for and wrapped whole, so content then holds the
    // lines made for the last width.
    auto render = [this](int w) {
      content = makeContent(w);
      std::string joined;
      for (std::size_t i = 0; i < content.size(); ++i) {
        if (i > 0) joined += '\n';
        joined += content[i];
      }
      linesWrapped += content.size();
      return lineStyle(w).Render(joined);
    };
    internal::helper::SetScrollableContent(viewport, viewport.Width, render);
  } else {
    // A column less when the text overflows, for the scroll marks.
    viewport.SetLines(rowsAt(viewport.Width));
    // Example: 30 rows at width 40 in a height of 20 are wrapped again at width 39.
    if (viewport.TotalLineCount() > viewport.Height) viewport.SetLines(rowsAt(std::max(viewport.Width - 1, 0)));
  }
  // With autoScroll the newest lines stay in view after every change.
  if (autoScroll) viewport.GotoBottom();
}

rt::Cmd Widget::Update(const rt::Msg& msg) {
  const auto* key = rt::As<rt::KeyMsg>(msg);
  // Only keys scroll; other messages are ignored, and no command is returned.
  if (!key) return {};
  if (platform::key::Matches(*key, Keybind.ScrollUp)) {
    viewport.ScrollUp(1);
  } else if (platform::key::Matches(*key, Keybind.ScrollDown)) {
    viewport.ScrollDown(1);
  }
  return {};
}

void Widget::Resize(velko::Size s) {
  // A viewer scrolled to its end stays at its end when its height changes (layouts settle a new
  // panel's height on the frame after it opened).
  const bool atEnd = viewport.YOffset > 0 && viewport.YOffset >= viewport.MaxYOffset();
  const int left = widgetStyle.GetBorderLeftSize();
  const int right = widgetStyle.GetBorderRightSize();
  const int top = widgetStyle.GetBorderTopSize();
  const int bottom = widgetStyle.GetBorderBottomSize();
  const int width = std::max(0, s.Width - left - right);
  // The title is drawn at the inner width.
  titleStyle.Width(width);
  viewport.Width = width;
  const int inside = std::max(0, s.Height - top - bottom);
  // The title's top and bottom rules are dropped when they would leave no row for text. Example: 3
  // rows inside and a 3-row title (1 line of text, 2 rules) leave 0 rows, so the rules go and the
  // viewport gets 2.
  ruleGone = !title.empty() && titleTextHeight() < titleHeight && inside - titleHeight < 1;
  viewport.Height = std::max(0, inside - (ruleGone ? titleTextHeight() : titleHeight));
  // size still holds the previous size here because the base records the new one last, so only a
  // real change wraps again.
  if (s != size) refresh();
  // Applied after refresh, which may change the rows and the offset.
  if (atEnd) viewport.GotoBottom();
  BaseWidget::Resize(s);
}

std::string Widget::Render() {
  std::string out;
  if (!title.empty()) out = drawnTitleStyle().Render(title) + "\n";
  std::string view = viewport.View();
  // The arrows are drawn only in a viewport of at least one cell: up when scrolled away from the
  // top, down while lines remain below.
  if (viewport.Width >= 1 && viewport.Height >= 1) {
    const bool up = viewport.YOffset > 0;
    const int lines = viewport.TotalLineCount() + viewport.Style.GetVerticalFrameSize();
    const bool down = viewport.YOffset < std::max(0, lines - viewport.Height);
    view = internal::helper::OverlayScrollArrows(view, viewport.Width, up, down, arrowStyle);
  }
  out += view;
  // While shortfalls are recorded, the height given is noted against the height the content wants.
  if (velko::layout::detail::RecordShortfalls) velko::layout::detail::NoteText(*this, size.Height, ContentHeight());
  return widgetStyle.Render(out);
}

int Widget::frameHeight() const {
  int h = widgetStyle.GetBorderTopSize() + widgetStyle.GetBorderBottomSize();
  // A titled viewer counts at least one row for its title.
  if (!title.empty()) h += titleHeight > 0 ? titleHeight : 1;
  return h;
}

int Widget::titleTextHeight() const {
  if (title.empty()) return 0;
  // The title's own rows without its rules, at least one.
  return std::max(1, titleHeight - titleStyle.GetBorderTopSize() - titleStyle.GetBorderBottomSize());
}

platform::style::Style Widget::drawnTitleStyle() const {
  st::Style drawn = titleStyle;
  if (ruleGone) drawn.BorderTop(false).BorderBottom(false);
  return drawn;
}

velko::Size Widget::GetMinSize() const {
  // A minSize of {1, 1} counts as unset; then the floor is the border, the title's text and one
  // row of text.
  if (minSize != velko::Size{1, 1}) return minSize;
  return {1, widgetStyle.GetBorderTopSize() + widgetStyle.GetBorderBottomSize() + titleTextHeight() + 1};
}

velko::Size Widget::GetPreferredSize() const {
  return preferredFor(ContentHeight());
}

velko::Size Widget::preferredFor(int contentHeight) const {
  // Without a wish of its host, a viewer asks for the rows its text takes: it is content, served before blank rows.
  if (preferredSize == velko::Size{1, 1}) {
    const velko::Size min = GetMinSize();
    return {min.Width, std::max(contentHeight, min.Height)};
  }
  velko::Size preferred = preferredSize;
  if (PreferWhatItHolds) {
    // With PreferWhatItHolds the host's height is only an upper bound. Example: a host height of
    // 20, content of 8 and a minimum of 4 give 8.
    preferred.Height = std::max(std::min(contentHeight, preferred.Height), GetMinSize().Height);
  }
  return preferred;
}

velko::Heights Widget::HeightsAt(int width) const {
  const int inner = std::max(0, width - widgetStyle.GetBorderLeftSize() - widgetStyle.GetBorderRightSize());
  // Text made for its width is made again only where it is drawn.
  if (inner == viewport.Width || makeContent) return Renderable::HeightsAt(width);
  // As refresh lays it out: a column less where the text overflows, for the scroll marks.
  auto rows = static_cast<int>(rowsAt(inner)->size());
  if (rows > viewport.Height) rows = static_cast<int>(rowsAt(std::max(inner - 1, 0))->size());
  // frameHeight adds the border and the title to the rows before preferredFor applies the host's
  // wishes.
  const int preferred = preferredFor(frameHeight() + rows).Height;
  return heightsOf(GetMinSize().Height, preferred);
}

std::shared_ptr<Widget> New(std::string title) {
  return std::make_shared<Widget>(std::move(title));
}

}  // namespace widget::simplelogviewer
