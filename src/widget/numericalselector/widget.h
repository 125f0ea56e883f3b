#pragma once
// An amount between a minimum and a maximum, stepped with the arrow keys and moved to the previous
// or next multiple of ten with their shifted forms. Not focusable: the owning row passes it keys.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/msg.h"
#include "velko/renderable.h"

namespace widget::numericalselector {

class Widget : public velko::BaseWidget {
 public:
  Widget(std::int64_t minValue, std::int64_t maxValue, std::int64_t step);

  [[nodiscard]] std::int64_t GetValue() const { return value; }
  // Not checked against the bounds.
  void SetValue(std::int64_t v) { value = v; }
  // Each change is clamped only against the bound it moves towards. Never a command.
  platform::runtime::Cmd Update(const platform::runtime::Msg& msg) override;
  // "< value >", whatever the widget's size and style.
  std::string Render() override;

 private:
  std::int64_t value;
  std::int64_t minValue;
  std::int64_t maxValue;
  std::int64_t step;
};

std::shared_ptr<Widget> New(std::int64_t minValue, std::int64_t maxValue, std::int64_t step);

}  // namespace widget::numericalselector
