#pragma once
// A reload that asks the server on a worker and applies the answers on the update loop, so that a
// timer's refresh never holds the keys. At most one is under way. Its result comes back as a message
// to whatever screen is current; one that comes back after Drop (the screen was left or entered
// again, a dialog took the message, or a newer load ran on the loop) is thrown away.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "platform/runtime/msg.h"

namespace internal::ticker {

// What a worker's fetch comes back with.
struct RefreshedMsg {
  std::uint64_t Owner = 0;
  std::uint64_t Generation = 0;
  std::any Value;
};

class Refresh {
 public:
  Refresh();

  // The command that runs fetch on a worker; none while a fetch is under way. The fetch touches
  // nothing the update loop owns: what it needs, it holds by value.
  template <class T>
  [[nodiscard]] platform::runtime::Cmd Start(std::function<T()> fetch) {
    if (pending_) return {};
    pending_ = true;
    return [owner = owner_, generation = generation_, fetch = std::move(fetch)]() -> platform::runtime::Msg {
      return RefreshedMsg{owner, generation, std::any(fetch())};
    };
  }

  // Whatever is under way will be thrown away when it comes back.
  void Drop();
  [[nodiscard]] bool Pending() const { return pending_; }

  // A result of this refresh, whether still wanted or not.
  [[nodiscard]] bool Owns(const platform::runtime::Msg& msg) const;

  // The fetched value when msg is the result of the fetch under way (which is then over); none for
  // anything else, a dropped result included.
  template <class T>
  std::optional<T> Take(const platform::runtime::Msg& msg) {
    const auto* done = platform::runtime::As<RefreshedMsg>(msg);
    if (done == nullptr || done->Owner != owner_ || done->Generation != generation_ || !pending_) return std::nullopt;
    const T* value = std::any_cast<T>(&done->Value);
    if (value == nullptr) return std::nullopt;
    pending_ = false;
    return *value;
  }

 private:
  std::uint64_t owner_;
  std::uint64_t generation_ = 0;
  bool pending_ = false;
};

}  // namespace internal::ticker
