// Checks every #include under src/ against the layer order and the modules' declared dependencies.
//
//   layers_check SRC_DIR MODULES_FILE            the tree: exits 1 and lists the problems when there are any
//   layers_check --self-test FIXTURE_DIR         a small tree with known faults: its problems must be exactly
//                                                FIXTURE_DIR/expected.txt (so the check cannot go blind)
//
// MODULES_FILE has one module a line, as cmake/module.cmake writes it: "<target> <folder under src, . for the
// root> <declared dependencies...>". A file belongs to the module of the nearest folder above it that is one.
//
// An include is a problem when
//   - it points up the layer order (the layer is the first folder under src/; main.cpp is the top), or
//   - it names a header of another module that the including module does not reach through its declared
//     dependencies, or a library header whose library it does not reach: static libraries only fail the link
//     when the order happens to be wrong, so the declarations are checked here, where a gap always fails.
// Besides, no file under src/ but the route table, and none in the tests and benchmarks beside it but the
// tests' table, defines a name table of its own: the compiler lets only the route table make names, but a file
// that never includes it could define a class of that name.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Bottom up; layers on one line share a rank.
const std::vector<std::pair<std::string, int>> Layers = {{"platform", 0}, {"velko", 1}, {"quaro", 2},    {"tipwell", 2},
                                                         {"art", 2},      {"core", 3},  {"internal", 4}, {"widget", 5},
                                                         {"screen", 6},   {"app", 7},   {"main", 8}};
constexpr const char* Order = "platform → velko → quaro/tipwell/art → core → internal → widget → screen → app → main";

// Library headers and the targets that bring them.
const std::vector<std::pair<std::string, std::vector<std::string>>> Libraries = {
    {"fmt/", {"fmt::fmt"}},
    {"nlohmann/", {"nlohmann_json::nlohmann_json"}},
    {"utf8proc.h", {"PkgConfig::UTF8PROC"}},
    {"toml++/", {"tomlplusplus::tomlplusplus"}},
    {"sodium.h", {"PkgConfig::SODIUM"}},
    {"sodium/", {"PkgConfig::SODIUM"}},
    {"libsecret/", {"PkgConfig::SECRET"}},
    {"curl/", {"CURL::libcurl"}},
    {"openssl/", {"OpenSSL::Crypto", "OpenSSL::SSL"}},
    {"httplib.h", {"PkgConfig::HTTPLIB"}},
};

struct Module {
  std::string name;
  std::string dir;  // relative to src, "" for the root
  std::vector<std::string> deps;
};

const std::string RouteTable = "internal/route/route.h";
const std::string NameGate = "platform/name/name.h";  // declares the tables it lets in

std::optional<int> RankOf(const std::string& layer) {
  for (const auto& [name, rank] : Layers)
    if (name == layer) return rank;
  return std::nullopt;
}

// The first folder of a path relative to src; "main" for files in src itself.
std::string LayerOf(const std::string& rel) {
  const auto slash = rel.find('/');
  return slash == std::string::npos ? "main" : rel.substr(0, slash);
}

std::string Generic(const fs::path& p) {
  return p.lexically_normal().generic_string();
}

class Checker {
 public:
  Checker(fs::path src, std::vector<Module> modules) : src_(std::move(src)) {
    for (auto& m : modules) {
      dirs_[m.dir] = m.name;
      modules_[m.name] = std::move(m);
    }
  }

