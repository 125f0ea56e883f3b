// Download and installation against a loopback web site, into a temporary directory holding a stand-in
// executable.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/request/request.h"
#include "internal/updater/updater.h"
#include "platform/http/http.h"

namespace updater = internal::updater;
namespace fs = std::filesystem;

namespace {

// Returns the digest as lowercase hexadecimal, high nibble first, two characters per byte, so a
// byte 0xAB gives "ab" and SHA-256 gives 64 characters, the form the manifest carries.
std::string sha256Hex(const std::string& data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(data.data(), data.size(), md, &n, EVP_sha256(), nullptr);
  std::string out;
  static const char* digits = "0123456789abcdef";
  for (unsigned i = 0; i < n; ++i) {
    out += digits[md[i] >> 4];
    out += digits[md[i] & 15];
  }
  return out;
}

std::string fileContents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A web site on 127.0.0.1: each path answers with a handler the test sets; every path asked for is noted.
class WebSite {
 public:
  WebSite() {
    // Notes the path and copies its handler under the lock, then runs the handler after the lock
    // is released, so a handler that blocks (as /slow does) never holds up On or Paths.
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::function<void(httplib::Response&)> h;
      {
        std::lock_guard lock(mu_);
        paths_.push_back(req.path);
        if (auto it = handlers_.find(req.path); it != handlers_.end()) h = it->second;
      }
      if (h) {
        h(res);
      } else {
        res.status = 404;
      }
    });
    // One request per connection: an idle kept-alive connection would hold stop() for seconds.
    server_.set_keep_alive_max_count(1);
    // Port 0 semantics: the server picks a free port on loopback, so the URL is only known after
    // binding.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // stop must come before join, or the listening thread never returns.
  ~WebSite() {
    server_.stop();
    thread_.join();
  }
  std::string URL() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int Port() const { return port_; }
  void On(const std::string& path, std::function<void(httplib::Response&)> h) {
    std::lock_guard lock(mu_);
    handlers_[path] = std::move(h);
  }
  // Answers the exact path with a fixed body; a later call for the same path replaces it.
  void Serve(const std::string& path, const std::string& body) {
    On(path, [body](httplib::Response& res) { res.set_content(body, "application/octet-stream"); });
  }
  // Returns a copy, so a caller can compare its size before and after a request.
  std::vector<std::string> Paths() {
    std::lock_guard lock(mu_);
    return paths_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mu_;
  std::map<std::string, std::function<void(httplib::Response&)>> handlers_;
  std::vector<std::string> paths_;
};

// A shell script, so that a test can start the installed file and tell the builds apart by what it
// prints.
const std::string NewBuild = "#!/bin/sh\necho new build\n";

class InstallTest : public ::testing::Test {
 protected:
  // Each test gets the web client for requests, a fresh directory from mkdtemp, an executable
  // holding "old build" with mode 0755, and the new build served at /downloads/kestrune.
  void SetUp() override {
    core::request::InitWeb(platform::http::NewWebClient());
    char tmpl[] = "/tmp/kestrune-install-XXXXXX";
    tmpDir = ::mkdtemp(tmpl);
    exePath = tmpDir / "kestrune";
    std::ofstream(exePath) << "old build\n";
    fs::permissions(exePath, fs::perms(0755));
    webSite.Serve("/downloads/kestrune", NewBuild);
  }
  void TearDown() override { fs::remove_all(tmpDir); }

  // The size and digest always match NewBuild, so by default only the address decides whether a
  // download succeeds.
  updater::FileInfo file(std::string url = "downloads/kestrune") const {
    return {"kestrune-linux-amd64", static_cast<std::int64_t>(NewBuild.size()), sha256Hex(NewBuild), std::move(url)};
  }
  // The counter is reset so that each call reports only its own downloaded bytes; an empty web
  // address means the loopback site.
  std::optional<updater::ApplyError> apply(const updater::FileInfo& f, const std::string& web = "") {
    counter->store(0);
    return updater::detail::ApplyTo(exePath.string(), web.empty() ? webSite.URL() : web, f, counter);
  }
  // The stand-in is untouched and nothing is left beside it.
  void expectUntouched() {
    EXPECT_EQ(fileContents(exePath), "old build\n");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(tmpDir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"kestrune"});
  }

