/*
 * Each list is expanded twice: once inside Table, into static inline members built from their name
 * text, and once at namespace scope, into constexpr references. Screens land directly in
 * internal::route, dialogs in internal::route::dialog and help contexts in internal::route::help.
 * A screen's trailing entry types become its velko::Route template arguments, so Login is a
 * Route<widget::StatusMessageParam, internal::helper::Error> and UserSettings a Route<>. Inside
 * Table the dialog and help members carry a Dialog or Help prefix, because some names sit in two
 * lists: Login is a screen and a help context, FightInspector a dialog and a help context.
 */
#pragma once
// Every screen, dialog and help context of the client, by name, in one table. Code reaches them only
// through these constants, so a misspelt name fails the build; the composition root registers the
// screens from the same table (app/screens.cpp), and a screen that is entered with data names its
// types here, so handing it anything else fails the build too (velko::Route).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tipwell/tipwell.h"
#include "velko/screen.h"

// The types screens are entered with are declared where they belong; the table only names them.
namespace core::data::api {
// Declared only, for the Route types below: MailReader is entered with a std::shared_ptr to one.
struct MailBasicResponse;
// ScriptEditor is entered with one of these, by value.
struct ScriptBasicResponse;
}  // namespace core::data::api
namespace internal::helper {
// An entry type of Login, CharacterSelection, Dashboard and ScriptExplorer; only ScriptExplorer
// takes it alone.
struct Error;
}  // namespace internal::helper
namespace widget {
// Entered into Login and Dashboard, each of which also takes an Error.
struct StatusMessageParam;
}  // namespace widget
namespace screen::characterselection {
// CharacterSelection's entry type besides Error.
struct CreatedCharacterParam;
}  // namespace screen::characterselection

// X(constant, name, folder under src/screen, entry types...): in the order they are registered.
#define KESTRUNE_SCREENS(X)                                                                                          \
  X(Login, "login", login, widget::StatusMessageParam, internal::helper::Error)                                      \
  X(UserSettings, "usersettings", usersettings)                                                                      \
  X(AccountCreation, "accountcreation", accountcreation)                                                             \
  X(CharacterSelection, "characterselection", characterselection, screen::characterselection::CreatedCharacterParam, \
    internal::helper::Error)                                                                                         \
  X(CharacterCreation, "charactercreation", charactercreation, bool)                                                 \
  X(CharacterLocationList, "characterlocationlist", characterlocationlist)                                           \
  X(CharacterInspector, "characterinspector", characterinspector, std::uint64_t)                                     \
  X(Dashboard, "dashboard", dashboard, widget::StatusMessageParam, internal::helper::Error)                          \
  X(LogFull, "logfull", logfull, std::vector<std::string>)                                                           \
  X(Travel, "travel", travel)                                                                                        \
  X(Activity, "activity", activity)                                                                                  \
  X(Fight, "fight", fight)                                                                                           \
  X(FightHistory, "fighthistory", fighthistory)                                                                      \
  X(Craft, "craft", craft)                                                                                           \
  X(Chat, "chat", chat)                                                                                              \
  X(Inventory, "inventory", inventory)                                                                               \
  X(CharacterSheet, "charactersheet", charactersheet)                                                                \
  X(Mailbox, "mailbox", mailbox)                                                                                     \
  X(MailReader, "mailreader", mailreader, std::shared_ptr<core::data::api::MailBasicResponse>)                       \
  X(MailEditor, "maileditor", maileditor)                                                                            \
  X(ScriptExplorer, "scriptexplorer", scriptexplorer, internal::helper::Error)                                       \
  X(ScriptEditor, "scripteditor", scripteditor, core::data::api::ScriptBasicResponse)                                \
  X(Bank, "bank", bank)                                                                                              \
  X(Npc, "npc", npc)                                                                                                 \
  X(Shop, "shop", shop)                                                                                              \
  X(LocationInfo, "locationinfo", locationinfo)                                                                      \
  X(SendFeedback, "sendfeedback", sendfeedback)                                                                      \
  X(ClientUpdate, "clientupdate", clientupdate)                                                                      \
  X(AuctionMenu, "ahmenu", auctionhouse::menu)                                                                       \
  X(AuctionSell, "ahsell", auctionhouse::sell)                                                                       \
  X(AuctionBuy, "ahbuy", auctionhouse::buy)                                                                          \
  X(AuctionManage, "ahmanage", auctionhouse::manage)

