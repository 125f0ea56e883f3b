#include "app/screens.h"

#include "screen/accountcreation/screen.h"
#include "screen/activity/screen.h"
#include "screen/auctionhouse/buy/screen.h"
#include "screen/auctionhouse/manage/screen.h"
#include "screen/auctionhouse/menu/screen.h"
#include "screen/auctionhouse/sell/screen.h"
#include "screen/bank/screen.h"
#include "screen/charactercreation/screen.h"
#include "screen/characterinspector/screen.h"
#include "screen/characterlocationlist/screen.h"
#include "screen/characterselection/screen.h"
#include "screen/charactersheet/screen.h"
#include "screen/chat/screen.h"
#include "screen/clientupdate/screen.h"
#include "screen/craft/screen.h"
#include "screen/dashboard/screen.h"
#include "screen/fight/screen.h"
#include "screen/fighthistory/screen.h"
#include "screen/inventory/screen.h"
#include "screen/locationinfo/screen.h"
#include "screen/logfull/screen.h"
#include "screen/login/screen.h"
#include "screen/mailbox/screen.h"
#include "screen/maileditor/screen.h"
#include "screen/mailreader/screen.h"
#include "screen/npc/screen.h"
#include "screen/scripteditor/screen.h"
#include "screen/scriptexplorer/screen.h"
#include "screen/sendfeedback/screen.h"
#include "screen/shop/screen.h"
#include "screen/travel/screen.h"
#include "screen/usersettings/screen.h"
#include "velko/screen.h"

namespace app {

void RegisterScreens() {
  velko::RegisterScreen("login", screen::login::New());
  velko::RegisterScreen("usersettings", screen::usersettings::New());
  velko::RegisterScreen("accountcreation", screen::accountcreation::New());
  velko::RegisterScreen("characterselection", screen::characterselection::New());
  velko::RegisterScreen("charactercreation", screen::charactercreation::New());
  velko::RegisterScreen("characterlocationlist", screen::characterlocationlist::New());
  velko::RegisterScreen("characterinspector", screen::characterinspector::New());
  velko::RegisterScreen("dashboard", screen::dashboard::New());
  velko::RegisterScreen("logfull", screen::logfull::New());
  velko::RegisterScreen("travel", screen::travel::New());
  velko::RegisterScreen("activity", screen::activity::New());
  velko::RegisterScreen("fight", screen::fight::New());
  velko::RegisterScreen("fighthistory", screen::fighthistory::New());
  velko::RegisterScreen("craft", screen::craft::New());
  velko::RegisterScreen("chat", screen::chat::New());
  velko::RegisterScreen("inventory", screen::inventory::New());
  velko::RegisterScreen("charactersheet", screen::charactersheet::New());
  velko::RegisterScreen("mailbox", screen::mailbox::New());
  velko::RegisterScreen("mailreader", screen::mailreader::New());
  velko::RegisterScreen("maileditor", screen::maileditor::New());
  velko::RegisterScreen("scriptexplorer", screen::scriptexplorer::New());
  velko::RegisterScreen("scripteditor", screen::scripteditor::New());
  velko::RegisterScreen("bank", screen::bank::New());
  velko::RegisterScreen("npc", screen::npc::New());
  velko::RegisterScreen("shop", screen::shop::New());
  velko::RegisterScreen("locationinfo", screen::locationinfo::New());
  velko::RegisterScreen("sendfeedback", screen::sendfeedback::New());
  velko::RegisterScreen("clientupdate", screen::clientupdate::New());
  velko::RegisterScreen("ahmenu", screen::auctionhouse::menu::New());
  velko::RegisterScreen("ahsell", screen::auctionhouse::sell::New());
  velko::RegisterScreen("ahbuy", screen::auctionhouse::buy::New());
  velko::RegisterScreen("ahmanage", screen::auctionhouse::manage::New());
  // ctrl+r of the login and user-settings screens opens the check on request.
  screen::login::OpenUpdateCheck = screen::clientupdate::OpenCheck;
  screen::usersettings::OpenUpdateCheck = screen::clientupdate::OpenCheck;
}

}  // namespace app
