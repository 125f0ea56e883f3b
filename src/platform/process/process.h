#pragma once
// The running program itself: where its file is, and replacing the process with another program.
#include <expected>
#include <string>
#include <vector>

namespace platform::process {

// The absolute path of the running executable. Fails when it cannot be resolved, or when the file it
// was started from has since been removed or replaced.
std::expected<std::string, std::string> ExecutablePath();

// Replaces this process with the program at path, given args as its arguments (args[0] included);
// standard streams and the environment are inherited. Returns only on failure, with the error text.
std::string Exec(const std::string& path, const std::vector<std::string>& args);

}  // namespace platform::process
