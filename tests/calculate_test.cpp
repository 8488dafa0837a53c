// Presses of Calculate on an in-memory field model: results, message boxes
// with their exact texts, what the fields show while a box is up, the order
// of writes, and sequences of presses.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <stdexcept>

#include "memory_fields.h"
#include "type_inputs.h"
#include "worked_cases.h"

namespace renvik::test {
namespace {

using F = FieldId;

// Holds a message box as the cases compare it, by title and exact text. The style is left out of
// the equality because Press checks it for each box.
struct Box {
  std::string title;
  std::string text;
  bool operator==(const Box& other) const { return title == other.title && text == other.text; }
};

// Lets a failed comparison print the box. The carriage returns between the message lines would
// make a terminal overwrite its own output, so a copy with '|' in their place is printed and the
// compared text stays as it was.
std::ostream& operator<<(std::ostream& out, const Box& box) {
  std::string text = box.text;
  for (char& c : text) {
    if (c == '\r') c = '|';
  }
  return out << box.title << " [" << text << "]";
}

const Box kInvalid{kInvalidTitle, kInvalidText};
const Box kMaxRiseTooLow{"Code Violation!", kMaxRiseText};

// The proposal is the Total Run the box offers, as text: number of treads times the least run.
// With 13 treads Residential gives 13 x 9 = 117, and with 15 treads Commercial gives 15 x 11 =
// 165.
Box RunMinimum(bool residential, const std::string& proposal) {
  return {"Code Violation!", RunMinimumText(residential, proposal)};
}

// Here the proposal is a Total Run that brings rise plus run back to 18 or less, such as 130 for
// 13 treads: a run of 10.0 beside a rise of 7.71 makes 17.71.
Box Design(bool residential, const std::string& proposal) {
  return {"Design Violation!", DesignText(residential, proposal)};
}

// One-letter names keep a row of inputs on one line; both are plain bools for the residential
// member.
constexpr bool R = true;   // Residential
constexpr bool C = false;  // Commercial

// Rows fill this by position, as in {R, "108", "132", "8", "1.125"}. The four texts share one
// type, so swapping two of them still compiles and quietly tests something else.
struct Inputs {
  bool residential;
  std::string totalRise, totalRun, maxRise, treadThick;
};

// The six results in display order: Rise, Run, E, F, No. of Risers, No. of Treads.
struct Results {
  // Kept as displayed text, not numbers, so the comparison also covers rounding and trailing
  // zeros: "8.0" and "8" are different results.
  std::string rise, run, e, f, risers, treads;
  bool operator==(const Results& o) const {
    return rise == o.rise && run == o.run && e == o.e && f == o.f && risers == o.risers &&
           treads == o.treads;
  }
};

// Quotes each value so that a cleared field shows up as '' in a failure message.
std::ostream& operator<<(std::ostream& out, const Results& r) {
  return out << "Rise '" << r.rise << "' Run '" << r.run << "' E '" << r.e << "' F '" << r.f
             << "' Risers '" << r.risers << "' Treads '" << r.treads << "'";
}

// What a run minimum or invalid entry box leaves behind. The Max Rise box is different: it empties
// only Rise and Run.
const Results kCleared{"", "", "", "", "", ""};

Results ResultsOf(const MemoryFields& fields) {
  return {fields[F::txtRise], fields[F::txtRun],      fields[F::txtE],
          fields[F::txtF],    fields[F::txtNoRisers], fields[F::txtNoTreads]};
}

// What the user typed is not the computation's writing.
void Type(MemoryFields& fields, const Inputs& in) {
  renvik::test::TypeInputs(fields, in);
  fields.clearWrites();
}

// Presses Calculate, answering every box with OK.
std::vector<Box> Press(MemoryFields& fields) {
  // The recorder takes the fields as well as the boxes, because it also keeps what they showed at
  // each box. Press drops that part; tests that need it use a recorder of their own.
  MessageRecorder recorder(fields);
  cmdCalculate_Click(fields, recorder.callback());
  std::vector<Box> boxes;
  for (const ShownBox& shown : recorder.boxes()) {
    // EXPECT, not ASSERT: a failing ASSERT returns without a value, which does not compile in a
    // function that returns a vector.
    EXPECT_EQ(shown.request.style, MessageStyle::OkOnly);
    boxes.push_back({shown.request.title, shown.request.text});
  }
  return boxes;
}

// One press on fresh fields and what must be true after it. The name is a bare pointer, so the
// string behind it has to outlive the case.
struct CalcCase {
  const char* name;
  Inputs in;
  // In the order shown; an empty list means that no box may appear.
  std::vector<Box> boxes;
  Results out;
  // The two inputs that a press may change, as they stand afterwards.
  std::string totalRunAfter;
  // Equal to the typed text, blanks included, unless the press replaced it: " 8" stays " 8", while
  // "3.999" becomes "7".
  std::string maxRiseAfter;
};

// Each case gets its own fields, so no result carries over from one to the next, and EXPECT lets
// the remaining cases run after a mismatch.
void RunCases(const std::vector<CalcCase>& cases) {
  for (const CalcCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFields fields;
    Type(fields, c.in);
    // Has to come before the checks below, which look at the state the press leaves.
    EXPECT_EQ(Press(fields), c.boxes);
    EXPECT_EQ(ResultsOf(fields), c.out);
    EXPECT_EQ(fields[F::txtTotalRun], c.totalRunAfter);
    EXPECT_EQ(fields[F::txtMaxRise], c.maxRiseAfter);
    // No road through the calculation may touch Total Rise, Tread Thick. or the stair type,
    // whichever box comes up.
    EXPECT_EQ(fields[F::txtTotalRise], c.in.totalRise);
    EXPECT_EQ(fields[F::txtTreadThick], c.in.treadThick);
    EXPECT_EQ(fields.IsResidential(), c.in.residential);
  }
}

// Turns a shared worked case into this file's form. The name pointer is borrowed from the
// argument, so pass a reference into the lasting table, not a temporary or a copy made by a loop.
CalcCase FromWorked(const WorkedCase& c) {
  std::vector<Box> boxes;
  for (const WorkedBox& box : c.boxes) boxes.push_back({box.title, box.text});
  // Indexed in display order: Rise, Run, E, F, risers, treads.
  const auto& r = c.results;
  return {c.name.c_str(),  {c.residential, c.totalRise, c.totalRun, c.maxRise, c.treadThick},
          boxes,           {r[0], r[1], r[2], r[3], r[4], r[5]},
          c.totalRunAfter, c.maxRiseAfter};
}

// The start inputs, a road to each box, and the longest riser loop.
TEST(CalculateTest, WorkedCases) {
  std::vector<CalcCase> cases;
  // By reference, since FromWorked keeps a pointer to the name; a copy in the loop variable would
  // leave it dangling once RunCases starts.
  for (const WorkedCase& c : kWorkedCases) cases.push_back(FromWorked(c));
  RunCases(cases);
}

// The numbers for 108, 132 and 1.125: 14 risers of 108 / 14 = 7.71, one tread fewer, a run of 132
// / 13 = 10.15, then E = 7.71 + 1.125 = 8.84 and F = 7.71 - 1.125 = 6.59. Several rows sit right
// on a limit, where a change from < to <= would show.
TEST(CalculateTest, FlightsThatPassEveryCheck) {
  RunCases({
      {"a riser equal to Max Rise is accepted",
       {R, "120", "132", "8", "1.125"},
       {},
       {"8.0", "9.43", "9.13", "6.88", "15", "14"},
       "132",
       "8"},
      {"a Max Rise above the threshold still adds a riser",
       {R, "108", "132", "9", "1.125"},
       {},
       {"7.71", "10.15", "8.84", "6.59", "14", "13"},
       "132",
       "9"},
      {"the estimate is single precision",
       {R, "104.0129999", "132", "9", "1.125"},
       {},
       {"7.43", "10.15", "8.56", "6.31", "14", "13"},
       "132",
       "9"},
      {"empty Tread Thick. counts as 0",
       {R, "108", "132", "8", ""},
       {},
       {"7.71", "10.15", "7.71", "7.71", "14", "13"},
       "132",
       "8"},
      {"odd Tread Thick. counts as 0",
       {R, "108", "132", "8", "abc"},
       {},
       {"7.71", "10.15", "7.71", "7.71", "14", "13"},
       "132",
       "8"},
      {"Tread Thick. is read leniently",
       {R, "108", "132", "8", "1.125in"},
       {},
       {"7.71", "10.15", "8.84", "6.59", "14", "13"},
       "132",
       "8"},
      {"a fraction in Tread Thick. is its value, as \"1.125\" is",
       {R, "108", "132", "8", "1 1/8"},
       {},
       {"7.71", "10.15", "8.84", "6.59", "14", "13"},
       "132",
       "8"},
      {"a run equal to the minimum passes",
       {R, "108", "117", "8", "1.125"},
       {},
       {"7.71", "9.0", "8.84", "6.59", "14", "13"},
       "117",
       "8"},
      {"the displayed run is tested: 8.996 shows 9.0",
       {R, "108", "116.948", "8", "1.125"},
       {},
       {"7.71", "9.0", "8.84", "6.59", "14", "13"},
       "116.948",
       "8"},
      {"a sum of exactly 18 passes",
       {R, "120", "140", "8", "1.125"},
       {},
       {"8.0", "10.0", "9.13", "6.88", "15", "14"},
       "140",
       "8"},
      {"blanks around the numbers",
       {R, " 108 ", "132 ", " 8", "1.125"},
       {},
       {"7.71", "10.15", "8.84", "6.59", "14", "13"},
       "132 ",
       " 8"},
  });
}

// The limit is 4 itself: 3.999 is replaced by 7, while 4 goes on to the calculation. There 108 / 4
// gives 27 risers and 26 treads, 132 / 26 is too short a run, and the proposal is 26 x 9 = 234.
// Text that is not a number gets the invalid entry box and stays as typed.
TEST(CalculateTest, MaxRiseGuard) {
  RunCases({
      {"re-set to 7 for Residential too, and for negative values",
       {R, "108", "132", "-8", "1"},
       {kMaxRiseTooLow},
       kCleared,
       "132",
       "7"},
      {"Commercial Max Rise below 4",
       {C, "108", "132", "3.999", "1"},
       {kMaxRiseTooLow},
       kCleared,
       "132",
       "7"},
      {"Max Rise 4 is acceptable",
       {R, "108", "132", "4", "1.125"},
       {RunMinimum(R, "234")},
       kCleared,
       "234",
       "4"},
      {"Max Rise that is not a number",
       {R, "108", "132", "abc", "1.125"},
       {kInvalid},
       kCleared,
       "132",
       "abc"},
      {"empty Max Rise", {R, "108", "132", "", "1.125"}, {kInvalid}, kCleared, "132", ""},
      {"Max Rise beyond the single range fails at the loop",
       {R, "108", "132", "1e39", "1.125"},
       {kInvalid},
       kCleared,
       "132",
       "1e39"},
  });
}

// Each row ends in the one invalid entry box, empty results and untouched inputs. For the two rows
// about 32767, 300000 / 8 is 37500 and 230000 / 7 is about 32857, both above it.
TEST(CalculateTest, EntriesThatCannotBeCalculated) {
  RunCases({
      {"Total Rise 8 has no whole riser",
       {R, "8", "132", "8", "1.125"},
       {kInvalid},
       kCleared,
       "132",
       "8"},
      {"Total Rise -0", {R, "-0", "132", "8", "1.125"}, {kInvalid}, kCleared, "132", "8"},
      {"Total Rise empty", {R, "", "132", "8", "1.125"}, {kInvalid}, kCleared, "132", "8"},
      {"Total Rise too small for a riser",
       {R, "1e-300", "132", "8", "1.125"},
       {kInvalid},
       kCleared,
       "132",
       "8"},
      {"Total Rise whose estimate overflows a single",
       {R, "1e308", "132", "8", "1.125"},
       {kInvalid},
       kCleared,
       "132",
       "8"},
      {"Total Rise 300000: estimate beyond 32767",
       {R, "300000", "132", "8", "1.125"},
       {kInvalid},
       kCleared,
       "132",
       "8"},
      {"Commercial Total Rise 230000: estimate beyond 32767",
       {C, "230000", "132", "7", "1"},
       {kInvalid},
       kCleared,
       "132",
       "7"},
      {"Total Run not a number",
       {R, "108", "132in", "8", "1.125"},
       {kInvalid},
       kCleared,
       "132in",
       "8"},
      {"Total Run empty", {R, "108", "", "8", "1.125"}, {kInvalid}, kCleared, "", "8"},
      {"Total Run beyond the double range",
       {R, "108", "1e999", "8", "1.125"},
       {kInvalid},
       kCleared,
       "1e999",
       "8"},
  });
}

// A negative Total Rise is refused the way a zero rise is, whatever the other
// entries, rather than calculated into nonsense.
TEST(CalculateTest, NegativeTotalRiseIsAnInvalidEntry) {
  // The refusal belongs to Total Rise alone. A negative Total Run with a positive rise goes on to
  // the run check and gets a proposal, as the RunMinimum cases expect.
  RunCases({
      {"-108", {R, "-108", "132", "8", "1.125"}, {kInvalid}, kCleared, "132", "8"},
      {"-108 with a negative Total Run",
       {R, "-108", "-150", "8", "1.125"},
       {kInvalid},
       kCleared,
       "-150",
       "8"},
      {"-112.01", {R, "-112.01", "132", "8", "1.125"}, {kInvalid}, kCleared, "132", "8"},
      {"-112.01 with Max Rise 100",
       {R, "-112.01", "132", "100", "1.125"},
       {kInvalid},
       kCleared,
       "132",
       "100"},
      {"Commercial -108", {C, "-108", "165", "7", "1"}, {kInvalid}, kCleared, "165", "7"},
      {"-1e-300", {R, "-1e-300", "132", "8", "1.125"}, {kInvalid}, kCleared, "132", "8"},
  });
}

// A fraction of an inch in any box calculates as its decimal does, on every
// road: the same boxes, results and proposals.
TEST(CalculateTest, AFractionCalculatesAsItsDecimal) {
  // Both halves of a pair must describe the same stair. The pairs cover both stair types, the "1
  // 1/8" and "1-1/8" spellings, improper fractions, and the roads that end in a box.
  const struct {
    Inputs fraction;
    Inputs decimal;
  } cases[] = {
      {{R, "108 1/2", "132", "8", "1.125"}, {R, "108.5", "132", "8", "1.125"}},
      {{R, "108-1/2", "132", "8", "1.125"}, {R, "108.5", "132", "8", "1.125"}},
      {{R, "217/2", "132", "8", "1.125"}, {R, "108.5", "132", "8", "1.125"}},
      {{R, "108", "132 1/4", "8", "1.125"}, {R, "108", "132.25", "8", "1.125"}},
      {{R, "108", "100 1/2", "8", "1.125"}, {R, "108", "100.5", "8", "1.125"}},
      {{R, "108", "150 3/4", "8", "1.125"}, {R, "108", "150.75", "8", "1.125"}},
      {{R, "108", "132", "7 1/2", "1.125"}, {R, "108", "132", "7.5", "1.125"}},
      {{R, "108", "132", "3 3/4", "1.125"}, {R, "108", "132", "3.75", "1.125"}},
      {{C, "108", "165", "6 7/8", "1"}, {C, "108", "165", "6.875", "1"}},
      {{R, "108", "132", "8", "3/4"}, {R, "108", "132", "8", "0.75"}},
      {{R, "108", "132", "8", "1-1/8"}, {R, "108", "132", "8", "1.125"}},
      {{R, "108", "132", "8", "1 1/8 in"}, {R, "108", "132", "8", "1.125in"}},
      {{R, "108 15/16", "132 1/16", "7 15/16", "1 1/16"},
       {R, "108.9375", "132.0625", "7.9375", "1.0625"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fraction.totalRise + " | " + c.fraction.totalRun + " | " + c.fraction.maxRise +
                 " | " + c.fraction.treadThick);
    MemoryFields withFraction;
    MemoryFields withDecimal;
    Type(withFraction, c.fraction);
    Type(withDecimal, c.decimal);
    // The decimal entry sets the expectation and the fraction is measured against it, so no
    // results need to be written out here.
    const std::vector<Box> boxes = Press(withDecimal);
    EXPECT_EQ(Press(withFraction), boxes);
    // Without this a pair would also pass if both spellings were refused, since two invalid entry
    // boxes are equal too.
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), kInvalid), 0);  // a road with a calculation
    EXPECT_EQ(ResultsOf(withFraction), ResultsOf(withDecimal));
    // Compares whether the press replaced the field, not the texts: an untouched "132 1/4" and
    // "132.25" differ as strings although both are right. The proposals themselves are compared
    // through the box texts above.
    EXPECT_EQ(withFraction[F::txtTotalRun] == c.fraction.totalRun,
              withDecimal[F::txtTotalRun] == c.decimal.totalRun);
    EXPECT_EQ(withFraction[F::txtMaxRise] == c.fraction.maxRise,
              withDecimal[F::txtMaxRise] == c.decimal.maxRise);
  }
}

