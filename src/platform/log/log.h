#pragma once
// The standard log: one line per call with a prefix and the local date and time
// ("debug 2026/12/14 14:05:00 text"), written to a file once start-up redirects it.
#include <fmt/core.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::log {

void Print(std::string_view line);

template <typename... Args>
void Printf(fmt::format_string<Args...> format, Args&&... args) {
  Print(fmt::format(format, std::forward<Args>(args)...));
}

// Logs the line, runs the fatal hook (which restores the terminal) and ends the process with status 1.
[[noreturn]] void Fatal(std::string_view line);
void SetFatalHook(void (*hook)());

void SetPrefix(std::string prefix);
// Appends to the file; the file is opened with mode 0600 and never through a symbolic link.
// Returns an error text naming the file on failure.
std::string SetOutputFile(const std::string& path);
// Sends lines to a function instead (tests); an empty function goes back to standard error.
void SetSink(std::function<void(std::string_view)> sink);

}  // namespace platform::log