  WebSite webSite;
  fs::path tmpDir;
  fs::path exePath;
  std::shared_ptr<std::atomic<std::int64_t>> counter = std::make_shared<std::atomic<std::int64_t>>(0);
};

TEST_F(InstallTest, ReplacesTheExecutableKeepingThePreviousOneAsTheBackup) {
  // This succeeds only if the request reaches the handler at /downloads/kestrune, so the doubled
  // slash, "." and "x/.." are resolved before the lookup.
  ASSERT_FALSE(apply(file("/downloads//./x/../kestrune")).has_value());
  EXPECT_EQ(fileContents(exePath), NewBuild);
  struct stat st {};
  ASSERT_EQ(::stat(exePath.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  EXPECT_EQ(fileContents(tmpDir / ".kestrune.old"), "old build\n");
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(tmpDir)) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"kestrune", ".kestrune.old"})) << "no staging copy is left";
  // Every byte of the body is counted, and no more.
  EXPECT_EQ(counter->load(), static_cast<std::int64_t>(NewBuild.size()));
  EXPECT_EQ(updater::SwappedExecutablePath().value_or(""), exePath.string());

  // A second update replaces the backup too; a web address with a path of its own keeps it.
  webSite.Serve("/site/downloads/kestrune", NewBuild);
  // The executable is rewritten so that the second update again has "old build" to move into the
  // backup.
  std::ofstream(exePath) << "old build\n";
  // The relative file address is taken under the site's own path, as the check of the last
  // requested path confirms.
  ASSERT_FALSE(apply(file(), webSite.URL() + "/site/").has_value());
  EXPECT_EQ(fileContents(tmpDir / ".kestrune.old"), "old build\n");
  EXPECT_EQ(webSite.Paths().back(), "/site/downloads/kestrune");
}

