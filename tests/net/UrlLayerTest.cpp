// The HTTP calls on libcurl, against servers of every kind and mood.
#include <dirent.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <tuple>

#include "net/Network.h"
#include "net/Network_linux.h"
#include "net/Transfer.h"
#include "tests/support/LoopbackServer.h"

using namespace std::chrono_literals;
using Connection = LoopbackServer::Connection;

namespace {

// What a test with a silent server waits. Read by the transfer thread too.
std::atomic<std::chrono::milliseconds> g_transferLimit{60s};
std::atomic<std::chrono::milliseconds> g_waitLimit{60s};

}  // namespace

std::chrono::milliseconds Network::TransferTimeLimit() { return g_transferLimit; }
std::chrono::milliseconds Network::WaitTimeLimit() { return g_waitLimit; }

namespace {

struct Result {
  bool succeeded;
  std::string response = "untouched";
  std::string error;
};

Result Get(const std::string& url) {
  Result result;
  result.succeeded = Network::Get(url, result.response, result.error);
  return result;
}

Result Post(const std::string& url, const std::string& body) {
  Result result;
  result.succeeded = Network::Post(url, body, result.response, result.error);
  return result;
}

std::size_t EntriesOf(const char* directory) {
  std::size_t count = 0;
  DIR* listing = opendir(directory);
  while (readdir(listing) != nullptr) ++count;
  closedir(listing);
  return count;
}

/// A server that reads one request and then sends `bytes` and closes.
LoopbackServer::Handler Sending(std::string bytes) {
  return [bytes = std::move(bytes)](Connection& connection) {
    connection.ReadRequest();
    connection.Send(bytes);
  };
}

/// The same, where the client is told the size of `body`.
LoopbackServer::Handler Sending(const std::string& head, const std::string& body) {
  return Sending("HTTP/1.1 " + head + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
}

TEST(UrlLayer, EveryEndOfATransferHasItsResult) {
  const std::string binary("a\0\xFFz", 4), many(100 << 20, 'x');
  const std::string gzip("\x1f\x8b\x08\0\0\0\0\0\x02\x03\x4b\xca\x4f\xa9\x04\0\xb2\x0b\xa8\xdb\x04\0\0\0", 24);
  const struct {
    const char* name;
    LoopbackServer::Handler handler;
    std::string error = "ERROR: ";  // with a space at its end: the beginning of one
    std::string response = "untouched";
  } cases[] = {
      {"zero bytes and no UTF-8", Sending("200 OK", binary), "", binary},
      {"204 without a body", Sending("HTTP/1.1 204 No Content\r\n\r\n"), "", ""},
      {"400", Sending("400 Bad Request", "body"), "ERROR: HTTP 400 — body", "body"},
      {"HTTP/1.0 without a length", Sending("HTTP/1.0 200 OK\r\n\r\nuntil the end"), "", "until the end"},
      {"shorter than its length", Sending("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nbody")},
      {"no HTTP at all", Sending("220 mail.example ESMTP\r\n")},
      {"closed at once", [](Connection&) {}},
      {"100 MB", Sending("200 OK", many), "", many},
      {"gzip", Sending("200 OK\r\nContent-Encoding: gzip", gzip), "", "body"},
      {"redirect to a file", Sending("302 Found\r\nLocation: file:///etc/passwd", "")},
      {"redirect to FTP", Sending("302 Found\r\nLocation: ftp://127.0.0.1/", ""), "ERROR: Protocol \"ftp\" "},
  };
  Get(LoopbackServer(Sending("")).Url());  // what the layer keeps for good is there from now on
  const std::size_t descriptors = EntriesOf("/proc/self/fd");
  const std::size_t threads = EntriesOf("/proc/self/task");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server(c.handler);
    const Result result = Get(server.Url("/"));
    EXPECT_EQ(result.succeeded, c.error.empty());
    EXPECT_TRUE(result.response == c.response) << result.response.substr(0, 100);
    if (c.error.ends_with(' ')) {
      EXPECT_TRUE(result.error.starts_with(c.error) && result.error.size() > c.error.size()) << result.error;
    } else {
      EXPECT_EQ(result.error, c.error);
    }
  }
  EXPECT_EQ(EntriesOf("/proc/self/fd"), descriptors);
  EXPECT_EQ(EntriesOf("/proc/self/task"), threads);
}

TEST(UrlLayer, UnreachableServersAreTold) {
  int closedPort = LoopbackServer(Sending("")).port();
  const std::string urls[] = {"http://127.0.0.1:" + std::to_string(closedPort),
                              "file:///etc/passwd",
                              "127.0.0.1/path",
                              "http://",
                              "http:///path"};
  for (const std::string& url : urls) {
    const Result result = Get(url);
    EXPECT_FALSE(result.succeeded) << url;
    EXPECT_TRUE(result.error.starts_with("ERROR: ") && result.error.size() > 7) << url << " " << result.error;
    EXPECT_EQ(result.response, "untouched") << url;
  }
}

TEST(UrlLayer, OnlyURLTextsAreURLs) {
  for (const char* text :
       {"http://a.example/", "http://a.example/?q=%41%c3%A4&b='(!)*;~#part", "http://[::1]:80/", "a"}) {
    EXPECT_TRUE(Network::IsURL(text)) << text;
  }
  for (const char* text :
       {"", "http://a.example/a b", "http://a.example/\"", "http://a.example/%", "http://a.example/%4",
        "http://a.example/%4g", "http://a.example/\r\nX: y", "http://a.example/\xC3\xA4", "http://a.example/<>",
        "http://a.example/\\", "http://a.example/{}", "http://a.example/#a#b"}) {
    EXPECT_FALSE(Network::IsURL(text)) << text;
  }
}

TEST(UrlLayer, ASilentServerCostsNoMoreThanTheLimits) {
  LoopbackServer server(NeverAnswer);
  g_waitLimit = 50ms;
  EXPECT_EQ(Get(server.Url()).error, "ERROR: Request timed out.");  // which ends later, the caller's texts gone
  g_waitLimit = 60s;
  g_transferLimit = 50ms;
  const Result result = Get(server.Url());
  g_transferLimit = 60s;
  EXPECT_FALSE(result.succeeded);
  EXPECT_TRUE(result.error.starts_with("ERROR: ")) << result.error;
  EXPECT_EQ(result.response, "untouched");
}

TEST(UrlLayer, SendsARequestAsItStands) {
  LoopbackServer server(Answering([](const std::string&) { return CannedAnswer{}; }));
  Post(server.Url("/large"), std::string(2 << 20, 'x'));
  EXPECT_EQ(server.Requests().at(0).find("Expect:"), std::string::npos) << "which many servers let wait";
  Post(server.Url("/a/../b?key=a%20b#part"), std::string("{\"a\":\0}", 7));
  const std::string host = "127.0.0.1:" + std::to_string(server.port());
  std::string request = server.Requests().at(1);
  const std::size_t encoding = request.find("Accept-Encoding: ");
  request.erase(encoding, request.find("\r\n", encoding) + 2 - encoding);  // as this libcurl can decode
  EXPECT_EQ(request, "POST /a/../b?key=a%20b HTTP/1.1\r\nHost: " + host +
                         "\r\nContent-Type: application/json\r\nAccept: application/json\r\nContent-Length: 7\r\n\r\n" +
                         std::string("{\"a\":\0}", 7));
}

TEST(UrlLayer, FollowsRedirectsAsABrowserDoes) {
  for (const auto& [status, line, body] : {std::tuple{301, "GET /to", ""},
                                           {302, "GET /to", ""},
                                           {303, "GET /to", ""},
                                           {307, "POST /to", "body"},
                                           {308, "POST /to", "body"}}) {
    LoopbackServer server(Answering([status = status](const std::string& request) {
      return RequestLine(request).ends_with("/to") ? CannedAnswer{200, "arrived", ""}
                                                   : CannedAnswer{status, "", "Location: /to\r\n"};
    }));
    EXPECT_EQ(Post(server.Url("/from"), "body").response, "arrived") << status;
    ASSERT_EQ(server.Requests().size(), 2u) << status;
    EXPECT_EQ(RequestLine(server.Requests()[1]), line);
    EXPECT_EQ(RequestBody(server.Requests()[1]), body);
  }
}

TEST(UrlLayer, TakesTwentyRedirectsAndNoMore) {
  for (const int redirects : {20, 21}) {
    int left = redirects;
    LoopbackServer server(Answering([&](const std::string&) {
      return left-- > 0 ? CannedAnswer{302, "", "Location: /again\r\n"} : CannedAnswer{200, "arrived", ""};
    }));
    EXPECT_EQ(Get(server.Url()).succeeded, redirects <= 20);
  }
}

TEST(UrlLayer, CredentialsAreNotCarriedToAnotherHost) {
  LoopbackServer other(Answering([](const std::string&) { return CannedAnswer{}; }));
  LoopbackServer first(Answering([&](const std::string&) {
    return CannedAnswer{302, "",
                        "Set-Cookie: secret=1\r\nLocation: http://localhost:" + std::to_string(other.port()) + "/\r\n"};
  }));
  Get("http://user:password@127.0.0.1:" + std::to_string(first.port()) + "/?key=secret");
  ASSERT_EQ(other.Requests().size(), 1u);
  EXPECT_NE(first.Requests().at(0).find("Authorization: Basic"), std::string::npos);
  for (const char* header : {"Authorization", "Cookie", "Referer"}) {
    EXPECT_EQ(other.Requests()[0].find(header), std::string::npos) << header;
  }
}

TEST(UrlLayer, CookiesAndConnectionsAreSharedBetweenRequests) {
  std::atomic<int> connections = 0;
  const auto answer = Answering([](const std::string&) {
    return CannedAnswer{200, "", "Set-Cookie: session=42; Path=/\r\n"};
  });
  LoopbackServer server([&](Connection& connection) {
    ++connections;
    answer(connection);
  });
  for (int i = 0; i < 5; ++i) Get(server.Url());
  EXPECT_EQ(connections, 1);
  EXPECT_EQ(server.Requests()[0].find("session="), std::string::npos);
  EXPECT_NE(server.Requests()[4].find("session=42"), std::string::npos);
}

TEST(UrlLayer, ManyCallsRunSideBySide) {
  // No answer before all have asked.
  constexpr int kCalls = 20;
  std::mutex mutex;
  std::condition_variable all;
  int asked = 0;
  LoopbackServer server(Answering([&](const std::string& request) {
    std::unique_lock lock(mutex);
    ++asked;
    all.notify_all();
    all.wait_for(lock, 30s, [&] { return asked == kCalls; });
    return CannedAnswer{200, RequestLine(request), ""};
  }));
  std::vector<std::thread> callers;
  for (int i = 0; i < kCalls; ++i) {
    callers.emplace_back(
        [&, path = "/" + std::to_string(i)] { EXPECT_EQ(Get(server.Url(path)).response, "GET " + path); });
  }
  for (auto& caller : callers) caller.join();
  const std::lock_guard lock(mutex);
  EXPECT_EQ(asked, kCalls);
}

TEST(UrlLayer, NothingThatTheHostStartsInheritsAConnection) {
  LoopbackServer server(NeverAnswer);
  g_waitLimit = 1ms;
  Get(server.Url());
  g_waitLimit = 60s;
  server.WaitForRequests(1);
  // A child sees what this process would hand down: the server's own sockets are close-on-exec.
  FILE* child = popen("ls -l /proc/self/fd | grep -c socket:", "re");
  char count[16] = "";
  ASSERT_NE(fgets(count, sizeof count, child), nullptr);
  pclose(child);
  EXPECT_STREQ(count, "0\n");
}

// Last, since nothing is transferred afterwards.
TEST(UrlLayerEnd, CutsTransfersShortAndRefusesNewOnes) {
  LoopbackServer server(NeverAnswer);
  Result result;
  std::thread caller([&] { result = Get(server.Url()); });
  server.WaitForRequests(1);
  StopTransfers();
  caller.join();
  EXPECT_EQ(result.error, "ERROR: cancelled");
  EXPECT_EQ(Get(server.Url()).error, "ERROR: cancelled");
}

}  // namespace
