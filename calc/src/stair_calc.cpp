// One press of Calculate. Every value is read from its field when a step
// needs it and every result is written back as text, so a later step uses
// the rounded value the user sees. Operands are read into locals before the
// arithmetic, because C++ leaves the order of argument evaluation open and the
// fields must be read in the order the rules name them.
#include <optional>
#include <string>
#include <utility>

#include "calc.h"
#include "numeric_text.h"

namespace renvik {
namespace {

using F = FieldId;

// The rules of the 1997 UBC, Section 1003.3.3.3, for one type of stairs.
struct StairTypeRules {
  // A touch above the maximum rise, so that the first estimate always falls
  // short and the loop adds at least one riser.
  double riserDivisor;
  float riseThreshold;
  double minimumRun;
  const char* runLine1;
  const char* runLine2;
  const char* designLeadIn;
};

constexpr StairTypeRules kResidential{8.001,
                                      8,
                                      9,
                                      "Run must be a minimum of 9 inches,",
                                      "if occupant load is less than 10.",
                                      "Try reducing the Total Run to about "};
constexpr StairTypeRules kCommercial{7.001,
                                     7,
                                     11,
                                     "Run must be a minimum of 11 inches,",
                                     "if occupant load is 10 or more.",
                                     "Try reducing the Total Run to "};

constexpr double kLeastMaxRise = 4;
// Written back for both types when Max Rise is too low.
constexpr Integer kMaxRiseReset = 7;
constexpr double kRisePlusRunLimit = 18;

void Show(const ShowMessage& showMessage, std::string title, std::string text) {
  if (showMessage)
    showMessage(MessageRequest{std::move(title), std::move(text), MessageStyle::OkOnly});
}

// Ends the run with the Code Violation box when Max Rise is below the least
// acceptable value. Returns whether the run goes on.
bool MaxRiseIsAcceptable(StairFields& fields, const ShowMessage& showMessage) {
  if (StrictDouble(fields.text(F::txtMaxRise)) >= kLeastMaxRise) return true;
  Show(showMessage, "Code Violation!",
       MessageLines({"Rise must be a minimum of 4 inches,", "", "(Section 1003.3.3.3 UBC, 1997.)",
                     "", "\"Max Rise\" will be re-set to 7\".", "",
                     "It may be lowered to not less than 4\"."}));
  fields.setText(F::txtMaxRise, TextOfInteger(kMaxRiseReset));
  fields.setText(F::txtRise, "");
  fields.setText(F::txtRun, "");
  return false;
}

// Finds the riser count and writes Rise, No. of Risers and No. of Treads.
void WriteRisers(StairFields& fields, const StairTypeRules& rules) {
  const double totalRise = StrictDouble(fields.text(F::txtTotalRise));
  // A negative flight is nonsense however the arithmetic turns out ("Use
  // positive, decimal numbers."), so it is refused as a zero rise is.
  if (totalRise < 0) throw CalcError(CalcFailure::Overflow);
  float riserEstimate = RoundToSingle(Divide(totalRise, rules.riserDivisor));
  float rise =
      RoundToSingle(Divide(StrictDouble(fields.text(F::txtTotalRise)), WholePart(riserEstimate)));
  WholeToInteger(riserEstimate);  // only its range check matters here

  if (rise > rules.riseThreshold) {
    // Nothing inside the loop writes a field, so Total Rise and Max Rise,
    // each read the first time the loop needs it, hold for every pass. That
    // keeps a long loop over long texts from re-reading them thousands of times.
    std::optional<double> loopTotalRise;
    std::optional<float> maxRise;
    do {
      riserEstimate = RoundToSingle(Add(riserEstimate, 1));
      if (!loopTotalRise) loopTotalRise = StrictDouble(fields.text(F::txtTotalRise));
      rise = RoundToSingle(Divide(*loopTotalRise, WholePart(riserEstimate)));
      if (!maxRise) maxRise = StrictSingle(fields.text(F::txtMaxRise));
    } while (*maxRise < rise);
  }

  fields.setText(F::txtRise, TwoPlacesOfSingle(rise));
  const Integer risers = WholeToInteger(riserEstimate);
  fields.setText(F::txtNoRisers, TextOfInteger(risers));
  fields.setText(F::txtNoTreads, TextOfInteger(SubtractInteger(risers, 1)));
}

void WriteRun(StairFields& fields) {
  const double totalRun = StrictDouble(fields.text(F::txtTotalRun));
  const double treads = StrictDouble(fields.text(F::txtNoTreads));
  const double run = Divide(totalRun, treads);
  fields.setText(F::txtRun, TwoPlacesOfDouble(run));
}

// The code minimum for the tread run, tested on the run as displayed.
// Returns whether the run goes on.
bool RunMeetsMinimum(StairFields& fields, const StairTypeRules& rules,
                     const ShowMessage& showMessage) {
  if (StrictDouble(fields.text(F::txtRun)) >= rules.minimumRun) return true;
  const float proposal =
      RoundToSingle(Multiply(StrictDouble(fields.text(F::txtNoTreads)), rules.minimumRun));
  const std::string proposalText = TextOfSingle(proposal);
  Show(showMessage, "Code Violation!",
       MessageLines({rules.runLine1, rules.runLine2, "", "(Section 1003.3.3.3 UBC, 1997)", "",
                     "Try increasing the Total Run to at least " + proposalText + "."}));
  fields.setText(F::txtTotalRun, proposalText);
  ClearResults(fields);
  return false;
}

// The design rule Rise + Run <= 18; when broken, proposes a shorter Total Run
// and blanks Run, and the calculation goes on.
void CheckRisePlusRun(StairFields& fields, const StairTypeRules& rules,
                      const ShowMessage& showMessage) {
  const double run = LeadingValue(fields.text(F::txtRun));
  const double sum = Add(run, LeadingValue(fields.text(F::txtRise)));
  if (!(sum > kRisePlusRunLimit)) return;
  const double treads = StrictDouble(fields.text(F::txtNoTreads));
  const double runPerTread =
      WholePart(Subtract(kRisePlusRunLimit, StrictDouble(fields.text(F::txtRise))));
  const float t = RoundToSingle(Multiply(treads, runPerTread));
  // t in the pattern "##0", read back as a single.
  const float proposal = RoundedWhole(t);
  const std::string proposalText = TextOfSingle(proposal);
  Show(showMessage, "Design Violation!",
       MessageLines(
           {"Rise plus Run should equal 17 to 18.", rules.designLeadIn + proposalText + "."}));
  fields.setText(F::txtRun, "");
  fields.setText(F::txtTotalRun, proposalText);
}

void WriteLayoutDimensions(StairFields& fields) {
  // Tread Thick. is read leniently: an empty or odd entry counts as 0.
  const double riseForE = LeadingValue(fields.text(F::txtRise));
  const double e = Add(riseForE, LeadingValue(fields.text(F::txtTreadThick)));
  fields.setText(F::txtE, TwoPlacesOfDouble(e));
  const double riseForF = LeadingValue(fields.text(F::txtRise));
  const double f = Subtract(riseForF, LeadingValue(fields.text(F::txtTreadThick)));
  fields.setText(F::txtF, TwoPlacesOfDouble(f));
}

void Calculate(StairFields& fields, const ShowMessage& showMessage) {
  const StairTypeRules& rules = fields.IsResidential() ? kResidential : kCommercial;
  if (!MaxRiseIsAcceptable(fields, showMessage)) return;
  WriteRisers(fields, rules);
  WriteRun(fields);
  if (!RunMeetsMinimum(fields, rules, showMessage)) return;
  CheckRisePlusRun(fields, rules, showMessage);
  WriteLayoutDimensions(fields);
}

}  // namespace

void cmdCalculate_Click(StairFields& fields, const ShowMessage& showMessage) {
  try {
    Calculate(fields, showMessage);
  } catch (const CalcError&) {
    // Only the three numbered failures exist as CalcError.
    try {
      Show(showMessage, "ERROR: Invalid Entry!",
           MessageLines({"You have entered an incorrect or uncalculable value.", "",
                         "Do not use this program with a \"Total Rise\" of less than 8\".",
                         "(Actually, you have to use a minimum of 8.001 for Residential.)", "",
                         "The UBC is ambiguous for a Total Rise of 7\" to 8\" (Commercial).", "",
                         "Use positive, decimal numbers.", "",
                         "Please correct the entry and continue."}));
      ClearResults(fields);
    } catch (...) {
      // Nothing more can be done for this press; the window stays usable.
    }
  } catch (...) {
    // Any other failure (out of memory, a failing field model or message box)
    // shows nothing and clears nothing.
  }
}

}  // namespace renvik
