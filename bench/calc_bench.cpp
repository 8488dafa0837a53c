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

// The message boxes a press would show, answered with OK at once.
enum class Boxes { Answered, Failing };

struct Case {
  const char* name;
  bool residential;
  const char* totalRise;
  const char* totalRun;
  const char* maxRise;
  const char* treadThick;
  Boxes boxes;
  // The titles the press must show and one field it must leave so, so that
  // a case cannot drift onto another road unnoticed.
  std::vector<std::string> titles;
  FieldId checked;
  const char* checkedText;
};

const std::string kInvalid = "ERROR: Invalid Entry!";
const std::string kCode = "Code Violation!";
const std::string kDesign = "Design Violation!";
constexpr bool R = true;   // Residential
constexpr bool C = false;  // Commercial
constexpr Boxes OK = Boxes::Answered;
constexpr Boxes Fail = Boxes::Failing;

// clang-format off
const Case kCases[] = {
  // name                               type rise      run    max  tread    boxes titles              checked field         text
  {"StartInputs",                       R,   "108",    "132", "8", "1.125", OK,   {},                 FieldId::txtRise,      "7.71"},
  {"Commercial",                        C,   "108",    "165", "7", "1.125", OK,   {},                 FieldId::txtRise,      "6.75"},
  {"InvalidEntry/TotalRiseNotANumber",  R,   "abc",    "132", "8", "1.125", OK,   {kInvalid},         FieldId::txtRise,      ""},
  {"InvalidEntry/TotalRiseZero",        R,   "0",      "132", "8", "1.125", OK,   {kInvalid},         FieldId::txtRise,      ""},
  {"InvalidEntry/TreadThickOverflow",   R,   "108",    "132", "8", "1e999", OK,   {kInvalid},         FieldId::txtRise,      ""},
  {"MaxRiseBelow4",                     R,   "108",    "132", "3", "1.125", OK,   {kCode},            FieldId::txtMaxRise,   "7"},
  {"RunMinimum",                        R,   "108",    "100", "8", "1.125", OK,   {kCode},            FieldId::txtTotalRun,  "117"},
  {"Design",                            R,   "108",    "150", "8", "1.125", OK,   {kDesign},          FieldId::txtTotalRun,  "130"},
  {"DesignThenInvalidEntry",            R,   "108",    "150", "8", "1e999", OK,   {kDesign, kInvalid}, FieldId::txtTotalRun, "130"},
  {"FailingMessageBox/Design",          R,   "108",    "150", "8", "1.125", Fail, {kDesign},          FieldId::txtTotalRun,  "150"},
  {"FailingMessageBox/InvalidEntry",    R,   "abc",    "132", "8", "1.125", Fail, {kInvalid},         FieldId::txtTotalRise, "abc"},
  {"WorstLoop",                         R,   "262000", "132", "4", "1.125", OK,   {kInvalid},         FieldId::txtRise,      ""},
};
// clang-format on

void TypeInputs(BenchFields& fields, const Case& c) {
  fields.setIsResidential(c.residential);
  fields.setText(FieldId::txtTotalRise, c.totalRise);
  fields.setText(FieldId::txtTotalRun, c.totalRun);
  fields.setText(FieldId::txtMaxRise, c.maxRise);
  fields.setText(FieldId::txtTreadThick, c.treadThick);
  renvik::ClearResults(fields);
}

renvik::ShowMessage Answer(const Case& c, std::size_t& shown, std::string& lastTitle) {
  if (c.boxes == Boxes::Failing) {
    return [&shown, &lastTitle](const MessageRequest& request) {
      ++shown;
      lastTitle = request.title;
      throw std::runtime_error("no display");
    };
  }
  return [&shown, &lastTitle](const MessageRequest& request) {
    ++shown;
    lastTitle = request.title;
    benchmark::DoNotOptimize(request.text.data());
  };
}

// One press outside the timing, to check the case takes the road it is named for.
bool TakesItsRoad(const Case& c) {
  BenchFields fields;
  TypeInputs(fields, c);
  std::vector<std::string> titles;
  renvik::ShowMessage record = [&titles, &c](const MessageRequest& request) {
    titles.push_back(request.title);
    if (c.boxes == Boxes::Failing) throw std::runtime_error("no display");
  };
  renvik::cmdCalculate_Click(fields, record);
  return titles == c.titles && fields.text(c.checked) == c.checkedText;
}

void BM_Calculate(benchmark::State& state, const Case& c) {
  if (!TakesItsRoad(c)) {
    state.SkipWithError("the inputs no longer take this road");
    return;
  }
  BenchFields fields;
  std::size_t shown = 0;
  std::string lastTitle;
  const renvik::ShowMessage answer = Answer(c, shown, lastTitle);
  for (auto _ : state) {
    TypeInputs(fields, c);
    renvik::cmdCalculate_Click(fields, answer);
    benchmark::DoNotOptimize(fields);
  }
  benchmark::DoNotOptimize(shown);
  state.counters["boxes"] =
      benchmark::Counter(static_cast<double>(shown) / static_cast<double>(state.iterations()));
}

// The typing that every iteration above repeats, on its own.
void BM_TypeInputsOnly(benchmark::State& state) {
  BenchFields fields;
  for (auto _ : state) {
    TypeInputs(fields, kCases[0]);
    benchmark::DoNotOptimize(fields);
  }
  // The CSV report wants the same counters in every row.
  state.counters["boxes"] = 0;
}
BENCHMARK(BM_TypeInputsOnly);

const bool kRegistered = [] {
  for (const Case& c : kCases) {
    benchmark::internal::Benchmark* registered =
        benchmark::RegisterBenchmark((std::string("BM_Calculate/") + c.name).c_str(),
                                     [&c](benchmark::State& state) { BM_Calculate(state, c); });
    // Thousands of passes of the riser loop: microseconds read better.
    if (std::string_view(c.name) == "WorstLoop") registered->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
