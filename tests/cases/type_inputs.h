// Types a case's inputs into a field model, as a user does before pressing
// Calculate: the stair type, then the four input boxes; the results stay as
// they are. For anything with the inputs' members, the worked cases
// (worked_cases.h) among them. Needs renvik_calc.
#ifndef RENVIK_TESTS_TYPE_INPUTS_H
#define RENVIK_TESTS_TYPE_INPUTS_H

#include "calc.h"

namespace renvik::test {

template <typename Inputs>
void TypeInputs(StairFields& fields, const Inputs& in) {
  fields.setIsResidential(in.residential);
  fields.setText(FieldId::txtTotalRise, in.totalRise);
  fields.setText(FieldId::txtTotalRun, in.totalRun);
  fields.setText(FieldId::txtMaxRise, in.maxRise);
  fields.setText(FieldId::txtTreadThick, in.treadThick);
}

}  // namespace renvik::test

#endif  // RENVIK_TESTS_TYPE_INPUTS_H