// X(constant, name): the dialogs, by the question or picker they are opened for.
#define KESTRUNE_DIALOGS(X)                                   \
  X(LogoutConfirm, "logoutConfirm")                           \
  X(EarlyClaimConfirm, "earlyClaimConfirm")                   \
  X(BuyAccount, "buyAccount")                                 \
  X(BuyUpgrade, "buyUpgrade")                                 \
  X(ShopConfirm, "sellOrBuyItems")                            \
  X(FeedbackSendConfirm, "feedbackSendConfirm")               \
  X(QuitConfirm, "quitConfirm")                               \
  X(ScriptDeleteConfirm, "deleteConfirm")                     \
  X(AuctionInspect, "auctionInspect")                         \
  X(AuctionBuyConfirm, "auctionBuyConfirm")                   \
  X(AuctionManageInspect, "auctionManageInspect")             \
  X(AuctionManageCancelConfirm, "auctionManageCancelConfirm") \
  X(CreateAuctionConfirm, "createAuctionConfirm")             \
  X(AuctionBid, "auctionBid")                                 \
  X(AuctionStatSkill, "auctionStatSkill")                     \
  X(SelectItem, "selectItem")                                 \
  X(SelectAbility, "selectAbility")                           \
  X(SelectRuleType, "selectRuleType")                         \
  X(FightInspector, "fightInspector")                         \
  X(Manual, "manual")

// X(constant, name): the help contexts (their keys: internal/keybind).
#define KESTRUNE_HELP_CONTEXTS(X)                                               \
  X(BackAndQuit, "backAndQuit")                                                 \
  X(Login, "login")                                                             \
  X(CharacterSelection, "characterSelection")                                   \
  X(CharacterCreation, "characterCreation")                                     \
  X(UserSettings, "userSettings")                                               \
  X(GameDashboard, "gameDashboard")                                             \
  X(FilterSelectionListBasic, "filterSelectionListBasic")                       \
  X(FilterSelectionListIncDec, "filterSelectionListIncDec")                     \
  X(FightList, "fightList")                                                     \
  X(FightInspector, "fightInspector")                                           \
  X(FilterSelectionListWithNew, "filterSelectionListWithNew")                   \
  X(Craft, "craft")                                                             \
  X(Inventory, "inventory")                                                     \
  X(Travel, "travel")                                                           \
  X(Chat, "chat")                                                               \
  X(Feedback, "feedback")                                                       \
  X(CharacterSheet, "characterSheet")                                           \
  X(LocationInfo, "locationInfo")                                               \
  X(LocationServices, "locationServices")                                       \
  X(MailBox, "mailBox")                                                         \
  X(MailReader, "mailReader")                                                   \
  X(MailWidgetNormalMode, "mailWidgetNormalMode")                               \
  X(MailDetailEditorEditMode, "mailDetailEditorEditMode")                       \
  X(MailDetailEditorAttachmentList, "mailDetailEditorAttachmentList")           \
  X(ScriptExplorer, "scriptExplorer")                                           \
  X(ScriptEditorWidgetNormalMode, "scriptEditorWidgetNormalMode")               \
  X(ScriptEditorRuleInspectorNormalMode, "scriptEditorRuleInspectorNormalMode") \
  X(ScriptEditorRulesList, "scriptEditorRulesList")                             \
  X(ScriptEditorRulesListItem, "scriptEditorRulesListItem")                     \
  X(ScriptEditorRuleInspector, "scriptEditorRuleInspector")                     \
  X(ScriptAbilitySelection, "scriptAbilitySelection")                           \
  X(BasicEditMode, "basicEditMode")                                             \
  X(AuctionSell, "auctionSell")                                                 \
  X(Bank, "bank")                                                               \
  X(Npc, "npc")                                                                 \
  X(FightHistory, "fightHistory")                                               \
  X(Shop, "shop")                                                               \
  X(AuctionMenu, "auctionMenu")                                                 \
  X(Manual, "manual")                                                           \
  X(LogFull, "logFull")                                                         \
  X(ClientUpdate, "clientUpdate")                                               \
  X(AuctionBuy, "auctionBuy")                                                   \
  X(AuctionManage, "auctionManage")                                             \
  X(AuctionBid, "auctionBid")

