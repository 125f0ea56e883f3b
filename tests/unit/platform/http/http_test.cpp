#include "platform/http/http.h"

#include <gtest/gtest.h>

using namespace platform::http;

TEST(HttpTest, EncodeQueryEscapesKeysAndValues) {
  EXPECT_EQ(EncodeQuery({}), "");
  EXPECT_EQ(EncodeQuery({{"page", "2"}, {"lastTimestamp", ""}}), "page=2&lastTimestamp=");
  EXPECT_EQ(EncodeQuery({{"lastTimestamp", "2026-12-14 14:05:00"}}), "lastTimestamp=2026-12-14%2014%3A05%3A00");
  EXPECT_EQ(EncodeQuery({{"a&b=c", "x&y=z?#/%+"}}), "a%26b%3Dc=x%26y%3Dz%3F%23%2F%25%2B");
  EXPECT_EQ(EncodeQuery({{"name", "Zoë"}}), "name=Zo%C3%AB");
}

TEST(HttpTest, SetQuerySendsAKeyOnce) {
  Request r;
  r.SetQuery("page", "1");
  r.SetQuery("kind", "material");
  r.SetQuery("page", "2");
  ASSERT_EQ(r.Query.size(), 2u);
  EXPECT_EQ(EncodeQuery(r.Query), "page=2&kind=material");
}

TEST(HttpTest, ResolveJoinsBaseURLPathAndQuery) {
  auto api = NewAPIClient("http://example.test:8080//");
  EXPECT_EQ(api->BaseURL(), "http://example.test:8080");
  auto req = api->NewRequest("GET", "/version");
  EXPECT_EQ(api->Resolve(req), "http://example.test:8080/version");
  req.SetQuery("a b", "c");
  EXPECT_EQ(api->Resolve(req), "http://example.test:8080/version?a%20b=c");

  auto web = NewWebClient();
  auto w = web->NewRequest("GET", "https://web.test/clienttui/latest?x=1");
  w.SetQuery("lang", "de");
  EXPECT_EQ(web->Resolve(w), "https://web.test/clienttui/latest?x=1&lang=de");
}

TEST(HttpTest, JSONContentTypeDetection) {
  struct Case {
    const char* contentType;
    bool json;
  };
  const Case cases[] = {
      {"application/json", true},
      {"application/json; charset=utf-8", true},
      {"APPLICATION/JSON", true},
      {"Text/JSON;charset=UTF-8", true},
      {"application/problem+json", true},
      {"application/vnd.api+Json", true},
      {" application / json ", true},
      {"text/html", false},
      {"text/html; note=json", false},
      {"image/json", false},
      {"json", false},
      {"application/", false},
      {"", false},
      {"multipart/json", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contentType);
    EXPECT_EQ(IsJSONContentType(c.contentType), c.json);
  }
}

TEST(HttpTest, RedactURLDropsUserInformation) {
  EXPECT_EQ(RedactURL("https://user:secret@api.test/x?y=1"), "https://api.test/x?y=1");
  EXPECT_EQ(RedactURL("http://a@b@host:1"), "http://host:1");
  EXPECT_EQ(RedactURL("https://api.test/a@b"), "https://api.test/a@b");
  EXPECT_EQ(RedactURL("https://api.test?q=a@b"), "https://api.test?q=a@b");
}

TEST(CookieJarTest, CookiesStayWithTheHostThatSetThem) {
  CookieJar jar;
  const std::time_t now = 1'800'000'000;
  jar.SetFromHeader("api.test", "/auth/login", "jwt=abc; Path=/; HttpOnly", now);
  // A Domain attribute never widens a cookie to other hosts.
  jar.SetFromHeader("api.test", "/", "wide=1; Domain=test; Path=/", now);
  EXPECT_EQ(jar.HeaderFor("api.test", "/character/info", false, now), "jwt=abc; wide=1");
  EXPECT_EQ(jar.HeaderFor("API.TEST", "/", false, now), "jwt=abc; wide=1");
  EXPECT_EQ(jar.HeaderFor("evil.test", "/", false, now), "");
  EXPECT_EQ(jar.HeaderFor("web.api.test", "/", false, now), "");
  EXPECT_EQ(jar.HeaderFor("test", "/", false, now), "");
  jar.Clear();
  EXPECT_EQ(jar.HeaderFor("api.test", "/", false, now), "");
}

TEST(CookieJarTest, PathSecureAndExpiry) {
  CookieJar jar;
  const std::time_t now = 1'800'000'000;
  jar.SetFromHeader("h", "/auth/login", "dflt=1", now);  // default path: /auth
  jar.SetFromHeader("h", "/", "sec=2; Secure; Path=/", now);
  jar.SetFromHeader("h", "/", "short=3; Max-Age=10; Path=/", now);
  jar.SetFromHeader("h", "/", "old=4; Expires=Thu, 01 Jan 1970 00:00:00 GMT; Path=/", now);
  jar.SetFromHeader("h", "/", "bad\x1b=5; Path=/", now);
  jar.SetFromHeader("h", "/", "inj=a\r\nX: y; Path=/", now);
  EXPECT_EQ(jar.HeaderFor("h", "/auth/info", false, now), "dflt=1; short=3");
  EXPECT_EQ(jar.HeaderFor("h", "/authx", false, now), "short=3");
  EXPECT_EQ(jar.HeaderFor("h", "/", true, now), "sec=2; short=3");
  EXPECT_EQ(jar.HeaderFor("h", "/", true, now + 11), "sec=2");
  // Max-Age 0 deletes; a later value replaces the earlier one.
  jar.SetFromHeader("h", "/", "sec=9; Secure; Path=/", now);
  jar.SetFromHeader("h", "/", "short=; Max-Age=0; Path=/", now);
  EXPECT_EQ(jar.HeaderFor("h", "/", true, now), "sec=9");
}

TEST(HttpTest, ExplicitCookieListDropsUnsafeCookies) {
  auto api = NewAPIClient("https://api.test");
  api->SetCookies({{"jwt", "tok.en-1_2"}, {"x", "a;b"}, {"", "v"}, {"y", "line\r\nbreak"}});
  auto c = api->Cookies();
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].Name, "jwt");
  api->ClearCookies();
  EXPECT_TRUE(api->Cookies().empty());
}