  std::vector<std::string> Run() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(src_)) {
      const auto ext = entry.path().extension();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".inc"))
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    files_ = files.size();
    for (const auto& f : files) checkFile(f);
    return problems_;
  }

  std::size_t Files() const { return files_; }
  std::size_t Modules() const { return modules_.size(); }

 private:
  // The module of a file (path relative to src): the nearest folder above it that is a module.
  const Module* moduleOf(const std::string& rel) const {
    fs::path dir = fs::path(rel).parent_path();
    while (true) {
      const auto it = dirs_.find(Generic(dir) == "." ? "" : Generic(dir));
      if (it != dirs_.end()) return &modules_.at(it->second);
      if (dir.empty()) return nullptr;
      dir = dir.parent_path();
    }
  }

  // Everything a module reaches through its declared dependencies, itself included.
  const std::set<std::string>& reachOf(const std::string& name) {
    if (const auto it = reach_.find(name); it != reach_.end()) return it->second;
    std::set<std::string> seen{name};
    std::vector<std::string> todo{name};
    while (!todo.empty()) {
      const auto current = todo.back();
      todo.pop_back();
      const auto it = modules_.find(current);
      if (it == modules_.end()) continue;
      for (const auto& dep : it->second.deps)
        if (seen.insert(dep).second) todo.push_back(dep);
    }
    return reach_[name] = std::move(seen);
  }

  void report(const std::string& rel, int line, const std::string& what) {
    problems_.push_back("src/" + rel + ":" + std::to_string(line) + ": " + what);
  }

  void checkFile(const fs::path& file) {
    const std::string rel = Generic(file.lexically_relative(src_));
    const Module* owner = moduleOf(rel);
    if (owner == nullptr) {
      report(rel, 1, "belongs to no module (no CMakeLists.txt with kestrune_module above it)");
      return;
    }
    const std::string layer = LayerOf(rel);
    const auto rank = RankOf(layer);
    if (!rank) {
      report(rel, 1, "lies in '" + layer + "', which is not a layer (" + Order + ")");
      return;
    }

    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    // Only the route table makes screen, dialog and help-context names (platform/name lets in no one else),
    // so a misspelt name fails the build. What is left to watch: code that defines a table of its own (in
    // the table's namespace or by its qualified name), or names the tests' table.
    static const std::regex ownTable(
        R"(\bnamespace\s+(internal\s*::\s*)?route\s*\{|\broute\s*::\s*Table\b|\bTestRoutes\b)");
    std::ifstream in(file);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
      ++number;
      if (rel != RouteTable && rel != NameGate && std::regex_search(text, ownTable)) {
        report(rel, number,
               "makes names outside the route table; name the screen, dialog or help context in " + RouteTable);
      }
      if (text.find("include") == std::string::npos) continue;
      std::smatch m;
      if (!std::regex_search(text, m, include)) continue;
      const bool quoted = m[1] == "\"";
      const std::string name = m[2];

      // Ours when it names a file under src (or, quoted, beside the including file).
      std::optional<std::string> target;
      if (fs::is_regular_file(src_ / name)) {
        target = Generic(fs::path(name));
      } else if (quoted && fs::is_regular_file(file.parent_path() / name)) {
        target = Generic((file.parent_path() / name).lexically_relative(src_));
      }
      if (!target) {
        if (quoted) {
          report(rel, number, "includes \"" + name + "\", which is no file under src/");
        } else {
          checkLibrary(rel, number, *owner, name);
        }
        continue;
      }

      const std::string theirLayer = LayerOf(*target);
      const auto theirRank = RankOf(theirLayer);
      if (!theirRank || *theirRank > *rank) {
        report(rel, number,
               layer + " includes " + *target + " of the layer " + theirLayer + ", above its own (" + Order + ")");
        continue;
      }
      const Module* theirs = moduleOf(*target);
      if (theirs == nullptr) continue;  // reported with the file itself
      if (!reachOf(owner->name).contains(theirs->name)) {
        report(rel, number,
               owner->name + " includes " + *target + " of the module " + theirs->name +
                   ", which it does not declare in DEPS (neither directly nor through its dependencies)");
      }
    }
  }

  void checkLibrary(const std::string& rel, int line, const Module& owner, const std::string& name) {
    for (const auto& [prefix, targets] : Libraries) {
      if (!name.starts_with(prefix)) continue;
      const auto& reach = reachOf(owner.name);
      if (std::none_of(targets.begin(), targets.end(), [&](const auto& t) { return reach.contains(t); })) {
        report(rel, line,
               owner.name + " includes <" + name + "> of " + targets.front() +
                   ", which it does not declare in DEPS (neither directly nor through its dependencies)");
      }
      return;
    }
  }

  fs::path src_;
  std::map<std::string, Module> modules_;
  std::map<std::string, std::string> dirs_;  // folder -> module
  std::map<std::string, std::set<std::string>> reach_;
  std::vector<std::string> problems_;
  std::size_t files_ = 0;
};

