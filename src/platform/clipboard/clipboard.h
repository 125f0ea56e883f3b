#pragma once
// Reading the system clipboard through the desktop's command-line tools.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::clipboard {

struct Limits {
  std::size_t MaxBytes = 1 << 20;
  std::chrono::milliseconds Timeout{2000};
};

// The clipboard's text from the first tool found in /usr/bin, /bin or /usr/local/bin that
// succeeds: "wl-paste", "xclip -o -selection clipboard", "xsel -ob". Nothing when no tool is
// present, every tool fails, the text exceeds the size limit or the time runs out. Blocks for at
// most the timeout, so run it from a command, not on the update loop.
std::optional<std::string> Read(const Limits& limits = {});

// The absolute path of an executable of that name in the searched directories.
std::optional<std::string> FindTool(std::string_view name);

// Runs path with args (argv[0] is the path) without a shell, stdin and stderr on /dev/null, and
// returns its standard output when it exits 0 within the limits. Otherwise the child is killed
// and nothing is returned.
std::optional<std::string> RunTool(const std::string& path, const std::vector<std::string>& args,
                                   const Limits& limits = {});

}  // namespace platform::clipboard
