// The worked cases, written once: the start inputs, a road to each message
// box the calculation shows, and the longest riser loop. The computation's
// tests, the window's tests, the memcheck session, the benchmark, the fuzz
// target's corpus and the screenshot tools all take them from here
// (CMake target renvik_cases; the tool reads them from renvik_print_cases).
#ifndef RENVIK_TESTS_WORKED_CASES_H
#define RENVIK_TESTS_WORKED_CASES_H

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "expected_boxes.h"

namespace renvik::test {

// A message box as the computation asks for it: its title, and its text with
// lines joined by '\r'.
struct WorkedBox {
  std::string title;
  std::string text;
};

struct WorkedCase {
  std::string name;  // a C identifier: it names the test, the benchmark and the fuzz input
  bool residential;
  // What the user types: Total Rise, Total Run, Max Rise, Tread Thick.
  std::string totalRise, totalRun, maxRise, treadThick;
  // What one press of Calculate shows, in order, each answered with OK.
  std::vector<WorkedBox> boxes;
  // The six results afterwards: Rise, Run, E, F, No. of Risers, No. of Treads.
  std::array<std::string, 6> results;
  // The two inputs a press may change, as they stand afterwards.
  std::string totalRunAfter, maxRiseAfter;
};

inline const WorkedBox kInvalidBox{kInvalidTitle, kInvalidText};
inline const WorkedBox kMaxRiseBox{"Code Violation!", kMaxRiseText};
inline WorkedBox RunMinimumBox(bool residential, const std::string& proposal) {
  return {"Code Violation!", RunMinimumText(residential, proposal)};
}
inline WorkedBox DesignBox(bool residential, const std::string& proposal) {
  return {"Design Violation!", DesignText(residential, proposal)};
}

inline const std::array<std::string, 6> kNoResults{};

// clang-format off
inline const std::vector<WorkedCase> kWorkedCases = {
    {"StartInputs", true, "108", "132", "8", "1.125", {},
     {"7.71", "10.15", "8.84", "6.59", "14", "13"}, "132", "8"},
    {"Commercial", false, "108", "165", "7", "1", {},
     {"6.75", "11.0", "7.75", "5.75", "16", "15"}, "165", "7"},
    {"RunMinimum", true, "108", "100", "8", "1.125",
     {RunMinimumBox(true, "117")}, kNoResults, "117", "8"},
    {"CommercialRunMinimum", false, "108", "132", "7", "1.125",
     {RunMinimumBox(false, "165")}, kNoResults, "165", "7"},
    {"Design", true, "108", "150", "8", "1.125",
     {DesignBox(true, "130")}, {"7.71", "", "8.84", "6.59", "14", "13"}, "130", "8"},
    {"CommercialDesign", false, "108", "200", "7", "1.125",
     {DesignBox(false, "165")}, {"6.75", "", "7.88", "5.63", "16", "15"}, "165", "7"},
    {"MaxRiseBelow4", true, "108", "132", "3", "1.125",
     {kMaxRiseBox}, kNoResults, "132", "7"},
    {"InvalidEntry", true, "abc", "132", "8", "1.125",
     {kInvalidBox}, kNoResults, "132", "8"},
    {"TotalRiseZero", true, "0", "132", "8", "1.125",
     {kInvalidBox}, kNoResults, "132", "8"},
    {"TreadThickOverflow", true, "108", "132", "8", "1e999",
     {kInvalidBox}, kNoResults, "132", "8"},
    {"DesignThenInvalidEntry", true, "108", "150", "8", "1e999",
     {DesignBox(true, "130"), kInvalidBox}, kNoResults, "130", "8"},
    // Fractions of an inch as builders write them, in every box.
    {"Fractions", true, "108 15/16", "132 1/2", "7 3/4", "1 1/8", {},
     {"7.26", "9.46", "8.39", "6.14", "15", "14"}, "132 1/2", "7 3/4"},
    // Total Rise 262000 with Max Rise 4: the riser loop runs to 65500 risers,
    // beyond 32767, the longest any input makes it run.
    {"WorstLoop", true, "262000", "132", "4", "1.125",
     {kInvalidBox}, kNoResults, "132", "4"},
};
// clang-format on

// Test failures name the case.
inline void PrintTo(const WorkedCase& c, std::ostream* out) { *out << c.name; }

}  // namespace renvik::test

#endif  // RENVIK_TESTS_WORKED_CASES_H
