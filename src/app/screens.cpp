/*
 * Registers every screen by expanding the route table's KESTRUNE_SCREENS list through a local
 * macro, so screens are built and registered in the same order as ScreenIDs. Each entry becomes a
 * call that registers screen::<folder>::New() under its route constant. Afterwards the ctrl+r
 * hooks of the login and user-settings screens are pointed at the client-update screen's
 * OpenCheck.
 */
#include "app/screens.h"

#include "internal/route/route.h"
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
// Only the constant and folder of each table entry are used; the name and any further arguments
// are ignored. Adding a route to the table therefore needs a screen namespace of that folder with
// a New().
#define KESTRUNE_REGISTER_SCREEN(constant, name, folder, ...) \
  velko::RegisterScreen(internal::route::constant, screen::folder::New());
  KESTRUNE_SCREENS(KESTRUNE_REGISTER_SCREEN)
#undef KESTRUNE_REGISTER_SCREEN
  // ctrl+r of the login and user-settings screens opens the check on request.
  screen::login::OpenUpdateCheck = screen::clientupdate::OpenCheck;
  // Both screens get the same OpenCheck function.
  screen::usersettings::OpenUpdateCheck = screen::clientupdate::OpenCheck;
}

}  // namespace app
