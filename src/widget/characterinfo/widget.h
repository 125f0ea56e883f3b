#pragma once
// The character header: HP bar, a few lines about the character, MP bar. Display only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/api/account.h"
#include "velko/layout/horizontal.h"
#include "velko/renderable.h"
#include "widget/characterbar/widget.h"

namespace velko::widget::statusmessage {
class Widget;
}

namespace widget::characterinfo {

struct CharacterInfoData {
  std::string FirstName;
  std::string LastName;
  std::string RaceName;
  std::string Gender;
  std::int64_t Power = 0;
  std::int64_t Money = 0;
  bool UnreadMail = false;
  std::vector<core::data::api::CharacterStatResponse> Stats;
};

CharacterInfoData ConvertCharacterInfoResponseToData(const core::data::api::CharacterInfoResponse& info,
                                                     std::int64_t money, bool unreadMail);
CharacterInfoData ConvertCharacterInspectResponseToData(const core::data::api::CharacterInspectResponse& info);

class Widget : public velko::BaseWidget {
 public:
  Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  void UpdateData(const CharacterInfoData& data);

  std::string Render() override;
  void Resize(velko::Size size) override;
  // Decoration: its minimum is its name line (between the bars' titles) inside the frame, its preferred size its
  // lines whole. Shorter than its lines, it keeps its first lines, each on one line, and the bars as many rows.
  [[nodiscard]] velko::Size GetMinSize() const override;
  [[nodiscard]] velko::Size GetPreferredSize() const override;
  [[nodiscard]] velko::Heights HeightsAt(int width) const override;
  [[nodiscard]] velko::layout::Kind GetKind() const override { return velko::layout::Kind::Decoration; }
  // Its name line whole in the middle third, so that the side margins around it make way before it is cut.
  [[nodiscard]] int GetNeededWidth() const override;
  // The screen's header grows back after the decoration below it (a place's description, a task's spinner).
  [[nodiscard]] int GetRegrowTurn() const override { return 1; }

  [[nodiscard]] const characterbar::Widget& HP() const { return *barHp; }
  [[nodiscard]] const characterbar::Widget& MP() const { return *barMp; }

  bool ShowMoney = true;
  bool ShowPower = true;
  bool ShowMail = true;

 private:
  // The rows of the lines inside the frame at the current width.
  [[nodiscard]] int linesHeight(int contentWidth) const;
  // The lines' column width in the row of bars and lines.
  [[nodiscard]] int linesWidth(int contentWidth) const;
  // The rows inside the frame when the header is whole: the lines, at least the bars' own height.
  [[nodiscard]] int wholeHeight(int contentWidth) const;
  [[nodiscard]] bool shrunk() const;
  // Puts the lines that fit the current size into the info, from the fits kept when it has one.
  void fitLines();

  std::string lines;
  // Bumped whenever UpdateData sets new lines or bar values: what was measured of an older version is stale.
  std::uint64_t version = 0;
  // Measures kept for the version and width they were taken at: a name from the server can be any length, and
  // layouts ask for sizes several times a frame.
  // A few widths: a layout tries the header at more than one width in a frame.
  struct LinesMeasure {
    std::uint64_t version = 0;
    int width = 0;
    int height = -1;
  };
  mutable std::array<LinesMeasure, 4> linesMeasures;
  // The name line's width, measured once a version.
  mutable std::uint64_t widestVersion = 0;
  mutable int widest = -1;
  mutable std::size_t nextLinesMeasure = 0;
  // The lines fitted to a few sizes: a layout tries the header at more than one size in a frame, and cutting a
  // long name to the column measures it whole.
  struct Fit {
    std::uint64_t version = 0;
    velko::Size size;
    bool valid = false;
    bool whole = false;  // the lines as they are; else kept
    std::string kept;
  };
  std::array<Fit, 4> fits;
  std::size_t nextFit = 0;
  int shownFit = -1;  // the fit the info holds, if any
  [[nodiscard]] Fit fitTo() const;
  // The same row drawn exactly as high as the header is given, for a shrunk header.
  std::shared_ptr<velko::layout::HBoxGrowLayout> shrunkLayout;

  std::shared_ptr<velko::SimpleRenderable> info;
  std::shared_ptr<characterbar::Widget> barHp;
  std::shared_ptr<characterbar::Widget> barMp;
  std::shared_ptr<velko::layout::HBoxGrowLayout> layout;
};

std::shared_ptr<Widget> New();

// Asks again for the active character, its money and whether mail is unread, and shows them; a failed
// refresh leaves the header as it was, puts its error on the status line and gives false.
bool Refresh(Widget& header, velko::widget::statusmessage::Widget& status);

}  // namespace widget::characterinfo
