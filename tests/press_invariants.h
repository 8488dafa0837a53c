// What any press of Calculate and any choice of stair type may do to the
// fields, whatever they held: the rules the hostile-input tests and the fuzz
// target both check. No test framework here, so that the fuzz target can use
// it; each check returns the rules it found broken, as readable lines.
#ifndef RENVIK_TESTS_PRESS_INVARIANTS_H
#define RENVIK_TESTS_PRESS_INVARIANTS_H

#include <charconv>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "calc.h"
#include "memory_fields.h"

namespace renvik::test {

inline bool IsDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// "#0.0#": digits, a point, one or two digits, maybe a leading minus.
inline bool IsTwoPlaceForm(std::string_view s) {
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  const std::size_t point = s.find('.');
  if (point == std::string_view::npos) return false;
  const std::string_view fraction = s.substr(point + 1);
  return IsDigits(s.substr(0, point)) && IsDigits(fraction) && fraction.size() <= 2;
}

inline bool IsWholeForm(std::string_view s) {
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  return IsDigits(s);
}

// A field's text for a message: quoted, cut short when long, with its length.
inline std::string Quoted(FieldId id, const std::string& text) {
  std::string line = std::string(FieldName(id)) + " '" + text.substr(0, 40) + "'";
  if (text.size() > 40) {
    char length[24] = {};
    char* end = std::to_chars(std::begin(length), std::end(length), text.size()).ptr;
    line += "... (" + std::string(std::begin(length), end) + " bytes)";
  }
  return line;
}

inline void CheckUnchanged(const FieldTexts& before, const MemoryFields& after, FieldId id,
                           std::vector<std::string>& broken) {
  if (after[id] != before[Index(id)]) {
    broken.push_back(Quoted(id, after[id]) + " changed from " + Quoted(id, before[Index(id)]));
  }
}

// One press of Calculate on `fields`, checked.
struct CheckedPress {
  std::vector<std::string> titles;  // the boxes the press showed, in order
  std::vector<std::string> broken;  // every rule the press broke; empty when none
};

inline CheckedPress CheckPress(MemoryFields& fields) {
  using F = FieldId;
  const FieldTexts before = fields.texts();
  const bool wasResidential = fields.IsResidential();
  MessageRecorder recorder(fields);
  CheckedPress press;
  std::vector<std::string>& broken = press.broken;
  try {
    cmdCalculate_Click(fields, recorder.callback());
  } catch (...) {
    broken.push_back("cmdCalculate_Click let an exception escape");
  }

  static const std::set<std::string> kTitles = {"Code Violation!", "Design Violation!",
                                                "ERROR: Invalid Entry!"};
  press.titles = recorder.titles();
  const std::vector<std::string>& titles = press.titles;
  if (titles.size() > 2) broken.push_back("more than two boxes in one press");
  for (const std::string& title : titles) {
    if (kTitles.count(title) == 0) broken.push_back("a box titled '" + title + "'");
  }

  if (fields.IsResidential() != wasResidential) broken.push_back("the stair type changed");
  CheckUnchanged(before, fields, F::txtTotalRise, broken);
  CheckUnchanged(before, fields, F::txtTreadThick, broken);
  if (fields[F::txtMaxRise] != before[Index(F::txtMaxRise)]) {
    if (fields[F::txtMaxRise] != "7") {
      broken.push_back("Max Rise re-set to something other than 7: " +
                       Quoted(F::txtMaxRise, fields[F::txtMaxRise]));
    }
    if (titles != std::vector<std::string>{"Code Violation!"}) {
      broken.push_back("Max Rise re-set without a single Code Violation box");
    }
  }
  if (fields[F::txtTotalRun] != before[Index(F::txtTotalRun)]) {
    // Only a proposal replaces Total Run, and a proposal is a whole, positive
    // number that a box of this press offered.
    const std::string& proposal = fields[F::txtTotalRun];
    if (titles.empty()) broken.push_back("Total Run replaced without a box");
    if (!IsDigits(proposal) || proposal.find_first_not_of('0') == std::string::npos) {
      broken.push_back("Total Run replaced by what is not a whole, positive number: " +
                       Quoted(F::txtTotalRun, proposal));
    }
    bool offered = false;
    for (const ShownBox& box : recorder.boxes()) {
      const std::string& text = box.request.text;
      const std::string ending = " " + proposal + ".";
      offered = offered || (text.size() >= ending.size() &&
                            text.compare(text.size() - ending.size(), ending.size(), ending) == 0);
    }
    if (!offered) broken.push_back("no box offered the new " + Quoted(F::txtTotalRun, proposal));
  }

  // A result the press wrote is empty or in its display form; one it did not
  // write (the Max Rise box leaves four of them) is as it was.
  for (F id : {F::txtRise, F::txtRun, F::txtE, F::txtF, F::txtNoRisers, F::txtNoTreads}) {
    const std::string& shown = fields[id];
    const bool twoPlaces = id != F::txtNoRisers && id != F::txtNoTreads;
    const bool inForm = twoPlaces ? IsTwoPlaceForm(shown) : IsWholeForm(shown);
    if (!(shown.empty() || inForm || shown == before[Index(id)])) {
      broken.push_back("a result not in its display form: " + Quoted(id, shown));
    }
  }
  return press;
}

// Choosing a stair type: the type and its Max Rise, and nothing else.
inline std::vector<std::string> CheckTypeSelection(MemoryFields& fields, bool residential) {
  const FieldTexts before = fields.texts();
  std::vector<std::string> broken;
  try {
    if (residential) {
      optResidential_Click(fields);
    } else {
      optCommercial_Click(fields);
    }
  } catch (...) {
    broken.push_back("choosing the stair type let an exception escape");
  }
  if (fields.IsResidential() != residential) broken.push_back("the stair type was not set");
  const std::string maxRise = residential ? "8" : "7";
  if (fields[FieldId::txtMaxRise] != maxRise) {
    broken.push_back("Max Rise not set to " + maxRise + ": " +
                     Quoted(FieldId::txtMaxRise, fields[FieldId::txtMaxRise]));
  }
  for (FieldId id : kAllFields) {
    if (id != FieldId::txtMaxRise) CheckUnchanged(before, fields, id, broken);
  }
  return broken;
}

}  // namespace renvik::test

#endif  // RENVIK_TESTS_PRESS_INVARIANTS_H
