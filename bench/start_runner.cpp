// Starts programs that report their first painted frame (first_frame_probe)
// and measures, per run, the time from just before fork to that frame and
// the peak resident set size the kernel reports through wait4(). Runs the
// programs in turn, A-B-A-B, so drift on the machine touches each alike, and
// writes JSON to standard output: every sample, min, median and max per
// program, the per-round ratios of each program to each one named before it,
// and each program's resident memory at the frame by kind of mapping.
//   start_runner RUNS WARM-UP NAME=PROGRAM NAME=PROGRAM ...
// Progress goes to standard error.
#include <poll.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

struct Program {
  std::string name;
  std::string path;
  std::vector<double> milliseconds;
  std::vector<double> peakMiB;
};

struct Sample {
  double milliseconds;
  double peakMiB;
};

// steady_clock is CLOCK_MONOTONIC on Linux: one clock for every process.
long long MonotonicNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string Text(double value, int places) {
  char text[64];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, places);
  return std::string(text, result.ptr);
}

std::string Text(long long value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::optional<long long> ReadInteger(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  long long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// One start of the program; nothing on failure, with the reason on stderr.
// With a memoryMap path, the program copies its smaps there at the frame.
std::optional<Sample> RunOnce(const Program& program, const char* memoryMap = nullptr) {
  int channel[2];
  if (pipe(channel) != 0) {
    std::cerr << "pipe: " << std::strerror(errno) << '\n';
    return std::nullopt;
  }
  const long long start = MonotonicNanoseconds();
  const pid_t child = fork();
  if (child < 0) {
    std::cerr << "fork: " << std::strerror(errno) << '\n';
    return std::nullopt;
  }
  if (child == 0) {
    dup2(channel[1], STDOUT_FILENO);
    close(channel[0]);
    close(channel[1]);
    if (memoryMap != nullptr) setenv("RENVIK_PROBE_SMAPS", memoryMap, 1);
    char* const argv[] = {const_cast<char*>(program.path.c_str()), nullptr};
    execv(program.path.c_str(), argv);
    _exit(127);
  }
  close(channel[1]);

  std::string output;
  char buffer[256];
  // A program that never paints is stopped after 30 seconds.
  const long long deadline = start + 30000000000LL;
  for (;;) {
    const long long left = deadline - MonotonicNanoseconds();
    if (left <= 0) {
      std::cerr << program.name << ": no frame within 30 s\n";
      kill(child, SIGKILL);
      break;
    }
    pollfd wanted{channel[0], POLLIN, 0};
    const int ready = poll(&wanted, 1, static_cast<int>(left / 1000000 + 1));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    const ssize_t got = read(channel[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    output.append(buffer, static_cast<std::size_t>(got));
  }
  close(channel[0]);

  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::cerr << program.name << ": did not end with status 0\n";
    return std::nullopt;
  }
  const std::optional<long long> frame = ReadInteger(output);
  if (!frame) {
    std::cerr << program.name << ": reported no frame time\n";
    return std::nullopt;
  }
  // ru_maxrss is in KiB on Linux.
  return Sample{static_cast<double>(*frame - start) / 1e6,
                static_cast<double>(usage.ru_maxrss) / 1024.0};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

struct Spread {
  double min, median, max;
};

Spread SpreadOf(const std::vector<double>& values) {
  return {*std::min_element(values.begin(), values.end()), Median(values),
          *std::max_element(values.begin(), values.end())};
}

// JSON text of a name: only quotes, backslashes and control characters need escapes.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Json(const std::vector<double>& values, int places) {
  std::string out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i != 0) out += ", ";
    out += Text(values[i], places);
  }
  return out + "]";
}

std::string Json(const Spread& spread, int places) {
  return "{\"min\": " + Text(spread.min, places) + ", \"median\": " + Text(spread.median, places) +
         ", \"max\": " + Text(spread.max, places) + "}";
}

// Ratios of run i of a program to run i of another: the two ran close
// together, so each pair saw the same state of the machine.
std::vector<double> PairedRatios(const std::vector<double>& of, const std::vector<double>& to) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < of.size() && i < to.size(); ++i) ratios.push_back(of[i] / to[i]);
  return ratios;
}

// Where the memory of a process lies, from its smaps: resident KiB per group of mappings.
const char* const kGroupNames[] = {
    "Qt libraries", "Qt plugins",        "font and text libraries",   "other shared libraries",
    "font files",   "fontconfig caches", "heap and anonymous memory", "everything else"};
constexpr std::size_t kGroupCount = std::size(kGroupNames);

std::size_t GroupOf(std::string_view path) {
  const auto has = [path](std::string_view part) {
    return path.find(part) != std::string_view::npos;
  };
  if (has("/qt6/plugins/")) return 1;
  if (has("/libQt6")) return 0;
  if (has("libharfbuzz") || has("libfreetype") || has("libfontconfig") || has("libexpat") ||
      has("libpng") || has("libgraphite") || has("libbrotli"))
    return 2;
  if (has(".so")) return 3;
  if (has(".ttf") || has(".otf") || has(".pfb") || has(".pcf")) return 4;
  if (has("fontconfig") && has(".cache-")) return 5;
  if (path.empty() || path == "[heap]") return 6;
  return 7;
}

