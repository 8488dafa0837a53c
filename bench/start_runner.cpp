// Starts programs that report their first painted frame (first_frame_probe)
// and measures, per run, the time from just before fork to that frame and
// the peak resident set size the kernel reports through wait4(). Runs the
// programs in turn, so drift on the machine touches each alike, and writes
// a Markdown table of min, median and max per program and of the ratios of
// each program to the first one.
//   start_runner RUNS WARM-UP NAME=PROGRAM NAME=PROGRAM ...
// The first NAME=PROGRAM is the yardstick. Raw samples go to standard error.
#include <poll.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <ctime>
#include <iostream>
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

long long MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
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
std::optional<Sample> RunOnce(const Program& program) {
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

std::string Row(const std::string& label, const Spread& spread, int places,
                const std::string& unit) {
  return "| " + label + " | " + Text(spread.min, places) + unit + " | " +
         Text(spread.median, places) + unit + " | " + Text(spread.max, places) + unit + " |\n";
}

// Ratios of run i of a program to run i of the yardstick: the two ran
// back to back, so each pair saw the same state of the machine.
std::vector<double> PairedRatios(const std::vector<double>& of, const std::vector<double>& to) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < of.size() && i < to.size(); ++i) ratios.push_back(of[i] / to[i]);
  return ratios;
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

  std::string table = "| " + Text(*runs) + " runs each | min | median | max |\n";
  table += "|---|---:|---:|---:|\n";
  for (const Program& program : programs) {
    table += Row(program.name + ": start to first frame", SpreadOf(program.milliseconds), 1, " ms");
    table += Row(program.name + ": peak RSS", SpreadOf(program.peakMiB), 1, " MiB");
  }
  const Program& yardstick = programs.front();
  for (std::size_t i = 1; i < programs.size(); ++i) {
    const Program& program = programs[i];
    const std::string ratio = program.name + " / " + yardstick.name;
    table += Row(ratio + ": time",
                 SpreadOf(PairedRatios(program.milliseconds, yardstick.milliseconds)), 2, "");
    table += Row(ratio + ": peak RSS", SpreadOf(PairedRatios(program.peakMiB, yardstick.peakMiB)),
                 2, "");
  }
  std::cout << table;
  return 0;
}
