#pragma once
// The full-window dialog that shows a manual text and scrolls through it until "esc".
#include <any>
#include <memory>
#include <string>

#include "internal/route/route.h"
#include "platform/runtime/msg.h"
#include "tipwell/tipwell.h"
#include "velko/layout/center.h"
#include "velko/renderable.h"
#include "velko/screen.h"
#include "widget/help/widget.h"
#include "widget/simplelogviewer/widget.h"

namespace screen::dialog::manual {

inline const velko::DialogID& DialogID = internal::route::dialog::Manual;

class Screen : public velko::Screen {
 public:
  Screen();

  // The parameter is the topic; without a topic, or without a manual for it, the dialog closes at once.
  platform::runtime::Cmd OnEnter(const std::any& param) override;
  std::any OnExit() override;
  std::shared_ptr<velko::Layout> Render() override { return layout; }
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;

 private:
  std::shared_ptr<velko::SimpleRenderable> title;
  std::shared_ptr<widget::simplelogviewer::Widget> logViewer;
  std::shared_ptr<widget::help::Widget> help;
  std::shared_ptr<velko::layout::CenterLayout> layout;
  // The host's help context, given back on closing.
  tipwell::KeymapContext previousContext;
};

std::shared_ptr<Screen> New();

// Opens a fresh manual dialog on the topic; returns the command of its entry.
platform::runtime::Cmd Open(const std::string& topic);

}  // namespace screen::dialog::manual
