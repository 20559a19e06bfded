// Whole search: the real command line against an in-process simulator in which every answer
// takes 20 ms: 80 SP movies (result page, movie pages, posters), 80 SubsRo results with
// posters and 100 Podnapisi subtitles in 20 movies with posters. The search asks one thing at a
// time by design, so its floor is the sum of the answer delays plus the SP reader's pauses
// between movies; the figure of merit is how close the measured time comes to that floor.
#include <curl/curl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "SiteSim.h"
#include "sites/SiteTable.h"

// Walked by ChildEnvironment to copy this process's environment for the child.
extern char** environ;

namespace {

using orvane::PodnapisiHost;
using orvane::PosterHostOf;
using orvane::SiteByKey;
using orvane::SpHost;
using orvane::SubsRoHost;

// Every route waits this long before answering; the floor and the replay's pauses use the same
// value.
constexpr int kLatencyMs = 20;
constexpr int kSpMovies = 80;
constexpr int kSpSubtitlesPerMovie = 3;
constexpr int kSubsRoMovies = 80;
constexpr int kPodnapisiSubtitles = 100;
// With 100 subtitles and 5 per movie, Podnapisi yields 20 movies, ids 500 to 519.
constexpr int kPodnapisiPerMovie = 5;
constexpr int kRuns = 3;
// Both goals are only printed beside the figures, never checked.
constexpr double kRatioGoal = 1.10;
constexpr double kMemoryGoalMb = 60.0;
const char* const kTitle = "Matrix";

std::string MakePoster(int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
  // The pixel index times 13, cut to a byte, gives a varied pattern instead of a flat image.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 13);
  tjhandle handle = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  const int rc = tjCompress2(handle, pixels.data(), width, 0, height, TJPF_RGB, &jpeg, &size,
                             TJSAMP_420, 80, 0);
  // If compression fails the poster is an empty string, and every poster route then serves an
  // empty body.
  std::string bytes = rc == 0 ? std::string(reinterpret_cast<char*>(jpeg), size) : std::string();
  tjFree(jpeg);
  tjDestroy(handle);
  return bytes;
}

// Each route carries kLatencyMs, so every answer the simulator gives is late by the same amount.
void Add(sitesim::SiteSim& sim, const std::string& host, const std::string& path,
         std::string body) {
  sitesim::Route route;
  route.host = host;
  route.path = path;
  route.body = std::move(body);
  route.delayMs = kLatencyMs;
  sim.AddRoute(std::move(route));
}

std::string SpMoviePage(const std::string& id) {
  // The poster link points at the /files/pics/ route that AddSp registers for the same id.
  std::string page =
      "<html><body><table><tr><td><img src=\"http://" + SpHost() + "/files/pics/" + id +
      ".jpg\"></td>\n<td valign=\"middle\" class=\"celltext\"><b>An:</b> 1999<br><b>Gen:</b> SF"
      "<br></td><td width=\"8\"></td></tr></table>\n";
  // Three subtitle blocks per movie, with download counts 101 to 103 and archives named id-1.zip
  // to id-3.zip.
  for (int k = 1; k <= kSpSubtitlesPerMovie; ++k) {
    const std::string name = "Matrix." + id + ".CD" + std::to_string(k);
    page += "<div><a href=\"#\">Subtitrare " + name +
            "</a><table><tr><td><b>Format:</b> SubRip</td>"
            "<td><b>CD-uri:</b> 1</td></tr><tr><td>descarcata de <b>" +
            std::to_string(100 + k) +
            "</b> ori</td></tr><tr><td><input onclick=\"document.location='/subtitrari/descarca/" +
            id + "-" + std::to_string(k) + ".zip'\"></td></tr></table></div>\n";
  }
  return page + "</body></html>\n";
}

// Registers the results page plus one movie page and one poster per movie, 161 routes for 80
// movies.
void AddSp(sitesim::SiteSim& sim, const std::string& poster) {
  std::string results = "<html><body><table class=\"rezultate\">\n";
  for (int n = 1; n <= kSpMovies; ++n) {
    const std::string id = std::to_string(n);
    results += "<tr><td class=\"celltext_title\"><a href=\"http://" + SpHost() + "/film/" + id +
               ".html\">The Matrix " + id + "</a></td></tr>\n";
    Add(sim, SpHost(), "/film/" + id + ".html", SpMoviePage(id));
    Add(sim, SpHost(), "/files/pics/" + id + ".jpg", poster);
  }
  Add(sim, SpHost(), "/subtitleSearch/", results + "</table></body></html>\n");
}

std::string SubsRoBlock(const std::string& id, bool first) {
  // Only the first block opens with the "suburi" table; all later ones use "spacer".
  return std::string(first ? "<table class=\"suburi\" width=\"100%\">"
                           : "<table class='spacer' width=\"100%\">") +
         "\n<tr><td rowspan=3><img src='../imagini/postere/" + id +
         ".jpg' width='90'></td>\n"
         "<td><a href='download.php?id=" +
         id + "'><b>Matrix " + id +
         "</b></a> (1999)</td></tr>\n"
         "<tr><td><b>Data :</b> 12.03.2005 <b>Gen:</b> SF</td></tr>\n<tr><td>Info Film: <a "
         "href='film.php?id=" +
         id + "'>IMDB</a></td></tr>\n<tr><td><b>Comentariu :</b> sync " + id +
         "</td><td>Traducator: X</td></tr>\n</table>\n";
}

void AddSubsRo(sitesim::SiteSim& sim, const std::string& poster) {
  std::string answer = "<html><body><h2>Rezultate</h2>\n";
  for (int n = 1; n <= kSubsRoMovies; ++n) {
    // Ids run 1001 to 1080, and each poster path matches the relative image link in its block.
    const std::string id = std::to_string(1000 + n);
    answer += SubsRoBlock(id, n == 1);
    Add(sim, SubsRoHost(), "/imagini/postere/" + id + ".jpg", poster);
  }
  Add(sim, SubsRoHost(), "/subtitrari/search.php", answer + "</body></html>\n");
}

std::string PodnapisiSubtitle(int id, const std::string& movieId) {
  const std::string number = std::to_string(id);
  return "<subtitle>\n<id>" + number + "</id>\n<movieId>" + movieId +
         "</movieId>\n<title>The Matrix " + movieId +
         "</title>\n<year>1999</year>\n<release>The.Matrix.1999." + number +
         "</release>\n<time>946684800</time>\n<tvSeason>0</tvSeason>\n<tvEpisode>0</"
         "tvEpisode>\n<cds>1</cds>\n"
         "<uploaderName>neo</uploaderName>\n<format>SubRip</format>\n<fps>23.976</fps>\n</"
         "subtitle>\n";
}

void AddPodnapisi(sitesim::SiteSim& sim, const std::string& poster) {
  std::string answer = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<results>\n";
  for (int n = 0; n < kPodnapisiSubtitles; ++n) {
    // Integer division groups five subtitles per movie: n from 0 to 4 gives 500, n from 95 to 99
    // gives 519.
    const std::string movieId = std::to_string(500 + n / kPodnapisiPerMovie);
    answer += PodnapisiSubtitle(9000 + n, movieId);
    // One poster per movie, added with the movie's first subtitle.
    if (n % kPodnapisiPerMovie == 0)
      Add(sim, PosterHostOf(SiteByKey("podnapisi")), "/posters/active/" + movieId + ".jpg", poster);
  }
  Add(sim, PodnapisiHost(), "/ppodnapisi/search", answer + "</results>\n");
}

// A path given as the first argument wins, then the build-time path; otherwise orvane-cli beside
// this binary, found through /proc/self/exe. A failed read_symlink leaves a bare "orvane-cli",
// which main's access check rejects.
std::string FindCli(int argc, char** argv) {
  if (argc > 1) return argv[1];
#ifdef ORVANE_CLI_BIN
  return ORVANE_CLI_BIN;
#else
  std::error_code error;
  return (std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "orvane-cli")
      .string();
#endif
}

// The environment of this process with the simulator as the only proxy.
std::vector<std::string> ChildEnvironment(const std::string& proxy) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // The name runs up to the first '='; an entry without one is taken whole.
    const std::string name = text.substr(0, text.find('='));
    // Both spellings of the proxy and no-proxy settings are dropped, so no inherited value sends
    // requests past the simulator; only the lower-case http_proxy is set again.
    if (name != "http_proxy" && name != "HTTP_PROXY" && name != "no_proxy" && name != "NO_PROXY")
      env.push_back(text);
  }
  env.push_back("http_proxy=" + proxy);
  return env;
}