namespace internal::route {

// The one place names are made from text (platform/name lets no other code make one). The constants below
// are what code uses.
struct Table {
  // The names of the screens, dialogs and help contexts only tests register, made here too so that no test
  // makes a name of its own (defined in tests/support/test_routes.h).
  struct Tests;

// For Login this yields static inline const velko::Route<widget::StatusMessageParam,
// internal::helper::Error> Login{"login"}; a screen listed with no entry types leaves __VA_ARGS__
// empty and gets velko::Route<>, and folder plays no part in this expansion. An inline static
// member is defined right here, once for the whole program, so every translation unit including
// this header shares one object per constant.
#define KESTRUNE_SCREEN_ROUTE(constant, name, folder, ...) static inline const velko::Route<__VA_ARGS__> constant{name};
  // Members appear in list order, named by the first column and built from the second, and the two
  // need not match in form: AuctionMenu is built from "ahmenu", AuctionSell from "ahsell".
  KESTRUNE_SCREENS(KESTRUNE_SCREEN_ROUTE)
#undef KESTRUNE_SCREEN_ROUTE
#define KESTRUNE_DIALOG_ROUTE(constant, name) static inline const velko::DialogID Dialog##constant{name};
  KESTRUNE_DIALOGS(KESTRUNE_DIALOG_ROUTE)
#undef KESTRUNE_DIALOG_ROUTE
#define KESTRUNE_HELP_ROUTE(constant, name) static inline const tipwell::KeymapContext Help##constant{name};
  KESTRUNE_HELP_CONTEXTS(KESTRUNE_HELP_ROUTE)
#undef KESTRUNE_HELP_ROUTE
};

// A reference to an object of static storage duration is a constant expression, so these can be
// constexpr although the Table members they name are only const. route::Login and Table::Login are
// the same object; nothing is copied.
#define KESTRUNE_SCREEN_ROUTE(constant, name, folder, ...) inline constexpr const auto& constant = Table::constant;
// Screens sit directly in internal::route while dialogs and help contexts get namespaces of their
// own, so route::Bank is the screen and help::Bank its help context, and dialog::Manual and
// help::Manual are a dialog and a context of different types.
KESTRUNE_SCREENS(KESTRUNE_SCREEN_ROUTE)
#undef KESTRUNE_SCREEN_ROUTE

namespace dialog {
// The Dialog prefix is dropped again here: dialog::FightInspector names
// Table::DialogFightInspector, while help::FightInspector names Table::HelpFightInspector. The
// constant and its text can differ: dialog::ShopConfirm is built from "sellOrBuyItems" and
// dialog::ScriptDeleteConfirm from "deleteConfirm".
#define KESTRUNE_DIALOG_ROUTE(constant, name) inline constexpr const auto& constant = Table::Dialog##constant;
KESTRUNE_DIALOGS(KESTRUNE_DIALOG_ROUTE)
#undef KESTRUNE_DIALOG_ROUTE
}  // namespace dialog

namespace help {
// help::Login names Table::HelpLogin, a tipwell::KeymapContext built from "login", a separate
// object from the screen constant route::Login, a velko::Route built from the same text. Help
// texts are camelCase where screen texts are all lower case, e.g. "characterSelection" against
// "characterselection".
#define KESTRUNE_HELP_ROUTE(constant, name) inline constexpr const auto& constant = Table::Help##constant;
KESTRUNE_HELP_CONTEXTS(KESTRUNE_HELP_ROUTE)
#undef KESTRUNE_HELP_ROUTE
}  // namespace help

}  // namespace internal::route
