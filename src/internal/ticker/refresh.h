#pragma once
// A reload that asks the server on a worker and applies the answers on the update loop, so that a
// timer's refresh never holds the keys. At most one is under way. Its result comes back as a message
// to whatever screen is current; one that comes back after Drop (the screen was left or entered
// again, a dialog took the message, or a newer load ran on the loop) is thrown away. A fetch that
// throws still comes back, as a failure, so the refresh is never left under way for good.
#include <any>
#include <cstdint>
#include <exception>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/runtime/msg.h"

namespace internal::ticker {

// What a worker's fetch comes back with: its value, or the text of what it threw.
struct RefreshedMsg {
  std::uint64_t Owner = 0;
  std::uint64_t Generation = 0;
  std::any Value;
  std::optional<std::string> Failure;
};

// The value a refresh brought, or why it brought none.
template <class T>
using Refreshed = std::expected<T, std::string>;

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
      RefreshedMsg done{owner, generation, {}, std::nullopt};
      try {
        done.Value = fetch();
      } catch (const std::exception& e) {
        done.Failure = e.what();
      } catch (...) {
        done.Failure = "an unknown exception";
      }
      return done;
    };
  }

  // Whatever is under way will be thrown away when it comes back.
  void Drop();
  [[nodiscard]] bool Pending() const { return pending_; }

  // A result of this refresh, whether still wanted or not.
  [[nodiscard]] bool Owns(const platform::runtime::Msg& msg) const;

  // When msg is the result of the fetch under way (which is then over): the fetched value, or the
  // failure's text. None for anything else, a dropped result included.
  template <class T>
  std::optional<Refreshed<T>> Take(const platform::runtime::Msg& msg) {
    const auto* done = platform::runtime::As<RefreshedMsg>(msg);
    if (done == nullptr || done->Owner != owner_ || done->Generation != generation_ || !pending_) return std::nullopt;
    if (done->Failure) {
      pending_ = false;
      return Refreshed<T>(std::unexpect, *done->Failure);
    }
    const T* value = std::any_cast<T>(&done->Value);
    if (value == nullptr) return std::nullopt;
    pending_ = false;
    return Refreshed<T>(*value);
  }

 private:
  std::uint64_t owner_;
  std::uint64_t generation_ = 0;
  bool pending_ = false;
};

}  // namespace internal::ticker