// For example, 1 s and 500000 µs give 1500 ms.
double Ms(const timeval& time) {
  return static_cast<double>(time.tv_sec) * 1000.0 + time.tv_usec / 1000.0;
}

struct Run {
  double ms = 0;
  double peakMb = 0;
  double cpuMs = 0;  // the child's user and system time
  size_t requests = 0;
  // Stays -1 when the spawn fails or the child ends by a signal.
  int exitStatus = -1;
};

Run RunCli(const std::string& cli, sitesim::SiteSim& sim, const std::string& outFile) {
  std::vector<std::string> args = {cli, "search", "--json", kTitle};
  std::vector<std::string> env = ChildEnvironment(sim.ProxyUrl());
  std::vector<char*> argv, envp;
  // The pointers point into args and env, which must outlive posix_spawn; both vectors end with
  // the null entry that posix_spawn needs.
  for (std::string& arg : args) argv.push_back(arg.data());
  for (std::string& entry : env) envp.push_back(entry.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // The child's standard output goes to outFile, truncated first; its errors are discarded.
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  Run run;
  // The log is cleared before spawning, so Requests() holds only this run's exchanges.
  sim.ClearLog();
  // The time includes the process start-up, not only the search.
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, cli.c_str(), &files, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    struct rusage usage {};
    // wait4 gives the resource use of this child alone.
    wait4(pid, &status, 0, &usage);
    run.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Kilobytes on Linux, so dividing by 1024 gives megabytes.
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // reported in kilobytes
    run.cpuMs = Ms(usage.ru_utime) + Ms(usage.ru_stime);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&files);
  // Read even when the spawn failed, in which case it counts nothing the child asked.
  run.requests = sim.Requests().size();
  return run;
}

