// Exchange overhead: sequential small GETs through the worker and the supervised wait, against
// the same GETs made with a bare libcurl easy handle each, through the same simulator.
#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchUtil.h"
#include "SiteSim.h"
#include "session/MessageQueue.h"
#include "session/SessionExchange.h"
#include "session/SubsServer.h"
#include "session/WaitForTransfer.h"
#include "transfer/SendToServerThread.h"

namespace {

constexpr int kRequests = 200;
const char* const kUrl = "http://www.subsplus.test/small";

size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

void BareCurl(int requests) {
  for (int i = 0; i < requests; ++i) {
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, kUrl);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_perform(easy);
    curl_easy_cleanup(easy);
  }
}

void Orvane(orvane::SubsServer& server, int requests) {
  for (int i = 0; i < requests; ++i) {
    server.url = kUrl;
    const auto thread = orvane::StartExchange(server);
    if (!orvane::WaitForTransfer(server, thread.get())) std::fprintf(stderr, "exchange failed\n");
  }
}

}  // namespace

int main() {
  sitesim::SiteSim sim;
  sitesim::Route route;
  route.path = "/small";
  route.body = std::string(2048, 's');
  sim.AddRoute(route);
  sim.Start(0);
  setenv("http_proxy", sim.ProxyUrl().c_str(), 1);
  curl_global_init(CURL_GLOBAL_DEFAULT);

  orvane::MessageQueue queue;
  orvane::SubsServer server(&queue);
  Orvane(server, 10);  // warm up both paths
  BareCurl(10);
  // Alternate the two so that load from elsewhere falls on both alike; the ratio is the median
  // of the per-pair ratios.
  std::vector<double> bares, ourss, ratios;
  for (int round = 0; round < 7; ++round) {
    bares.push_back(bench::MedianMs(1, [] { BareCurl(kRequests); }));
    ourss.push_back(bench::MedianMs(1, [&] { Orvane(server, kRequests); }));
    ratios.push_back(ourss.back() / bares.back());
  }
  const double bare = bench::Median(bares);
  const double ours = bench::Median(ourss);
  const double ratio = bench::Median(ratios);
  std::printf("exchange overhead: %d sequential GETs (7 alternating rounds, medians)\n", kRequests);
  std::printf("  bare libcurl easy handle : %8.1f ms  (%.3f ms per GET)\n", bare, bare / kRequests);
  std::printf("  SendToServerThread + wait: %8.1f ms  (%.3f ms per GET)\n", ours, ours / kRequests);
  std::printf("  ratio                    : %8.2f  (goal <= 1.20)\n", ratio);
  sim.Stop();
  return 0;
}
