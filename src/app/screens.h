#pragma once
// The client's 32 screens, built once each and registered under their IDs in a fixed order.
#include <array>
#include <string_view>

namespace app {

inline constexpr std::array<std::string_view, 32> ScreenIDs = {"login",
                                                               "usersettings",
                                                               "accountcreation",
                                                               "characterselection",
                                                               "charactercreation",
                                                               "characterlocationlist",
                                                               "characterinspector",
                                                               "dashboard",
                                                               "logfull",
                                                               "travel",
                                                               "activity",
                                                               "fight",
                                                               "fighthistory",
                                                               "craft",
                                                               "chat",
                                                               "inventory",
                                                               "charactersheet",
                                                               "mailbox",
                                                               "mailreader",
                                                               "maileditor",
                                                               "scriptexplorer",
                                                               "scripteditor",
                                                               "bank",
                                                               "npc",
                                                               "shop",
                                                               "locationinfo",
                                                               "sendfeedback",
                                                               "clientupdate",
                                                               "ahmenu",
                                                               "ahsell",
                                                               "ahbuy",
                                                               "ahmanage"};

// Builds and registers every screen, in the order of ScreenIDs, and points the screens' hooks at the
// screens they open (ctrl+r of login and user settings). Call after the key bindings, the help
// library, the framework's Init and the theme.
void RegisterScreens();

}  // namespace app