// What the first run found, so a broken scenario cannot pass for a fast search.
void PrintFound(const std::string& outFile) {
  std::ifstream in(outFile);
  // With exceptions off, bad JSON yields a discarded value instead of a throw.
  const auto document = nlohmann::json::parse(in, nullptr, false);
  if (document.is_discarded() || !document.contains("movies")) {
    std::printf("  (the search printed no readable result)\n");
    return;
  }
  size_t subtitles = 0, posters = 0;
  for (const auto& movie : document["movies"]) {
    subtitles += movie["subtitles"].size();
    // A movie counts as having a poster when its poster field is anything but null.
    posters += movie["poster"].is_null() ? 0 : 1;
  }
  std::printf("  movies / subtitles / posters: %zu / %zu / %zu\n", document["movies"].size(),
              subtitles, posters);
}

// Sorts a copy by the chosen member and takes index size / 2, the middle of the three runs; an
// empty list would index past the end.
template <typename T>
T Median(std::vector<Run> runs, T Run::*field) {
  std::sort(runs.begin(), runs.end(),
            [field](const Run& a, const Run& b) { return a.*field < b.*field; });
  return runs[runs.size() / 2].*field;
}

// Returning the full count tells libcurl every byte was taken, so the transfer is not aborted.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

// The same requests one after the other from a bare libcurl handle each, with the SP reader's
// pauses after the posters of all SP movies but the last: what any client of this simulator
// pays on this machine, without the program's own work.
double Replay(const std::vector<sitesim::LoggedRequest>& requests, const std::string& proxy) {
  const std::string spPictures = "http://" + SpHost() + "/files/pics/";
  // 79 pauses, one after each SP poster but the last.
  int pauses = kSpMovies - 1;
  const auto start = std::chrono::steady_clock::now();
  for (const auto& request : requests) {
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, request.target.c_str());
    curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Discard);
    // The logged body goes out unchanged as the POST data.
    if (request.method == "POST") curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
    curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    // The post-decrement lets the first 79 SP posters through to the sleep; the 80th sees 0 and
    // skips it.
    if (request.target.starts_with(spPictures) && pauses-- > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kLatencyMs));
    }
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double MedianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void PrintFigures(const std::vector<Run>& runs, double baseline) {
  const size_t requests = Median(runs, &Run::requests);
  // For example, 263 requests give 263 × 20 + 79 × 20 = 6840 ms.
  const double floor = static_cast<double>(requests * kLatencyMs + (kSpMovies - 1) * kLatencyMs);
  const double measured = Median(runs, &Run::ms);
  double load[1] = {0};
  // If getloadavg fails, the load stays 0.
  getloadavg(load, 1);
  std::printf("  requests   : %zu\n", requests);
  std::printf("  floor      : %8.1f ms  (%zu x %d ms + %d pauses between SP movies x %d ms)\n",
              floor, requests, kLatencyMs, kSpMovies - 1, kLatencyMs);
  std::printf("  baseline   : %8.1f ms  (the same requests and pauses from bare libcurl)\n",
              baseline);
  std::printf("  measured   : %8.1f ms\n", measured);
  std::printf("  ratio      : %8.3f  (measured / floor, goal <= %.2f)\n", measured / floor,
              kRatioGoal);
  std::printf("  ratio      : %8.3f  (measured / baseline)\n", measured / baseline);
  std::printf("  peak memory: %8.1f MB (goal < %.0f MB)\n", Median(runs, &Run::peakMb),
              kMemoryGoalMb);
  std::printf("  cpu time   : %8.1f ms  (the command line's own, user and system)\n",
              Median(runs, &Run::cpuMs));
  std::printf("  load       : %8.2f  (one-minute load average of this machine)\n", load[0]);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string cli = FindCli(argc, argv);
  // Checked before anything starts, so a wrong path ends at once with a message.
  if (access(cli.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "bench_search: no command line program at %s (pass its path)\n",
                 cli.c_str());
    return 1;
  }
  // Needed before Replay creates its easy handles.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  sitesim::SiteSim sim;
  // One 100 × 150 poster is shared by every poster route of the three sites.
  const std::string poster = MakePoster(100, 150);
  AddSp(sim, poster);
  AddSubsRo(sim, poster);
  AddPodnapisi(sim, poster);
  sim.Start(0);

  std::printf(
      "whole search: orvane-cli search --json %s, every answer %d ms late (median of %d runs)\n",
      kTitle, kLatencyMs, kRuns);
  const std::string outFile =
      (std::filesystem::temp_directory_path() / "bench_search.json").string();
  // Only this run's output is kept and read; its request log becomes the list that Replay sends.
  const Run first = RunCli(cli, sim, outFile);  // also warms the caches
  // A copy, since each later RunCli clears the log.
  const auto asked = sim.Requests();
  PrintFound(outFile);
  std::filesystem::remove(outFile);
  if (first.exitStatus != 0)
    std::printf("  the command line ended with status %d\n", first.exitStatus);

  // Alternating, so both see the same load of the machine.
  std::vector<Run> runs;
  std::vector<double> baselines;
  // Each round runs the replay and then the program, so both meet the same machine load.
  for (int i = 0; i < kRuns; ++i) {
    baselines.push_back(Replay(asked, sim.ProxyUrl()));
    // The timed runs throw their output away.
    runs.push_back(RunCli(cli, sim, "/dev/null"));
  }
  // Stopped only after the last replay, which still talks to the simulator.
  sim.Stop();
  PrintFigures(runs, MedianOf(baselines));
  curl_global_cleanup();
  return 0;
}