// What only looks like a fraction is an invalid entry in every box, the
// lenient Tread Thick. included.
TEST(CalculateTest, ANearMissFractionIsAnInvalidEntry) {
  // Six texts in four boxes make 24 cases, with one bad entry at a time.
  for (const char* text : {"1 9/8", "1 1/0", "1 1 / 8", "108 1/", "- 1/8", "1234567890/2"}) {
    for (F id : {F::txtTotalRise, F::txtTotalRun, F::txtMaxRise, F::txtTreadThick}) {
      SCOPED_TRACE(std::string(FieldName(id)) + " '" + text + "'");
      // Built anew for each case, so the bad text from the previous box does not stay behind and
      // hide which field was refused.
      Inputs in{R, "108", "132", "8", "1.125"};
      if (id == F::txtTotalRise) in.totalRise = text;
      if (id == F::txtTotalRun) in.totalRun = text;
      if (id == F::txtMaxRise) in.maxRise = text;
      if (id == F::txtTreadThick) in.treadThick = text;
      // The expected Total Run and Max Rise come from the entry itself, because a refused press
      // must leave the bad text there for the user to correct.
      RunCases({{"near miss", in, {kInvalid}, kCleared, in.totalRun, in.maxRise}});
    }
  }
  // The second row is the counterpart of "1 1/8 in", which Tread Thick. accepts: trailing text
  // after a fraction is refused in Total Run.
  RunCases({
      {"a negative fraction of Total Rise",
       {R, "-108 1/2", "132", "8", "1.125"},
       {kInvalid},
       kCleared,
       "132",
       "8"},
      {"a fraction and more in a strict box",
       {R, "108", "132 1/2 in", "8", "1.125"},
       {kInvalid},
       kCleared,
       "132 1/2 in",
       "8"},
  });
}

