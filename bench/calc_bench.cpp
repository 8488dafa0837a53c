// Times one press of Calculate on an in-memory field model, for the start
// inputs, for every road that ends in a message box, and for the longest
// riser loop. Each iteration types the same inputs again first, so every
// iteration does the same work; BM_TypeInputsOnly times that typing alone.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calc.h"
#include "type_inputs.h"
#include "worked_cases.h"

namespace {

using renvik::FieldId;
using renvik::MessageRequest;

// The ten fields as plain strings: no recording, so the figures are the
// computation's own.
class BenchFields : public renvik::StairFields {
 public:
  std::string text(FieldId id) const override { return m_texts[Index(id)]; }
  void setText(FieldId id, const std::string& text) override { m_texts[Index(id)] = text; }
  bool IsResidential() const override { return m_isResidential; }
  void setIsResidential(bool value) override { m_isResidential = value; }

 private:
  static std::size_t Index(FieldId id) { return static_cast<std::size_t>(id); }
  std::array<std::string, std::size(renvik::kAllFields)> m_texts;
  bool m_isResidential = false;
};

using renvik::test::WorkedCase;

// A worked case, with its boxes answered at once, or each box failing as one
// that cannot be shown would, by throwing.
struct Case {
  const WorkedCase* worked;
  bool boxesFail;
  std::string name;
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const WorkedCase& c : renvik::test::kWorkedCases) cases.push_back({&c, false, c.name});
  for (const WorkedCase& c : renvik::test::kWorkedCases) {
    if (c.name == "Design" || c.name == "InvalidEntry")
      cases.push_back({&c, true, "FailingMessageBox/" + c.name});
  }
  return cases;
}

// The inputs typed into a fresh window's fields.
void TypeInputs(BenchFields& fields, const WorkedCase& c) {
  renvik::test::TypeInputs(fields, c);
  renvik::ClearResults(fields);
}

renvik::ShowMessage Answer(const Case& c, std::size_t& shown) {
  if (c.boxesFail) {
    return [&shown](const MessageRequest&) {
      ++shown;
      throw std::runtime_error("no display");
    };
  }
  return [&shown](const MessageRequest& request) {
    ++shown;
    benchmark::DoNotOptimize(request.text.data());
  };
}

// One press outside the timing, to check that the case still takes its road:
// its boxes (only the first, when boxes fail) and its results.
bool TakesItsRoad(const Case& c) {
  BenchFields fields;
  TypeInputs(fields, *c.worked);
  std::vector<std::string> titles;
  renvik::ShowMessage record = [&titles, &c](const MessageRequest& request) {
    titles.push_back(request.title);
    if (c.boxesFail) throw std::runtime_error("no display");
  };
  renvik::cmdCalculate_Click(fields, record);
  std::vector<std::string> expected;
  for (const auto& box : c.worked->boxes) expected.push_back(box.title);
  if (c.boxesFail) return titles == std::vector<std::string>{expected.front()};
  static constexpr FieldId kResults[] = {FieldId::txtRise,     FieldId::txtRun,
                                         FieldId::txtE,        FieldId::txtF,
                                         FieldId::txtNoRisers, FieldId::txtNoTreads};
  for (std::size_t i = 0; i < std::size(kResults); ++i) {
    if (fields.text(kResults[i]) != c.worked->results[i]) return false;
  }
  return titles == expected;
}

// The inputs and the boxes, for the report.
std::string Label(const Case& c) {
  const WorkedCase& w = *c.worked;
  std::string label = std::string(w.residential ? "Residential " : "Commercial ") + w.totalRise +
                      ", " + w.totalRun + ", " + w.maxRise + ", " + w.treadThick + "; boxes: ";
  if (w.boxes.empty()) label += "none";
  for (std::size_t i = 0; i < w.boxes.size(); ++i) label += (i ? ", " : "") + w.boxes[i].title;
  if (c.boxesFail) label += " (failing)";
  return label;
}

void BM_Calculate(benchmark::State& state, const Case& c) {
  if (!TakesItsRoad(c)) {
    state.SkipWithError("the inputs no longer take this road");
    return;
  }
  BenchFields fields;
  std::size_t shown = 0;
  const renvik::ShowMessage answer = Answer(c, shown);
  for (auto _ : state) {
    TypeInputs(fields, *c.worked);
    renvik::cmdCalculate_Click(fields, answer);
    benchmark::DoNotOptimize(fields);
  }
  benchmark::DoNotOptimize(shown);
  state.SetLabel(Label(c));
  state.counters["boxes"] =
      benchmark::Counter(static_cast<double>(shown) / static_cast<double>(state.iterations()));
}

// The typing that every iteration above repeats, on its own.
void BM_TypeInputsOnly(benchmark::State& state) {
  BenchFields fields;
  for (auto _ : state) {
    TypeInputs(fields, renvik::test::kWorkedCases.front());
    benchmark::DoNotOptimize(fields);
  }
  // The CSV report wants the same counters in every row.
  state.counters["boxes"] = 0;
}
BENCHMARK(BM_TypeInputsOnly);

const std::vector<Case> kCases = Cases();

const bool kRegistered = [] {
  for (const Case& c : kCases) {
    benchmark::internal::Benchmark* registered =
        benchmark::RegisterBenchmark(("BM_Calculate/" + c.name).c_str(),
                                     [&c](benchmark::State& state) { BM_Calculate(state, c); });
    // Thousands of passes of the riser loop: microseconds read better.
    if (c.name == "WorstLoop") registered->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
