/*
 * Runs the character creation form: first and last name inputs, a race selector whose description
 * and gender availability follow the selected race, and a gender selector. OnEnter resets
 * everything, fills the genders locally and the races from the server; Update routes keys and,
 * after any other message, reapplies the selected race. "enter" sends the creation and, when
 * submit returns true, goes back to the previous screen, with OnExit handing the character list
 * either the new names or the error of a lost answer. "esc" goes back too, or logs out to the
 * login screen when the entry parameter asked for it.
 */
#include "screen/charactercreation/screen.h"

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/api/account.h"
#include "core/request/request.h"
#include "internal/context/context.h"
#include "internal/helper/request.h"
#include "internal/keybind/keybind.h"
#include "internal/route/route.h"
#include "platform/key/key.h"
#include "platform/runtime/msg.h"
#include "platform/style/style.h"
#include "quaro/quaro.h"
#include "screen/characterselection/screen.h"
#include "tipwell/tipwell.h"
#include "velko/focus_manager.h"
#include "velko/layout/layout.h"
#include "velko/theme/theme.h"
#include "velko/widget/label/widget.h"
#include "velko/widget/statusmessage/widget.h"
#include "velko/widget/textinput/widget.h"
#include "widget/help/widget.h"
#include "widget/multivalueselector/widget.h"
#include "widget/widget.h"

namespace screen::charactercreation {

// 1 male, 2 female; the selector offers only those two.
struct GenderData {
  // Zero until set from a selection; 0 is also what submit sends for races without gender.
  std::int64_t Value = 0;
  [[nodiscard]] std::string RenderValue() const;
};

struct RaceData : core::data::api::RaceResponse {
  // The selector shows a race by its name, which is also its key in loadRaces.
  [[nodiscard]] std::string RenderValue() const { return Name; }
};

class Screen : public velko::Screen {
 public:
  Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // A bool parameter (character selection's "no characters") makes esc log out.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  // After a successful creation, the new character's names for the character list.
  std::any OnExit() override;
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  void loadGenders();
  void loadRaces();
  void raceChanged(const RaceData& race);
  bool submit();