TEST_F(InstallTest, EveryRefusalLeavesTheExecutableUntouched) {
  webSite.Serve("/short", NewBuild.substr(0, 10));
  webSite.On("/to-http",
             [](httplib::Response& res) { res.set_redirect("http://www.kestrune.example/downloads/kestrune"); });
  const std::string otherHost = "http://localhost:" + std::to_string(webSite.Port()) + "/downloads/kestrune";
  webSite.On("/to-other-host", [otherHost](httplib::Response& res) { res.set_redirect(otherHost); });
  webSite.On("/loop", [](httplib::Response& res) { res.set_redirect("/loop"); });
  webSite.On("/gone", [](httplib::Response& res) { res.status = 410; });

  // Copies the default FileInfo and applies one change to it, so each case differs in a single
  // field.
  auto with = [this](auto change) {
    updater::FileInfo f = file();
    change(f);
    return f;
  };
  struct Case {
    const char* name;
    updater::FileInfo file;
    std::string web;
    std::string error;  // the start of the error text
    bool requested;     // whether anything was asked of the web site
  };
  const Case cases[] = {
      {"size 0, before the address and the digest", with([](auto& f) {
         f.SizeBytes = 0;
         f.SHA256 = "x";
       }),
       "http://www.kestrune.example", "manifest advertises a non-positive size: 0", false},
      {"size -1", with([](auto& f) { f.SizeBytes = -1; }), "", "manifest advertises a non-positive size: -1", false},
      {"size over the limit", with([](auto& f) { f.SizeBytes = 268435457; }), "",
       "manifest advertises 268435457 bytes, over the 268435456 byte limit", false},
      {"insecure address", file(), "http://www.kestrune.example",
       "refusing non-HTTPS URL \"http://www.kestrune.example\"", false},
      {"odd digest", with([](auto& f) { f.SHA256.pop_back(); }), "", "invalid checksum in manifest: ", false},
      {"short digest", with([](auto& f) { f.SHA256.resize(62); }), "", "invalid checksum in manifest: ", false},
      {"long digest", with([](auto& f) { f.SHA256 += "00"; }), "", "invalid checksum in manifest: ", false},
      {"digest that is not hexadecimal", with([](auto& f) { f.SHA256[5] = 'g'; }), "",
       "invalid checksum in manifest: ", false},
      {"wrong digest", with([](auto& f) { f.SHA256 = std::string(64, 'A'); }), "",
       "Updated file has wrong checksum. Expected: " + std::string(64, 'a') + ", got: " + sha256Hex(NewBuild), true},
      {"truncated body", with([](auto& f) { f.URL = "short"; }), "", "Updated file has wrong checksum.", true},
      {"status", with([](auto& f) { f.URL = "gone"; }), "", "download failed with status 410", true},
      {"foreign host in the URL", with([](auto& f) { f.URL = "https://evil.example/downloads/kestrune"; }), "",
       "download failed with status 404", true},
      {"redirect to http", with([](auto& f) { f.URL = "to-http"; }), "", "refusing redirect: refusing non-HTTPS URL",
       true},
      {"redirect to another host", with([](auto& f) { f.URL = "to-other-host"; }), "",
       "refusing redirect from \"" + webSite.URL() + "/to-other-host\" to another host", true},
      {"endless redirects", with([](auto& f) { f.URL = "loop"; }), "", "stopped after 5 redirects", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = webSite.Paths().size();
    const auto err = apply(c.file, c.web);
    ASSERT_TRUE(err.has_value());
    // rfind at position 0 tests whether the text starts with the expected part.
    EXPECT_EQ(err->Text.rfind(c.error, 0), 0u) << err->Text;
    // No refusal ever reaches the swap, so there is nothing to roll back.
    EXPECT_FALSE(err->Rollback.has_value());
    EXPECT_EQ(webSite.Paths().size() > before, c.requested);
    expectUntouched();
  }
  // The whole address from the manifest stayed a path on this site.
  const auto paths = webSite.Paths();
  // The manifest's absolute address was resolved against the site rather than followed to its own
  // host, with its doubled slash collapsed.
  EXPECT_NE(std::find(paths.begin(), paths.end(), "/https:/evil.example/downloads/kestrune"), paths.end());
  EXPECT_LT(counter->load(), static_cast<std::int64_t>(NewBuild.size())) << "a short body never completes";
}

TEST_F(InstallTest, ReadsNoMoreThanTheAnnouncedSizeAndFollowsRedirectsOnTheSameSite) {
  // The body runs a megabyte past the announced size, and the redirect is a 302 to another path on
  // the same site.
  webSite.Serve("/long", NewBuild + std::string(1 << 20, 'x'));
  webSite.On("/moved", [](httplib::Response& res) { res.set_redirect("/long", 302); });
  updater::FileInfo f = file("moved");
  ASSERT_FALSE(apply(f).has_value());
  EXPECT_EQ(fileContents(exePath), NewBuild);
  // The exact file and count show that reading stops at the announced size, and that the redirect
  // was followed.
  EXPECT_EQ(counter->load(), static_cast<std::int64_t>(NewBuild.size()));
}

TEST_F(InstallTest, NeverWritesThroughWhatLiesBesideTheExecutable) {
  const fs::path victim = tmpDir / "victim";
  std::ofstream(victim) << "keep me";
  // A symbolic link at ".kestrune.new" and a file with a staging-like name must both survive, so
  // the installation writes to a name of its own and never opens through a link.
  fs::create_symlink(victim, tmpDir / ".kestrune.new");
  std::ofstream(tmpDir / ".kestrune.new-abcdef") << "another update's copy";
  ASSERT_FALSE(apply(file()).has_value());
  EXPECT_EQ(fileContents(exePath), NewBuild);
  EXPECT_EQ(fileContents(victim), "keep me");
  EXPECT_EQ(fileContents(tmpDir / ".kestrune.new-abcdef"), "another update's copy");
  EXPECT_TRUE(fs::is_symlink(tmpDir / ".kestrune.new"));
}

TEST_F(InstallTest, OneInstallationAtATime) {
  // The first download is held until the second installation has been turned away.
  std::promise<void> secondDone;
  std::shared_future<void> release = secondDone.get_future().share();
  // The wait is bounded at ten seconds, so that a test that never releases it cannot hang the
  // server.
  webSite.On("/slow", [release](httplib::Response& res) {
    (void)release.wait_for(std::chrono::seconds(10));
    res.set_content(NewBuild, "application/octet-stream");
  });
  std::optional<updater::ApplyError> first;
  // A null counter is accepted.
  std::thread running(
      [&] { first = updater::detail::ApplyTo(exePath.string(), webSite.URL(), file("slow"), nullptr); });
  // The first holds the installation from before its request reaches the site.
  auto asked = [this] {
    const auto paths = webSite.Paths();
    return std::find(paths.begin(), paths.end(), "/slow") != paths.end();
  };
  while (!asked()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto second = updater::detail::ApplyTo(exePath.string(), webSite.URL(), file(), nullptr);
  // Released only after the second call has returned, so the two never overlap by chance.
  secondDone.set_value();
  running.join();
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->Text, "an update is already being installed");
  EXPECT_FALSE(first.has_value()) << first->Text;
  EXPECT_EQ(fileContents(exePath), NewBuild);
}

TEST_F(InstallTest, AFailedSwapIsUndoneOrNamesWhereThePreviousVersionLies) {
  const std::string exe = exePath.string(), backup = (tmpDir / ".kestrune.old").string();
  using updater::SwapOp;
  struct Case {
    const char* name;
    std::set<SwapOp> failing;  // the steps of the swap that fail (the link, the copy, the new build's rename)
    bool moved;                // the failing rename of the new build did move it before it failed
    bool backFails;            // putting the old build back fails too
    std::string text;          // the error
    std::string exeHolds;      // what the executable's name holds afterwards
  };
  const Case cases[] = {
      {"the link and the copy to the backup name",
       {SwapOp::Link, SwapOp::Copy},
       false,
       false,
       "link: disk on fire; copy: disk on fire",
       "old build\n"},
      {"the rename of the new build", {SwapOp::Rename}, false, false, "rename: disk on fire", "old build\n"},
      {"the rename of the new build, the backup a copy",
       {SwapOp::Link, SwapOp::Rename},
       false,
       false,
       "rename: disk on fire",
       "old build\n"},
      {"a rename that moved the new build and failed",
       {SwapOp::Rename},
       true,
       false,
       "rename: disk on fire",
       "old build\n"},
      {"a rename that moved the new build and failed, the backup a copy",
       {SwapOp::Link, SwapOp::Rename},
       true,
       false,
       "rename: disk on fire",
       "old build\n"},
      {"a rename that moved and failed, and the way back",
       {SwapOp::Rename},
       true,
       true,
       "update failed and the previous binary could not be restored automatically: rename: disk on fire",
       NewBuild},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(exePath) << "old build\n";
    auto step = [&](const updater::SwapStep& s) -> std::optional<std::string> {
      // A rename from the staging copy, or any step that is not a rename, counts as the swap's own
      // step. A rename from the backup is the way back.
      const bool first = s.From.find("/.kestrune.new-") != std::string::npos || s.Op != SwapOp::Rename;
      if (first && c.failing.contains(s.Op)) {
        // With moved set, the rename really happens before it is reported as failed, so the
        // install must undo a swap that did take place.
        if (c.moved && s.Op == SwapOp::Rename) (void)updater::detail::DoSwapStep(s);
        return s.Op == SwapOp::Link   ? "link: disk on fire"
               : s.Op == SwapOp::Copy ? "copy: disk on fire"
                                      : "rename: disk on fire";
      }
      if (s.From == backup && s.Op == SwapOp::Rename && c.backFails) return "rename back: disk still on fire";
      return updater::detail::DoSwapStep(s);
    };
    // In every case with no failing way back, the failure is undone and only the old executable
    // remains. When the way back fails, the new build stays at the executable's name, and Rollback
    // names the backup that holds the old one.
    const auto err = updater::detail::Install(NewBuild, exe, backup, step);
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->Text, c.text);
    EXPECT_EQ(fileContents(exePath), c.exeHolds);
    if (c.backFails) {
      ASSERT_TRUE(err->Rollback.has_value());
      EXPECT_EQ(err->Rollback->OldPath, backup);
      EXPECT_EQ(fileContents(backup), "old build\n");
      // Resets the directory by hand for the next case, since the undo could not.
      fs::remove(backup);
      std::ofstream(exePath) << "old build\n";
    } else {
      EXPECT_FALSE(err->Rollback.has_value());
    }
    expectUntouched();
  }
}