// The least run is 9 for Residential and 11 for Commercial. Commercial 108 gives 15 treads, so 150
// / 15 = 10.0 is short and 15 x 11 = 165 is proposed; Max Rise 6 gives 17 treads and 17 x 9 = 153.
// The proposal goes into Total Run and all six results are emptied.
TEST(CalculateTest, RunMinimum) {
  RunCases({
      {"Commercial run 10.0",
       {C, "108", "150", "7", "1.125"},
       {RunMinimum(C, "165")},
       kCleared,
       "165",
       "7"},
      {"Max Rise 6 adds risers until the run is too short",
       {R, "108", "132", "6", "1.125"},
       {RunMinimum(R, "153")},
       kCleared,
       "153",
       "6"},
      {"a negative Total Run gets a positive proposal",
       {R, "108", "-132", "8", "1.125"},
       {RunMinimum(R, "117")},
       kCleared,
       "117",
       "8"},
  });
}

// The limit is 18 for rise plus run: 140.14 / 14 shows 10.01, and with a rise of 8.0 that is
// 18.01. Unlike the run minimum box, this one empties Run alone and the other results are still
// worked out.
TEST(CalculateTest, RisePlusRun) {
  RunCases({
      {"a sum just above 18",
       {R, "120", "140.14", "8", "1.125"},
       {Design(R, "140")},
       {"8.0", "", "9.13", "6.88", "15", "14"},
       "140",
       "8"},
      {"Total Rise 8.001: two risers of 4.0",
       {R, "8.001", "132", "8", "1.125"},
       {Design(R, "14")},
       {"4.0", "", "5.13", "2.88", "2", "1"},
       "14",
       "8"},
      {"Commercial Total Rise 7.5: two risers of 3.75",
       {C, "7.5", "132", "7", "1.125"},
       {Design(C, "14")},
       {"3.75", "", "4.88", "2.63", "2", "1"},
       "14",
       "7"},
  });
}

