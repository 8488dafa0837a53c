// Selecting the stair type and clearing the results.
#include <gtest/gtest.h>

#include "memory_fields.h"

namespace renvik::test {
namespace {

using F = FieldId;

TEST(StairTypeTest, SelectingATypeSetsItsMaxRiseAndNothingElse) {
  MemoryFields fields = MemoryFields::AtStart();
  // Calculating first gives the results something to lose, so a type switch that cleared or
  // recomputed them would show in the comparison.
  cmdCalculate_Click(fields, nullptr);
  const FieldTexts before = fields.texts();

  optCommercial_Click(fields);
  EXPECT_FALSE(fields.IsResidential());
  // Only the max rise entry is changed in the snapshot, so comparing all texts also catches a
  // write to another field.
  FieldTexts expected = before;
  expected[Index(F::txtMaxRise)] = "7";
  EXPECT_EQ(fields.texts(), expected);  // the six results stay as they were

  // 6.5 is neither type's value, so reading 8 afterwards proves the click overwrote it.
  fields.set(F::txtMaxRise, "6.5");
  optResidential_Click(fields);
  EXPECT_TRUE(fields.IsResidential());
  expected[Index(F::txtMaxRise)] = "8";
  EXPECT_EQ(fields.texts(), expected);
}

TEST(StairTypeTest, SelectingTheSelectedTypeAgainResetsMaxRise) {
  MemoryFields fields = MemoryFields::AtStart();
  fields.set(F::txtMaxRise, "7.5");
  optResidential_Click(fields);
  EXPECT_EQ(fields[F::txtMaxRise], "8");
  EXPECT_TRUE(fields.IsResidential());
}

TEST(ClearResultsTest, EmptiesTheSixResultsInOrder) {
  MemoryFields fields = MemoryFields::AtStart();
  cmdCalculate_Click(fields, nullptr);
  // Drops the writes logged so far, leaving only those of ClearResults to compare.
  fields.clearWrites();
  ClearResults(fields);
  // Vectors compare by order and length, so a swapped, repeated or extra write fails too.
  const std::vector<std::pair<FieldId, std::string>> expected = {
      {F::txtRise, ""}, {F::txtRun, ""},      {F::txtE, ""},
      {F::txtF, ""},    {F::txtNoRisers, ""}, {F::txtNoTreads, ""}};
  EXPECT_EQ(fields.writes(), expected);
}

TEST(ClearResultsTest, LeavesInputsExactlyAsTyped) {
  MemoryFields fields;
  fields.set(F::txtTotalRise, "abc");
  fields.set(F::txtTotalRun, " 1 1/8 ");
  fields.set(F::txtMaxRise, "");
  fields.set(F::txtTreadThick, "x");
  fields.setIsResidential(true);
  // Nothing was calculated here, so the results are already empty and the whole snapshot must
  // survive.
  const FieldTexts before = fields.texts();
  ClearResults(fields);
  EXPECT_EQ(fields.texts(), before);
  EXPECT_TRUE(fields.IsResidential());
}

TEST(FieldNameTest, NamesEveryFieldAfterItsControl) {
  // Paired with kAllFields by position: a new field needs its name here, or the loop runs past the
  // array.
  const char* const names[] = {"txtTotalRise", "txtTotalRun", "txtMaxRise", "txtTreadThick",
                               "txtRise",      "txtRun",      "txtE",       "txtF",
                               "txtNoRisers",  "txtNoTreads"};
  for (std::size_t i = 0; i < kFieldCount; ++i) EXPECT_EQ(FieldName(kAllFields[i]), names[i]);
}

}  // namespace
}  // namespace renvik::test