// The install is cut short before each file operation of the swap, on the road that succeeds and on the
// one whose last rename fails and is undone, with the backup linked or copied: each time the executable's name starts a
// build, and the clean-up of the next start leaves that build alone.
TEST(UpdaterSwap, AKillAtAnyStepLeavesABuildThatStarts) {
  const std::string oldScript = "#!/bin/sh\necho old build\n", newScript = "#!/bin/sh\necho new build\n";
  char tmpl[] = "/tmp/kestrune-swap-XXXXXX";
  const fs::path dir = ::mkdtemp(tmpl);
  const fs::path exe = dir / "kestrune";
  const std::string backup = updater::detail::OldBinaryPath(exe.string());
  auto run = [&] {
    std::string out;
    if (FILE* p = ::popen((exe.string() + " 2>&1").c_str(), "r")) {
      char buf[256];
      while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
      if (::pclose(p) != 0) out += "(failed)";
    }
    return out;
  };
  auto names = [&] {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
  };
  for (const auto& [lastRenameFails, linkFails] :
       {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
    // stopAt counts up from 0 until a run finishes without being stopped, so every step of every
    // path is cut once.
    for (int stopAt = 0;; ++stopAt) {
      SCOPED_TRACE(testing::Message() << "last rename fails " << lastRenameFails << ", link fails " << linkFails
                                      << ", stopped before step " << stopAt);
      std::ofstream(exe, std::ios::trunc) << oldScript;
      fs::permissions(exe, fs::perms(0755));
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        int done = 0;
        auto step = [&](const updater::SwapStep& s) -> std::optional<std::string> {
          // _exit ends the child at once, without running its test framework's clean-up. Code 0
          // marks a stop and code 1 a full run.
          if (done++ == stopAt) ::_exit(0);
          if (linkFails && s.Op == updater::SwapOp::Link) return "link: no hard links here";
          auto err = updater::detail::DoSwapStep(s);
          // The new build moved into place, and the rename still says it failed.
          if (!err && lastRenameFails && s.Op == updater::SwapOp::Rename && s.To == exe.string() && s.From != backup)
            return "rename: disk on fire";
          return err;
        };
        (void)updater::detail::Install(newScript, exe.string(), backup, step);
        ::_exit(1);  // ran to the end without being stopped
      }
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      ASSERT_TRUE(WIFEXITED(status));
      // A finished run ends at the end of Install, so its outcome is known: the old build if the
      // last rename failed and was undone, or the new build otherwise.
      const bool finished = WEXITSTATUS(status) == 1;

      const std::string first = run();
      EXPECT_TRUE(first == "old build\n" || first == "new build\n")
          << first << " in " << testing::PrintToString(names());
      if (finished) {
        EXPECT_EQ(first, lastRenameFails ? "old build\n" : "new build\n");
      }
      // The next start: the copies left behind and the backup go, the build stays.
      (void)updater::detail::CleanupStagingBeside(exe.string());
      (void)::unlink(backup.c_str());
      EXPECT_EQ(names(), std::set<std::string>{"kestrune"});
      EXPECT_EQ(run(), first);
      if (finished) break;
    }
  }
  fs::remove_all(dir);
}

