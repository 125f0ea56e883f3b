// Every key that spends or gives, at 80x24, at 60x16 and at the sizes below where its help or its amount is cut:
// where the frame shows it with what it spends it acts (a request, or the confirmation that names the amount);
// where it does not, it does nothing and the fake server records no request.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/screens.h"
#include "internal/keybind/keybind.h"
#include "platform/key/key.h"
#include "support/harness.h"
#include "tipwell/tipwell.h"
#include "velko/screen.h"
#include "velko/toosmall.h"

namespace {

namespace kb = internal::keybind;

struct SpendingKey {
  std::string screen;
  std::string key;
  std::string spends;
  const platform::key::Binding* binding;
  // Opens the screen with the key's target under the cursor.
  std::function<void(testsupport::Harness&)> open;
  // The request it sends; empty where it opens the confirmation that names the amount.
  std::string method, path;
  // What the screen says where it acts but refuses the target (an auction with a bid is not pulled).
  std::string refusal = {};
};

struct Size {
  int width, height;
};

class SpendingKeysTest : public testsupport::Harness {
 protected:
  void SetUp() override {
    Harness::SetUp();
    if (HasFatalFailure()) return;
    app::RegisterScreens();
    Record(testsupport::testroute::Host);
    LogIn();
  }
};

void openServices(testsupport::Harness& h) {
  h.SwitchTo(internal::route::Dashboard);
  h.Press("l");
}

std::vector<SpendingKey> keys() {
  return {
      {"location services", "t", "10 Ǥ, a night in the tavern", &kb::KeyT, openServices, "POST",
       "/location/tavern/sleep"},
      {"location services", "r", "20 Ǥ, regeneration", &kb::KeyR, openServices, "POST", "/location/tavern/regen"},
      {"mail reader", "p", "200 Ǥ the sender asks", &kb::KeyP,
       [](testsupport::Harness& h) {
         h.SwitchTo(internal::route::Mailbox);
         h.Press("enter");
       },
       "POST", "/mail/pay"},
      {"mail editor", "enter", "30 Ǥ sent with the mail", &kb::Submit,
       [](testsupport::Harness& h) {
         h.SwitchTo(internal::route::MailEditor);
         h.Press("e");
         h.Type("Mira Thorne");
         h.Press("esc");
         h.Press({"tab", "e"});
         h.Type("30");
         h.Press("esc");
       },
       "POST", "/mail/sendWithAttachments"},
      {"shop", "enter", "the price of what is bought (confirmed)", &kb::Submit,
       [](testsupport::Harness& h) {
         h.SwitchTo(internal::route::Shop);
         h.Press("right");
       },
       "", ""},
      {"bank", "t", "the stack moved to the bank", &kb::KeyT,
       [](testsupport::Harness& h) {
         h.SwitchTo(internal::route::Bank);
         h.Press("right");
       },
       "POST", "/location/bank/transferTo"},
      {"bank", "u", "the rank upgrade (confirmed)", &kb::KeyU,
       [](testsupport::Harness& h) { h.SwitchTo(internal::route::Bank); }, "", ""},
      {"auction browser", "b", "the buy-now price (confirmed)", &kb::KeyB,
       [](testsupport::Harness& h) {
         h.SwitchTo(internal::route::AuctionMenu);
         h.Press({"b", "tab"});
       },
       "", ""},
      {"auction bid", "enter", "the bid typed in the dialog", &kb::Submit,
       [](testsupport::Harness& h) {
         h.SwitchTo(internal::route::AuctionMenu);
         h.Press({"b", "tab", "enter"});
       },
       "POST", "/auction/bid"},
      {"auction sell", "enter", "the listing's tax (confirmed)", &kb::Submit,
       [](testsupport::Harness& h) {
         h.SwitchTo(internal::route::AuctionMenu);
         // The first shareable stack, picked in the dialog the space key opens.
         h.Press({"s", " ", "enter"});
       },
       "", ""},
      {"auction manager", "c", "the listing cancelled (confirmed)", &kb::KeyC,
       [](testsupport::Harness& h) {
         h.SwitchTo(internal::route::AuctionMenu);
         h.Press("m");
       },
       "", "", "received a bid"},
  };
}

TEST_F(SpendingKeysTest, AKeyThatSpendsActsExactlyWhileItAndItsAmountAreOnScreen) {
  const std::vector<Size> sizes = {{80, 24}, {60, 16}, {60, 14}, {60, 12}, {56, 12}, {50, 12}, {44, 14},
                                   {40, 13}, {40, 10}, {34, 12}, {30, 14}, {26, 12}, {20, 14}};
  // The table the run leaves in the test's output: at each size "acts", "cut" (drawn, the key refused) or
  // "small" (the screen says the window is too small).
  std::string table;
  for (const SpendingKey& k : keys()) {
    SCOPED_TRACE(k.screen + ": " + k.key + " spends " + k.spends);
    std::string row = k.screen + " | " + k.key + " | " + k.spends + " |";
    for (const Size size : sizes) {
      const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
      SCOPED_TRACE(name);
      SetWindowSize(size.width, size.height);
      k.open(*this);
      (void)Frame();
      const bool drawn = !velko::TooSmallShown();
      const bool offered = drawn && tipwell::IsKeybindOffered(*k.binding);
      if (size.width >= 60 && size.height >= 16) {
        EXPECT_TRUE(offered) << Frame();
      }
      row += " " + name + " " + (offered ? "acts" : drawn ? "cut" : "small");
      // Refused by the server, so every size starts from the same world; a key refused here sends nothing.
      if (!k.path.empty() && offered) {
        ASSERT_TRUE(Next(k.method, k.path, {500, R"({"Errors":[{"Message":"refused by the test"}]})"}));
      }
      ClearRequests();
      Press(k.key);
      if (k.path.empty()) {
        const bool acted = velko::CurrentDialog.has_value() || (!k.refusal.empty() && Shows(k.refusal));
        EXPECT_EQ(acted, offered) << Frame();
        if (velko::CurrentDialog) Press("n");
      } else {
        EXPECT_EQ(RequestsTo(k.method, k.path).size(), offered ? 1U : 0U) << Frame();
        // A dialog the key was refused in (the bid) is left as the player would.
        if (velko::CurrentDialog) Press("esc");
      }
    }
    table += row + "\n";
  }
  std::cout << table;
}

}  // namespace