// What the fields show at the moment a box is up.
TEST(BoxMomentTest, DesignBoxShowsRunAndTheOldE) {
  MemoryFields fields = MemoryFields::AtStart();
  // A thickness of 1 makes the first E 7.71 + 1 = 8.71. The second press uses 1.125 and ends at
  // 8.84, so the old and the new E can be told apart while the box is up.
  fields.set(F::txtTreadThick, "1");
  ASSERT_TRUE(Press(fields).empty());
  ASSERT_EQ(fields[F::txtE], "8.71");

  fields.set(F::txtTotalRun, "150");
  fields.set(F::txtTreadThick, "1.125");
  MessageRecorder recorder(fields);
  cmdCalculate_Click(fields, recorder.callback());
  ASSERT_EQ(recorder.titles(), std::vector<std::string>{"Design Violation!"});
  // The fields as they stood when the box appeared, not after the press: the run of 150 / 13 =
  // 11.54 is still there and Total Run is not yet replaced.
  const FieldTexts& atBox = recorder.boxes()[0].fieldsAtBox;
  EXPECT_EQ(atBox[Index(F::txtRun)], "11.54");
  EXPECT_EQ(atBox[Index(F::txtE)], "8.71");
  EXPECT_EQ(atBox[Index(F::txtTotalRun)], "150");
  // Once the box is answered, Run is emptied, Total Run takes the proposal and E is written.
  EXPECT_EQ(fields[F::txtRun], "");
  EXPECT_EQ(fields[F::txtE], "8.84");
  EXPECT_EQ(fields[F::txtTotalRun], "130");
}