// A client started before and after each file operation of the swap, the directory's sync included,
// starts a whole build: the new one is closed before it takes the executable's name (a file still open
// for writing cannot be started). Where the file system cannot link, the backup is a copy that starts too.
TEST(UpdaterSwap, AClientStartedDuringAnyStepRuns) {
  const std::string oldScript = "#!/bin/sh\necho old build\n", newScript = "#!/bin/sh\necho new build\n";
  const std::string oldOut = "old build\n", newOut = "new build\n";
  using updater::SwapOp;
  char tmpl[] = "/tmp/kestrune-swap-XXXXXX";
  const fs::path dir = ::mkdtemp(tmpl);
  const fs::path exe = dir / "kestrune";
  const std::string backup = updater::detail::OldBinaryPath(exe.string());
  // A nonzero exit appends "(failed)", so a build that cannot start never matches either expected
  // output.
  auto run = [](const std::string& path) {
    std::string out;
    if (FILE* p = ::popen((path + " 2>&1").c_str(), "r")) {
      char buf[256];
      while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
      if (::pclose(p) != 0) out += "(failed)";
    }
    return out;
  };
  struct Seen {
    SwapOp op;
    std::string before, after;  // what a client started right before and right after the step said
    bool operator==(const Seen&) const = default;
  };
  struct Case {
    const char* name;
    bool linkFails;
    std::vector<Seen> steps;
  };
  // The swap first unlinks any old backup, then links (or, failing that, copies) the current build
  // to the backup name, renames the new build over the executable and syncs the directory. A
  // client only sees the new build from the rename onwards.
  const Case cases[] = {
      {"backup linked",
       false,
       {{SwapOp::Unlink, oldOut, oldOut},
        {SwapOp::Link, oldOut, oldOut},
        {SwapOp::Rename, oldOut, newOut},
        {SwapOp::SyncDir, newOut, newOut}}},
      {"link fails, backup copied",
       true,
       {{SwapOp::Unlink, oldOut, oldOut},
        {SwapOp::Link, oldOut, oldOut},
        {SwapOp::Copy, oldOut, oldOut},
        {SwapOp::Rename, oldOut, newOut},
        {SwapOp::SyncDir, newOut, newOut}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(exe, std::ios::trunc) << oldScript;
    fs::permissions(exe, fs::perms(0755));
    std::vector<Seen> seen;
    auto step = [&](const updater::SwapStep& s) -> std::optional<std::string> {
      Seen now{s.Op, run(exe.string()), {}};
      std::optional<std::string> err = c.linkFails && s.Op == SwapOp::Link
                                           ? std::optional<std::string>(s.Text() + ": " + std::strerror(EXDEV))
                                           : updater::detail::DoSwapStep(s);
      now.after = run(exe.string());
      seen.push_back(std::move(now));
      return err;
    };
    const auto err = updater::detail::Install(newScript, exe.string(), backup, step);
    ASSERT_FALSE(err.has_value()) << err->Text;
    EXPECT_EQ(seen.size(), c.steps.size());
    for (std::size_t i = 0; i < std::min(seen.size(), c.steps.size()); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(seen[i].op, c.steps[i].op);
      EXPECT_EQ(seen[i].before, c.steps[i].before);
      EXPECT_EQ(seen[i].after, c.steps[i].after);
    }
    EXPECT_EQ(run(exe.string()), newOut);
    EXPECT_EQ(run(backup), oldOut) << "the backup starts the previous build";
    struct stat st {};
    ASSERT_EQ(::stat(backup.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    // Once the executable's name points at the new build, the backup is the old build's only name,
    // whether it was linked or copied.
    EXPECT_EQ(st.st_nlink, 1u);
    (void)::unlink(backup.c_str());
  }
  fs::remove_all(dir);
}

// What a killed client left beside the executable goes at the next start: only regular files of ours,
// named exactly as a staging copy, that no installation holds; never through a link.
TEST_F(InstallTest, StagingCopiesLeftBehindAreRemovedAndNothingElse) {
  const fs::path victim = tmpDir / "victim";
  std::ofstream(victim) << "keep me";
  std::ofstream(tmpDir / ".kestrune.old") << "old build\n";
  // Only a name of ".kestrune.new-" followed by exactly six letters or digits counts as a staging
  // copy. The kept names miss by length, by a dot or newline, by a missing or different prefix, or
  // by having no suffix.
  std::ofstream(tmpDir / ".kestrune.new-a1B2c3") << "half a build";
  const std::vector<std::string> kept = {".kestrune.new-abc12",  ".kestrune.new-abc1234", ".kestrune.new-ab.123",
                                         ".kestrune.new",        "kestrune.new-abc123",   ".other.new-abc123",
                                         ".kestrune.new-abc12\n"};
  for (const auto& name : kept) std::ofstream(tmpDir / name) << "not ours";
  fs::create_symlink(victim, tmpDir / ".kestrune.new-link01");
  fs::create_directory(tmpDir / ".kestrune.new-dir001");
  // A copy an installation under way holds.
  std::ofstream(tmpDir / ".kestrune.new-held01") << "being written";
  // An exclusive flock held on another descriptor marks a copy an installation is still using, and
  // the clean-up must pass it by.
  const int held = ::open((tmpDir / ".kestrune.new-held01").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  // Returns only the paths it removed. The backup, the link, the directory and the held copy all
  // stay, even though the last three have names of the right shape.
  EXPECT_EQ(updater::detail::CleanupStagingBeside(exePath.string()),
            std::vector<std::string>{(tmpDir / ".kestrune.new-a1B2c3").string()});
  ::close(held);
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(tmpDir)) names.insert(e.path().filename().string());
  std::set<std::string> expected(kept.begin(), kept.end());
  expected.insert(
      {"kestrune", ".kestrune.old", "victim", ".kestrune.new-link01", ".kestrune.new-dir001", ".kestrune.new-held01"});
  EXPECT_EQ(names, expected);
  EXPECT_EQ(fileContents(victim), "keep me");
  EXPECT_EQ(fileContents(exePath), "old build\n");
}

// A client starting while another installs leaves that installation's staging copy alone.
TEST_F(InstallTest, AnInstallationHoldsItsStagingCopyUntilTheSwapIsOver) {
  // Starts with a sentinel so that a step that never ran the clean-up fails the comparison.
  std::vector<std::string> removedMeanwhile = {"not looked"};
  auto step = [&](const updater::SwapStep& s) -> std::optional<std::string> {
    // By the Link step the staging copy already exists; the clean-up finding nothing to remove
    // shows that the installation still holds it.
    if (s.Op == updater::SwapOp::Link) removedMeanwhile = updater::detail::CleanupStagingBeside(exePath.string());
    return updater::detail::DoSwapStep(s);
  };
  ASSERT_FALSE(
      updater::detail::Install(NewBuild, exePath.string(), (tmpDir / ".kestrune.old").string(), step).has_value());
  EXPECT_EQ(removedMeanwhile, std::vector<std::string>{});
  EXPECT_EQ(fileContents(exePath), NewBuild);
}

TEST(UpdaterFiles, BackupNamesAndTheWriteTest) {
  // The backup is the executable's name with a leading dot and ".old", in the same directory. A
  // name only passes the check with the dot, the ending and at least one character between them.
  EXPECT_EQ(updater::detail::OldBinaryPath("/opt/k/kestrune"), "/opt/k/.kestrune.old");
  for (const char* name : {".kestrune.old", ".x.old"}) EXPECT_TRUE(updater::detail::IsOldBackupName(name)) << name;
  for (const char* name : {"kestrune.old", ".kestrune", "kestrune", ".old"})
    EXPECT_FALSE(updater::detail::IsOldBackupName(name)) << name;
  EXPECT_FALSE(updater::PreflightWritable().has_value()) << "the test program's own directory is writable";
}

TEST(UpdaterRestart, ReplacesTheProcessWithTheInstalledPathAndTheSameArguments) {
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Restart only returns if replacing the process fails. Otherwise it runs the remembered path
    // with the same arguments, here making /bin/sh run "exit 7", so code 99 would mean it came
    // back.
    updater::detail::RememberSwappedPath("/bin/sh");
    char arg0[] = "kestrune", arg1[] = "-c", arg2[] = "exit 7";
    char* argv[] = {arg0, arg1, arg2, nullptr};
    (void)updater::Restart(3, argv);
    ::_exit(99);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

}  // namespace