std::optional<std::vector<Module>> ReadModules(const fs::path& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::vector<Module> modules;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    Module m;
    if (!(words >> m.name >> m.dir)) continue;
    if (m.dir == ".") m.dir.clear();
    for (std::string dep; words >> dep;) m.deps.push_back(dep);
    modules.push_back(std::move(m));
  }
  return modules;
}

// The tests and benchmarks beside src (under root) that make names of their own: a name table of theirs in
// the route table's namespace or by its qualified name. Only the tests' table, the route table's member Tests,
// is let in.
std::vector<std::string> OwnTables(const fs::path& root) {
  static const std::regex ownTable(R"(\bnamespace\s+(internal\s*::\s*)?route\s*\{|\broute\s*::\s*Table\b)");
  const std::string testsTable = "tests/support/test_routes.h";
  std::vector<fs::path> files;
  for (const char* dir : {"tests", "bench"}) {
    if (!fs::is_directory(root / dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
      const auto ext = entry.path().extension();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> problems;
  for (const auto& file : files) {
    const std::string rel = Generic(file.lexically_relative(root));
    // The layer check's own fixture holds such tables on purpose.
    if (rel == testsTable || rel.starts_with("tests/layers/fixture/")) continue;
    std::ifstream in(file);
    int number = 0;
    for (std::string text; std::getline(in, text);) {
      ++number;
      if (std::regex_search(text, ownTable)) {
        problems.push_back(rel + ":" + std::to_string(number) + ": makes names outside the route table; name " +
                           "the test's screen, dialog or help context in " + testsTable);
      }
    }
  }
  return problems;
}

std::vector<std::string> ReadLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

int SelfTest(const fs::path& fixture) {
  const auto modules = ReadModules(fixture / "modules.txt");
  if (!modules) {
    std::fprintf(stderr, "self-test: cannot read %s\n", (fixture / "modules.txt").c_str());
    return 2;
  }
  Checker checker(fixture / "src", *modules);
  auto found = checker.Run();
  for (auto& p : OwnTables(fixture)) found.push_back(std::move(p));
  const auto expected = ReadLines(fixture / "expected.txt");
  if (found == expected) {
    std::printf("self-test: the %zu known faults of the fixture are found, nothing else\n", found.size());
    return 0;
  }
  std::printf("self-test: the check found\n");
  for (const auto& p : found) std::printf("  %s\n", p.c_str());
  std::printf("but the fixture expects (%s)\n", (fixture / "expected.txt").c_str());
  for (const auto& p : expected) std::printf("  %s\n", p.c_str());
  return 1;
}

int run(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--self-test") return SelfTest(argv[2]);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SRC_DIR MODULES_FILE | --self-test FIXTURE_DIR\n", argv[0]);
    return 2;
  }
  const auto modules = ReadModules(argv[2]);
  if (!modules) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 2;
  }
  Checker checker(argv[1], *modules);
  auto problems = checker.Run();
  for (auto& p : OwnTables(fs::path(argv[1]).parent_path())) problems.push_back(std::move(p));
  for (const auto& p : problems) std::printf("%s\n", p.c_str());
  if (!problems.empty()) {
    std::printf(
        "layers: %zu problem(s): includes that break the layer order or a module's declared dependencies (%s; "
        "a module includes only what its DEPS in its CMakeLists.txt reach), or names made outside the route "
        "table\n",
        problems.size(), Order);
    return 1;
  }
  std::printf("layers: %zu files in %zu modules, every include points down the layers and is declared\n",
              checker.Files(), checker.Modules());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A file system error (a directory that cannot be read) ends the check with its message, not an abort.
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "layers: %s\n", e.what());
    return 2;
  }
}
