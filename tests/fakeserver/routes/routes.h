#pragma once

// Each subsystem adds its endpoints to the route table, keyed by "METHOD /path".

#include <map>
#include <string>

#include "fakeserver/game.h"

namespace fakeserver {

void AddAccountRoutes(std::map<std::string, Route>& routes);
void AddCharacterRoutes(std::map<std::string, Route>& routes);
void AddWorldRoutes(std::map<std::string, Route>& routes);
void AddWorkRoutes(std::map<std::string, Route>& routes);
void AddItemsRoutes(std::map<std::string, Route>& routes);
void AddAuctionRoutes(std::map<std::string, Route>& routes);
void AddMailRoutes(std::map<std::string, Route>& routes);
void AddScriptRoutes(std::map<std::string, Route>& routes);

}  // namespace fakeserver