TEST(BoxMomentTest, MaxRiseBoxKeepsEarlierResults) {
  MemoryFields fields = MemoryFields::AtStart();
  ASSERT_TRUE(Press(fields).empty());
  const Results earlier = ResultsOf(fields);

  fields.set(F::txtMaxRise, "3");
  MessageRecorder recorder(fields);
  cmdCalculate_Click(fields, recorder.callback());
  ASSERT_EQ(recorder.boxes().size(), 1u);
  // Starts from the fields after the press and puts back the three that change once the box is
  // answered. Comparing the whole set then also proves that no other field moved.
  FieldTexts expectedAtBox = fields.texts();
  expectedAtBox[Index(F::txtMaxRise)] = "3";
  expectedAtBox[Index(F::txtRise)] = earlier.rise;
  expectedAtBox[Index(F::txtRun)] = earlier.run;
  EXPECT_EQ(recorder.boxes()[0].fieldsAtBox, expectedAtBox);

  // Only Rise and Run are emptied; E, F and the counts of the earlier press stay on screen.
  EXPECT_EQ(ResultsOf(fields), (Results{"", "", "8.84", "6.59", "14", "13"}));
  EXPECT_EQ(fields[F::txtMaxRise], "7");
}

TEST(BoxMomentTest, RunMinimumBoxShowsTheShortRun) {
  MemoryFields fields = MemoryFields::AtStart();
  fields.set(F::txtTotalRun, "100");
  MessageRecorder recorder(fields);
  cmdCalculate_Click(fields, recorder.callback());
  ASSERT_EQ(recorder.boxes().size(), 1u);
  const FieldTexts& atBox = recorder.boxes()[0].fieldsAtBox;
  EXPECT_EQ(atBox[Index(F::txtTotalRun)], "100");
  // 100 / 13, below the least run of 9. Run, Rise and the counts are written before this check, E
  // and F after it, which is why E is still empty.
  EXPECT_EQ(atBox[Index(F::txtRun)], "7.69");
  EXPECT_EQ(atBox[Index(F::txtRise)], "7.71");
  EXPECT_EQ(atBox[Index(F::txtNoRisers)], "14");
  EXPECT_EQ(atBox[Index(F::txtNoTreads)], "13");
  EXPECT_EQ(atBox[Index(F::txtE)], "");
  EXPECT_EQ(ResultsOf(fields), kCleared);
}