// Resident KiB per group; empty when the map cannot be read.
std::vector<long long> ReadMemoryMap(const std::string& file) {
  std::ifstream in(file);
  if (!in) return {};
  std::vector<long long> kib(kGroupCount, 0);
  std::size_t group = kGroupCount - 1;
  std::string line;
  while (std::getline(in, line)) {
    const std::string_view text = line;
    if (text.rfind("Rss:", 0) == 0) {
      std::string_view number = text.substr(4);
      while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
      long long value = 0;
      std::from_chars(number.data(), number.data() + number.size(), value);
      kib[group] += value;
      continue;
    }
    // A mapping's header: address range, perms, offset, device, inode, then the path, if any.
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos || dash == 0 || text.find(':') < dash) continue;
    std::size_t at = 0;
    for (int field = 0; field < 5 && at != std::string_view::npos; ++field) {
      at = text.find(' ', at);
      if (at != std::string_view::npos) at = text.find_first_not_of(' ', at);
    }
    group = GroupOf(at == std::string_view::npos ? std::string_view() : text.substr(at));
  }
  return kib;
}

int Usage() {
  std::cerr << "usage: start_runner RUNS WARM-UP NAME=PROGRAM NAME=PROGRAM ...\n";
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 5) return Usage();
  const std::optional<long long> runs = ReadInteger(argv[1]);
  const std::optional<long long> warmUp = ReadInteger(argv[2]);
  if (!runs || !warmUp || *runs < 1 || *warmUp < 0) return Usage();
  std::vector<Program> programs;
  for (int i = 3; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const std::size_t equals = argument.find('=');
    if (equals == std::string_view::npos) return Usage();
    programs.push_back(Program{
        std::string(argument.substr(0, equals)), std::string(argument.substr(equals + 1)), {}, {}});
  }

  // Warm-up starts fill the page cache and the font cache; they are not counted.
  for (long long run = 0; run < *warmUp; ++run) {
    for (const Program& program : programs) {
      if (!RunOnce(program)) return 1;
    }
  }
  for (long long run = 0; run < *runs; ++run) {
    for (Program& program : programs) {
      const std::optional<Sample> sample = RunOnce(program);
      if (!sample) return 1;
      program.milliseconds.push_back(sample->milliseconds);
      program.peakMiB.push_back(sample->peakMiB);
      std::cerr << program.name << " run " << Text(run + 1) << ": " << Text(sample->milliseconds, 2)
                << " ms, " << Text(sample->peakMiB, 1) << " MiB\n";
    }
  }

  // One more start of each, copying its memory map at the frame.
  std::vector<std::vector<long long>> maps;
  const std::string mapFile = "/tmp/renvik_start_runner_smaps." + Text(getpid());
  for (const Program& program : programs) {
    if (!RunOnce(program, mapFile.c_str())) return 1;
    maps.push_back(ReadMemoryMap(mapFile));
    unlink(mapFile.c_str());
    if (maps.back().empty()) {
      std::cerr << program.name << ": no memory map\n";
      return 1;
    }
  }

  std::string json = "{\n  \"runs\": " + Text(*runs) + ",\n  \"warm_up\": " + Text(*warmUp) +
                     ",\n  \"programs\": [";
  for (std::size_t i = 0; i < programs.size(); ++i) {
    const Program& program = programs[i];
    json += std::string(i == 0 ? "" : ",") + "\n    {\"name\": " + Quoted(program.name) +
            ",\n     \"milliseconds\": " + Json(program.milliseconds, 3) +
            ",\n     \"milliseconds_summary\": " + Json(SpreadOf(program.milliseconds), 3) +
            ",\n     \"peak_mib\": " + Json(program.peakMiB, 3) +
            ",\n     \"peak_mib_summary\": " + Json(SpreadOf(program.peakMiB), 3) +
            ",\n     \"resident_mib\": {";
    for (std::size_t group = 0; group < kGroupCount; ++group) {
      json += std::string(group == 0 ? "" : ", ") + Quoted(kGroupNames[group]) + ": " +
              Text(static_cast<double>(maps[i][group]) / 1024.0, 3);
    }
    json += "}}";
  }
  json += "\n  ],\n  \"ratios\": [";
  // Each program against each one named before it.
  bool first = true;
  for (std::size_t i = 1; i < programs.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      const Program& program = programs[i];
      const Program& yardstick = programs[j];
      json += std::string(first ? "" : ",") + "\n    {\"of\": " + Quoted(program.name) +
              ", \"to\": " + Quoted(yardstick.name) + ",\n     \"time\": " +
              Json(SpreadOf(PairedRatios(program.milliseconds, yardstick.milliseconds)), 4) +
              ",\n     \"peak_rss\": " +
              Json(SpreadOf(PairedRatios(program.peakMiB, yardstick.peakMiB)), 4) + "}";
      first = false;
    }
  }
  json += "\n  ]\n}\n";
  std::cout << json;
  return 0;
}