  bool logoutOnEsc = false;
  std::optional<screen::characterselection::CreatedCharacterParam> created;
  // A creation whose answer was lost: the list, read again, shows whether the character is there.
  std::optional<internal::helper::Error> lost;
  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<velko::widget::textinput::Widget> tiFirstname;
  std::shared_ptr<velko::widget::textinput::Widget> tiLastname;
  std::shared_ptr<velko::widget::label::Widget> lblGender;
  std::shared_ptr<widget::multivalueselector::Widget<GenderData>> mvsGender;
  std::shared_ptr<velko::widget::label::Widget> lblRace;
  std::shared_ptr<widget::multivalueselector::Widget<RaceData>> mvsRace;
  std::shared_ptr<velko::SimpleRenderable> raceDescription;
  std::shared_ptr<velko::widget::statusmessage::Widget> statusMessage;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::SimpleRenderable> blank;
  std::shared_ptr<velko::layout::VBoxLayout> content;
  std::shared_ptr<velko::Layout> layout;
  velko::FocusManager focusManager;
};

namespace rt = platform::runtime;
namespace kb = internal::keybind;
namespace api = core::data::api;
using platform::key::Matches;
using quaro::L;

// Any value other than 1 and 2, such as 0, renders as "Neutral".
std::string GenderData::RenderValue() const {
  switch (Value) {
    case 1:
      return L("Male");
    case 2:
      return L("Female");
    default:
      return L("Neutral");
  }
}

Screen::Screen()
    : title(velko::NewSimpleRenderable("")),
      tiFirstname(velko::widget::textinput::New()),
      tiLastname(velko::widget::textinput::New()),
      lblGender(velko::widget::label::New("")),
      mvsGender(widget::multivalueselector::New<GenderData>()),
      lblRace(velko::widget::label::New("")),
      mvsRace(widget::multivalueselector::New<RaceData>()),
      raceDescription(velko::NewSimpleRenderable("")),
      statusMessage(velko::widget::statusmessage::New()),
      help(widget::help::New()),
      blank(velko::NewBlankLine()) {
  const auto theme = velko::GetTheme();
  title->Style = theme->Style(velko::theme::StyleTitle);
  raceDescription->Style = theme->Style(velko::theme::StyleSecondaryItalic);
  raceDescription->Style.AlignHorizontal(platform::style::Center);
  raceDescription->SizeConstraint = true;
  // One line where the rows are short; it asks for the rows its text wraps to.
  raceDescription->SetMinSize({26, 1});
  statusMessage->SetMinSize({26, 3});
  statusMessage->SetPreferredSize({46, 3});
  content = velko::layout::NewVBoxLayout(10, title, blank, tiFirstname, tiLastname, lblRace, mvsRace, raceDescription,
                                         lblGender, mvsGender, blank, statusMessage, help);
  // In a short window the title gives way first, then the race description.
  content->SetGiveWay(widget::GiveWay({title, raceDescription}));
  layout = velko::layout::NewCenterLayout(content);
  focusManager.Add(tiFirstname.get());
  focusManager.Add(tiLastname.get());
  focusManager.Add(mvsRace.get());
  focusManager.Add(mvsGender.get());
  // The add order makes the tab order first name, last name, race, gender.
  focusManager.Focus(0);
}

rt::Cmd Screen::OnEnter(const std::any& param) {
  tipwell::SwitchContext(internal::route::help::CharacterCreation);
  title->SetValue(L("New character"));
  lblGender->SetValue(L("Gender"));
  lblRace->SetValue(L("Race"));
  tiFirstname->Placeholder = L("First name");
  tiLastname->Placeholder = L("Last name");

  logoutOnEsc = false;
  created.reset();
  lost.reset();
  // Only a bool carried by the CharacterCreation route sets the flag; any other parameter keeps
  // the plain return to the previous screen.
  if (const bool* flag = internal::route::CharacterCreation.Read(param)) {
    logoutOnEsc = *flag;
    // The help for "esc" then reads "logout".
    if (logoutOnEsc) tipwell::UpdateKeybindHelpDesc(kb::Back, L("logout"));
  }
  (void)tiFirstname->Init();
  (void)tiLastname->Init();
  // Both selections go back to the first entry; loadGenders and loadRaces select index 0 again
  // after refilling.
  mvsGender->SetSelected(0);
  mvsRace->SetSelected(0);
  focusManager.FocusFirst();
  statusMessage->Reset();
  loadGenders();
  loadRaces();
  // Called once here so the description and the gender selector match the first race before any
  // key.
  raceChanged(mvsRace->GetSelectedValue());
  return {};
}

rt::Cmd Screen::Update(const rt::Msg& msg) {
  if (const auto* key = rt::As<rt::KeyMsg>(msg)) {
    statusMessage->Reset();
    // Quit ends the whole program, not only this screen.
    if (Matches(*key, kb::Quit)) return rt::Quit();
    if (Matches(*key, kb::Back)) {
      if (logoutOnEsc) {
        internal::context::Logout();
        return velko::SwitchScreen(internal::route::Login);
      }
      return velko::SwitchToPreviousScreen();
    }
    // A true submit leaves for the previous screen, which receives OnExit's value; false stays on
    // the form with the status message.
    if (Matches(*key, kb::Submit)) return submit() ? velko::SwitchToPreviousScreen() : rt::Cmd{};
  }
  (void)focusManager.Update(msg);
  // Any message may have changed the race selection, so the description and gender state are
  // reapplied from whatever is selected now.
  raceChanged(mvsRace->GetSelectedValue());
  return {};
}

void Screen::loadGenders() {
  const std::string male = L("Male");
  const std::string female = L("Female");
  // Two fixed entries keyed by their translated labels, e.g. "Male" maps to Value 1.
  mvsGender->SetValues({male, female}, {{male, GenderData{1}}, {female, GenderData{2}}});
  mvsGender->SetSelected(0);
}

void Screen::loadRaces() {
  auto races = internal::helper::FetchSuccess(core::request::DataGetAllRace());
  // On a failed fetch the selector keeps its previous races and the error shows in the status
  // line.
  if (!races) {
    statusMessage->SetError(races.error());
    return;
  }
  std::vector<std::string> keys;
  std::map<std::string, RaceData> values;
  for (const auto& race : *races) {
    // Races are keyed by name: a repeated name keeps the first race, so keys and values stay one to one.
    if (values.contains(race.Name)) continue;
    keys.push_back(race.Name);
    RaceData data;
    // Copies the response into the RaceData base, so the selector value carries every race field.
    static_cast<api::RaceResponse&>(data) = race;
    values.emplace(race.Name, std::move(data));
  }
  mvsRace->SetValues(std::move(keys), std::move(values));
  mvsRace->SetSelected(0);
}

void Screen::raceChanged(const RaceData& race) {
  raceDescription->SetValue(race.Description);
  // Races without gender disable both the label and the selector.
  lblGender->SetActive(race.HasGender);
  mvsGender->SetActive(race.HasGender);
}

bool Screen::submit() {
  const RaceData race = mvsRace->GetSelectedValue();
  api::CharacterCreateBody body;
  body.FirstName = tiFirstname->Value();
  body.LastName = tiLastname->Value();
  body.RaceID = race.ID;
  // Example: a race with HasGender false sends 0 even while "Female" is selected.
  body.Gender = race.HasGender ? mvsGender->GetSelectedValue().Value : 0;
  auto answer = internal::helper::SendExpecting(core::request::CharacterCreate(body));
  if (!answer) {
    // Left as after a creation: the character list is read again there, under the message.
    return internal::helper::ReportChangeFailure(*statusMessage, answer.error(), [this, &answer] {
      // When this callback runs it keeps the error in lost, for OnExit to carry to the character
      // list.
      lost = answer.error();
      return true;
    });
  }
  // Records the names that were sent, for OnExit to pass to the character list.
  created = screen::characterselection::CreatedCharacterParam{body.FirstName, body.LastName};
  return true;
}

std::any Screen::OnExit() {
  // A lost answer takes precedence over a creation; each value is moved out and reset, so it is
  // delivered once.
  if (lost) {
    internal::helper::Error err = std::move(*lost);
    lost.reset();
    return internal::route::CharacterSelection.Carry(std::move(err));
  }
  if (!created) return {};
  auto param = std::move(*created);
  created.reset();
  return internal::route::CharacterSelection.Carry(std::move(param));
}

velko::ScreenPtr New() {
  return std::make_shared<Screen>();
}

}  // namespace screen::charactercreation