// A failure leaves on screen, while its box is up, what the steps before it
// wrote; the earlier press's results show where nothing was written yet.
TEST(BoxMomentTest, InvalidEntryBoxShowsWhatWasWrittenBeforeTheFailure) {
  struct FailureCase {
    const char* name;
    Inputs in;
    Results atBox;
  };
  // Made with Total Rise 120, so that the Rise, Run, E, F and counts differ from those of 108 and
  // each expected row shows how far the failing press got.
  const Results earlier{"8.0", "9.43", "9.13", "6.88", "15", "14"};
  // In the third row 262000 / 8 = 32750 still fits, so Rise is written; at 4.0 a riser the count
  // would be 65500, and the press fails there. In the last row Run is already new while E and F
  // are old.
  const FailureCase cases[] = {
      {"estimate beyond 32767 (before any write)", {R, "300000", "132", "8", "1.125"}, earlier},
      {"Max Rise beyond the single range (at the loop)",
       {R, "108", "132", "1e39", "1.125"},
       earlier},
      {"too many risers (after Rise)",
       {R, "262000", "132", "4", "1.125"},
       {"4.0", "9.43", "9.13", "6.88", "15", "14"}},
      {"Total Run not a number (after the counts)",
       {R, "108", "abc", "8", "1.125"},
       {"7.71", "9.43", "9.13", "6.88", "14", "13"}},
      {"Tread Thick. too large (after the checks)",
       {R, "108", "132", "8", "1e999"},
       {"7.71", "10.15", "9.13", "6.88", "14", "13"}},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFields fields = MemoryFields::AtStart();
    fields.set(F::txtTotalRise, "120");
    ASSERT_TRUE(Press(fields).empty());
    ASSERT_EQ(ResultsOf(fields), earlier);

    // Replaces the inputs but not the results, so the earlier ones are still in the fields when
    // the failing press starts.
    Type(fields, c.in);
    MessageRecorder recorder(fields);
    cmdCalculate_Click(fields, recorder.callback());
    ASSERT_EQ(recorder.titles(), std::vector<std::string>{kInvalidTitle});
    const FieldTexts& atBox = recorder.boxes()[0].fieldsAtBox;
    EXPECT_EQ((Results{atBox[Index(F::txtRise)], atBox[Index(F::txtRun)], atBox[Index(F::txtE)],
                       atBox[Index(F::txtF)], atBox[Index(F::txtNoRisers)],
                       atBox[Index(F::txtNoTreads)]}),
              c.atBox);
    // The same end for each failure, however many fields had been written by then.
    EXPECT_EQ(ResultsOf(fields), kCleared);
  }
}

