// The start-up update check against the fake server's release manifest.
#include <gtest/gtest.h>

#include <string>

#include "core/request/request.h"
#include "internal/updater/updater.h"
#include "platform/http/http.h"
#include "platform/log/log.h"
#include "support/fakeserver_fixture.h"
#include "support/fakeserver_process.h"

namespace updater = internal::updater;

namespace {

// Routes CheckAt's requests through a real web client and collects every log line into logged.
class UpdaterCheckTest : public testsupport::FakeServerTest {
 protected:
  void SetUp() override {
    FakeServerTest::SetUp();
    if (HasFatalFailure()) return;
    core::request::InitWeb(platform::http::NewWebClient());
    // The sink lambda captures this, so TearDown removes it before the fixture goes away.
    platform::log::SetSink([this](std::string_view line) { logged += std::string(line); });
  }
  void TearDown() override { platform::log::SetSink(nullptr); }

  // Queues a single answer, used for the next request to /clienttui/latest.
  void manifest(int status, const std::string& body) {
    testsupport::NextAnswer a;
    a.path = "/clienttui/latest";
    a.status = status;
    a.body = body;
    ASSERT_TRUE(Server().SetNext(a));
  }

  std::string logged;
};

TEST_F(UpdaterCheckTest, DecidesTheModeFromTheManifestAndTheServersVersion) {
  // Each manifest names a file for this platform, so HasFile holds in every case.
  const std::string file =
      R"("files":{")" + updater::PlatformKey() + R"(":{"url":"d/k","sha256":"ab","size_bytes":3}})";
  struct Case {
    std::string running, server, latest;
    updater::Mode mode;
  };
  // Running, server and latest versions, paired with the expected mode. For example, 1.2.3 running
  // against a server needing 1.3.0 gives Required. A latest equal to the running version gives
  // None. An empty server version gives Required.
  for (const Case& c :
       {Case{"1.2.3", "1.2.0", "1.2.5", updater::ModeOptional}, Case{"1.2.3", "1.2.0", "1.3.0", updater::ModeNone},
        Case{"1.2.3", "1.2.0", "1.2.3", updater::ModeNone}, Case{"1.2.3", "1.3.0", "1.3.0", updater::ModeRequired},
        Case{"1.3.0", "1.2.0", "1.2.4", updater::ModeRequired}, Case{"1.2.3", "", "1.2.9", updater::ModeRequired}}) {
    SCOPED_TRACE(c.running + " " + c.server + " " + c.latest);
    manifest(200, R"({"version":")" + c.latest + R"(",)" + file + "}");
    // The base URL has a trailing slash here and none in the later tests; both reach the manifest.
    const auto r = updater::detail::CheckAt(Server().BaseUrl() + "/", c.running, c.server, "de");
    EXPECT_EQ(r.Mode_, c.mode);
    EXPECT_EQ(r.Latest, c.latest);
    EXPECT_EQ(r.Current, c.running);
    EXPECT_EQ(r.ServerCompat, c.server);
    EXPECT_TRUE(r.HasFile());
    EXPECT_TRUE(r.Err.empty()) << r.Err;
  }
  // The language passed to CheckAt is sent as "lang" in the request body.
  EXPECT_NE(Server().Requests().find(R"("lang":"de")"), std::string::npos);
}

TEST_F(UpdaterCheckTest, AFailedManifestIsLoggedAndDecidesByCompatibilityAlone) {
  manifest(404, "");
  // Running 1.2.3 meets the server's 1.2.0, so a 404 leaves the mode None, with an error that is
  // also logged.
  auto r = updater::detail::CheckAt(Server().BaseUrl(), "1.2.3", "1.2.0", "en");
  EXPECT_EQ(r.Mode_, updater::ModeNone);
  EXPECT_EQ(r.Err, "manifest request failed with status 404");
  EXPECT_NE(logged.find("update check failed: manifest request failed with status 404"), std::string::npos) << logged;
  EXPECT_FALSE(r.HasFile());

  manifest(200, "not json");
  // An unreadable body with a server needing 1.3.0 still gives Required, from compatibility alone.
  r = updater::detail::CheckAt(Server().BaseUrl(), "1.2.3", "1.3.0", "en");
  EXPECT_EQ(r.Mode_, updater::ModeRequired);
  EXPECT_FALSE(r.Err.empty());

  // The URL is refused before any request because it is not HTTPS.
  r = updater::detail::CheckAt("http://www.kestrune.example", "1.2.3", "1.2.3", "en");
  EXPECT_EQ(r.Err, "refusing non-HTTPS URL \"http://www.kestrune.example\"");
}

TEST_F(UpdaterCheckTest, TheManifestIsReadUpToOneMebibyte) {
  const std::string head = R"({"version":"1.2.9","pad":")";
  const std::string tail = "\"}";
  for (std::size_t size : {std::size_t{1048576}, std::size_t{1048577}}) {
    SCOPED_TRACE(size);
    // Padding makes the body exactly size bytes: head, then the 'a' padding, then tail.
    manifest(200, head + std::string(size - head.size() - tail.size(), 'a') + tail);
    const auto r = updater::detail::CheckAt(Server().BaseUrl(), "1.2.3", "1.2.0", "en");
    if (size == 1048576) {
      EXPECT_TRUE(r.Err.empty()) << r.Err;
      EXPECT_EQ(r.Latest, "1.2.9");
    } else {
      EXPECT_FALSE(r.Err.empty());
      EXPECT_EQ(r.Latest, "");
    }
  }
}

}  // namespace
