/*
 * Helpers around the stair fields. Choosing a type stores the flag and overwrites Max Rise with 8
 * for Residential or 7 for Commercial, but leaves the results shown until they are cleared or
 * written again.
 */
#include "calc.h"
#include "numeric_text.h"

namespace renvik {

std::string MessageLines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (const std::string_view& line : lines) {
    // Compares addresses, not contents, so a repeated or empty line still gets its separator: "a",
    // "", "b" come out with two carriage returns between a and b.
    if (&line != lines.begin()) text += '\r';
    text += line;
  }
  return text;
}

void optResidential_Click(StairFields& fields) {
  fields.setIsResidential(true);
  fields.setText(FieldId::txtMaxRise, TextOfDouble(8));
}

void optCommercial_Click(StairFields& fields) {
  fields.setIsResidential(false);
  fields.setText(FieldId::txtMaxRise, TextOfDouble(7));
}

void ClearResults(StairFields& fields) {
  for (FieldId id : {FieldId::txtRise, FieldId::txtRun, FieldId::txtE, FieldId::txtF,
                     FieldId::txtNoRisers, FieldId::txtNoTreads}) {
    fields.setText(id, "");
  }
}

std::string_view FieldName(FieldId id) {
  switch (id) {
    case FieldId::txtTotalRise:
      return "txtTotalRise";
    case FieldId::txtTotalRun:
      return "txtTotalRun";
    case FieldId::txtMaxRise:
      return "txtMaxRise";
    case FieldId::txtTreadThick:
      return "txtTreadThick";
    case FieldId::txtRise:
      return "txtRise";
    case FieldId::txtRun:
      return "txtRun";
    case FieldId::txtE:
      return "txtE";
    case FieldId::txtF:
      return "txtF";
    case FieldId::txtNoRisers:
      return "txtNoRisers";
    case FieldId::txtNoTreads:
      return "txtNoTreads";
  }
  // Reached only by a value that matches none of the cases above.
  return "";
}

}  // namespace renvik