// `a` followed by `b`.
std::vector<F> Then(std::vector<F> a, const std::vector<F>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The order in which a press writes the fields.
TEST(WriteOrderTest, EachRoadWritesInItsOrder) {
  // Starts from the start inputs with three of them replaced; writes lists the fields in the order
  // expected, and a field written twice appears twice.
  struct WriteCase {
    const char* name;
    const char* totalRise;
    const char* totalRun;
    const char* maxRise;
    std::vector<F> writes;
  };
  // The emptying that follows a run minimum or invalid entry box, in display order. The max rise
  // road does not use it.
  const std::vector<F> clear = {F::txtRise, F::txtRun,      F::txtE,
                                F::txtF,    F::txtNoRisers, F::txtNoTreads};
  // The design road writes Run twice, first the value and then the blank, and Total Run after
  // that. Moving the blank before the box would change what the user sees while it is up.
  const WriteCase cases[] = {
      {"no box",
       "108",
       "132",
       "8",
       {F::txtRise, F::txtNoRisers, F::txtNoTreads, F::txtRun, F::txtE, F::txtF}},
      {"design",
       "108",
       "150",
       "8",
       {F::txtRise, F::txtNoRisers, F::txtNoTreads, F::txtRun, F::txtRun, F::txtTotalRun, F::txtE,
        F::txtF}},
      {"max rise", "108", "132", "3", {F::txtMaxRise, F::txtRise, F::txtRun}},
      {"run minimum", "108", "100", "8",
       Then({F::txtRise, F::txtNoRisers, F::txtNoTreads, F::txtRun, F::txtTotalRun}, clear)},
      {"failure at the riser count", "262000", "132", "4", Then({F::txtRise}, clear)},
      {"failure at the first read", "abc", "132", "8", clear},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFields fields = MemoryFields::AtStart();
    fields.set(F::txtTotalRise, c.totalRise);
    fields.set(F::txtTotalRun, c.totalRun);
    fields.set(F::txtMaxRise, c.maxRise);
    Press(fields);
    std::vector<F> written;
    // Keeps the field and drops the text, since the values are covered by the cases above.
    for (const auto& write : fields.writes()) written.push_back(write.first);
    EXPECT_EQ(written, c.writes);
  }
}

// The order in which a press reads the fields: each read at its own step.
TEST(ReadOrderTest, EachRoadReadsInItsOrder) {
  struct ReadCase {
    const char* name;
    const char* totalRun;
    std::vector<F> reads;
  };
  // Run and the number of treads are read back from the fields, so the checks work on the rounded
  // text the user sees. That is why 116.948 / 13 = 8.996, shown as 9.0, passes the least run.
  const std::vector<F> toTheRunCheck = {F::txtMaxRise,   F::txtTotalRise, F::txtTotalRise,
                                        F::txtTotalRise, F::txtMaxRise,   F::txtTotalRun,
                                        F::txtNoTreads,  F::txtRun};
  // E and F each read Rise and Tread Thick. again, so both pairs appear.
  const std::vector<F> layout = {F::txtRise, F::txtTreadThick, F::txtRise, F::txtTreadThick};
  // The no box road reads Run and Rise once more for the sum. The design road then reads the
  // treads and Rise for its proposal, and the run minimum road stops after reading the treads.
  const ReadCase cases[] = {
      {"no box", "132", Then(Then(toTheRunCheck, {F::txtRun, F::txtRise}), layout)},
      {"design", "150",
       Then(Then(toTheRunCheck, {F::txtRun, F::txtRise, F::txtNoTreads, F::txtRise}), layout)},
      {"run minimum", "100", Then(toTheRunCheck, {F::txtNoTreads})},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFields fields = MemoryFields::AtStart();
    fields.set(F::txtTotalRun, c.totalRun);
    Press(fields);
    EXPECT_EQ(fields.reads(), c.reads);
  }
}

// Sequences of presses, as a user makes them.
TEST(SequenceTest, AcceptingTheRunMinimumProposal) {
  MemoryFields fields = MemoryFields::AtStart();
  fields.set(F::txtTotalRun, "100");
  // The proposal is already in Total Run when the press returns, so pressing again is all it takes
  // to accept it: 117 / 13 = 9.0 just reaches the minimum.
  EXPECT_EQ(Press(fields), std::vector<Box>{RunMinimum(R, "117")});
  EXPECT_EQ(fields[F::txtTotalRun], "117");
  EXPECT_TRUE(Press(fields).empty());
  EXPECT_EQ(ResultsOf(fields), (Results{"7.71", "9.0", "8.84", "6.59", "14", "13"}));
}

TEST(SequenceTest, AcceptingTheDesignProposal) {
  MemoryFields fields = MemoryFields::AtStart();
  fields.set(F::txtTotalRun, "150");
  EXPECT_EQ(Press(fields), std::vector<Box>{Design(R, "130")});
  // A proposal must pass its own check, or the user would be sent round the same box again.
  EXPECT_TRUE(Press(fields).empty());
  EXPECT_EQ(ResultsOf(fields), (Results{"7.71", "10.0", "8.84", "6.59", "14", "13"}));
  EXPECT_EQ(fields[F::txtTotalRun], "130");
}

TEST(SequenceTest, SwitchingToCommercialAfterAResult) {
  MemoryFields fields = MemoryFields::AtStart();
  ASSERT_TRUE(Press(fields).empty());
  const Results residential = ResultsOf(fields);

  optCommercial_Click(fields);
  EXPECT_EQ(fields[F::txtMaxRise], "7");
  // Switching the type changes Max Rise but does not recalculate, so the Residential results stay
  // until the next press.
  EXPECT_EQ(ResultsOf(fields), residential);

  // 108 at Max Rise 7 takes 16 risers and 15 treads; 132 / 15 = 8.8 is under the Commercial
  // minimum of 11.
  EXPECT_EQ(Press(fields), std::vector<Box>{RunMinimum(C, "165")});
  EXPECT_TRUE(Press(fields).empty());
  EXPECT_EQ(ResultsOf(fields), (Results{"6.75", "11.0", "7.88", "5.63", "16", "15"}));

  optResidential_Click(fields);
  EXPECT_EQ(fields[F::txtMaxRise], "8");
  // Total Run is still the accepted 165. With 13 treads that is a run of 12.69, and 7.71 + 12.69
  // is over 18.
  EXPECT_EQ(Press(fields), std::vector<Box>{Design(R, "130")});
}

TEST(SequenceTest, MaxRiseResetThenCalculateAgain) {
  MemoryFields fields = MemoryFields::AtStart();
  fields.set(F::txtMaxRise, "2");
  EXPECT_EQ(Press(fields), std::vector<Box>{kMaxRiseTooLow});
  EXPECT_EQ(fields[F::txtMaxRise], "7");
  // Residential with Max Rise 7: 16 risers of 6.75, and the run is then short.
  EXPECT_EQ(Press(fields), std::vector<Box>{RunMinimum(R, "135")});
  EXPECT_TRUE(Press(fields).empty());
  EXPECT_EQ(ResultsOf(fields), (Results{"6.75", "9.0", "7.88", "5.63", "16", "15"}));
}

TEST(SequenceTest, AnInvalidEntryClearsEarlierResults) {
  MemoryFields fields = MemoryFields::AtStart();
  ASSERT_TRUE(Press(fields).empty());
  // Leaves the first press's results on screen, so the next check shows that the failure emptied
  // them and not that they were never there.
  fields.set(F::txtTotalRise, "abc");
  EXPECT_EQ(Press(fields), std::vector<Box>{kInvalid});
  EXPECT_EQ(ResultsOf(fields), kCleared);
  fields.set(F::txtTotalRise, "108");
  EXPECT_TRUE(Press(fields).empty());
  EXPECT_EQ(ResultsOf(fields), (Results{"7.71", "10.15", "8.84", "6.59", "14", "13"}));
}

// A field model that fails on its n-th read or write, with something other
// than a calculation failure.
class FailingFields : public MemoryFields {
 public:
  enum class On { Read, Write };
  FailingFields(On on, int n, bool outOfMemory) : m_on(on), m_n(n), m_outOfMemory(outOfMemory) {}

  // Counts before reading or writing, so the access that fails has no effect and the snapshot
  // shows the fields just before it.
  std::string text(FieldId id) const override {
    if (m_on == On::Read) countDown();
    return MemoryFields::text(id);
  }
  void setText(FieldId id, const std::string& text) override {
    if (m_on == On::Write) countDown();
    MemoryFields::setText(id, text);
  }
  bool failed() const { return m_failed; }
  const FieldTexts& atFailure() const { return m_atFailure; }

 private:
  // Const because text() is const, which is why the count, the flag and the snapshot are mutable.
  // With n = 1 the first counted access throws; after that the count is below zero and does not
  // throw again, so any clean-up that follows can use the fields normally.
  void countDown() const {
    if (--m_n != 0) return;
    m_failed = true;
    m_atFailure = texts();
    if (m_outOfMemory) throw std::bad_alloc();
    throw std::runtime_error("field model failed");
  }
  On m_on;
  mutable int m_n;
  bool m_outOfMemory;
  mutable bool m_failed = false;
  mutable FieldTexts m_atFailure;
};

TEST(OtherFailureTest, ShowsNothingAndClearsNothing) {
  for (FailingFields::On on : {FailingFields::On::Read, FailingFields::On::Write}) {
    for (bool outOfMemory : {false, true}) {
      // One Total Run for each road: no box, the design box and the run minimum box.
      for (const char* totalRun : {"132", "150", "100"}) {
        // Fail at every read or write of the road in turn, until one gets through.
        for (int n = 1;; ++n) {
          SCOPED_TRACE(testing::Message() << (on == FailingFields::On::Read ? "read " : "write ")
                                          << n << " Total Run " << totalRun);
          FailingFields fields(on, n, outOfMemory);
          const MemoryFields start = MemoryFields::AtStart();
          for (FieldId id : kAllFields) fields.set(id, start[id]);
          fields.setIsResidential(true);
          fields.set(F::txtTotalRun, totalRun);
          MessageRecorder recorder(fields);
          EXPECT_NO_THROW(cmdCalculate_Click(fields, recorder.callback()));
          // The press finished before its n-th access, so each position on this road has been
          // tried.
          if (!fields.failed()) break;
          // Boxes shown before the failure are allowed, but an unexpected exception must not be
          // reported as an invalid entry.
          for (const std::string& title : recorder.titles()) EXPECT_NE(title, kInvalidTitle);
          // Any write after the throw, such as emptying the results, would make these differ.
          EXPECT_EQ(fields.texts(), fields.atFailure());
          // Ends the test if a road keeps failing at each n, which would otherwise loop forever.
          ASSERT_LT(n, 100);
        }
      }
    }
  }
}

TEST(OtherFailureTest, AFailingMessageBoxDoesNotEscape) {
  // "abc" throws from the invalid entry box, and "108" from the run minimum box or the design box,
  // so each of these three is covered.
  for (const char* totalRise : {"108", "abc"}) {
    for (const char* totalRun : {"100", "150"}) {
      MemoryFields fields = MemoryFields::AtStart();
      fields.set(F::txtTotalRise, totalRise);
      fields.set(F::txtTotalRun, totalRun);
      EXPECT_NO_THROW(cmdCalculate_Click(
          fields, [](const MessageRequest&) { throw std::runtime_error("no display"); }));
    }
  }
}

TEST(NoMessageBoxTest, AnEmptyShowMessageLetsTheRunGoOn) {
  MemoryFields fields = MemoryFields::AtStart();
  fields.set(F::txtTotalRun, "150");
  // With nothing to show the box, the press carries on as if it had been answered: the proposal is
  // stored and E is calculated.
  cmdCalculate_Click(fields, ShowMessage{});
  EXPECT_EQ(fields[F::txtTotalRun], "130");
  EXPECT_EQ(fields[F::txtE], "8.84");
  fields.set(F::txtMaxRise, "1");
  cmdCalculate_Click(fields, ShowMessage{});
  // The Max Rise guard also puts 7 in place without a box.
  EXPECT_EQ(fields[F::txtMaxRise], "7");
}

}  // namespace
}  // namespace renvik::test
