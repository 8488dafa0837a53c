// The stair computation: the field model it works on, the way it talks to the
// user, and the event procedures that run on that model. Nothing here needs a
// window; the main window implements StairFields over its text boxes.
#ifndef RENVIK_CALC_H
#define RENVIK_CALC_H

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace renvik {

// The ten text fields, named after the window's text boxes.
enum class FieldId {
  txtTotalRise,
  txtTotalRun,
  txtMaxRise,
  txtTreadThick,
  txtRise,
  txtRun,
  txtE,
  txtF,
  txtNoRisers,
  txtNoTreads
};

// All working state: every read returns the last text written or typed.
class StairFields {
 public:
  virtual ~StairFields() = default;
  virtual std::string text(FieldId id) const = 0;
  virtual void setText(FieldId id, const std::string& text) = 0;
  virtual bool IsResidential() const = 0;
  virtual void setIsResidential(bool value) = 0;
};

enum class MessageStyle { OkOnly = 0, Information = 64 };

// A modal box with one OK button. Lines of `text` are joined by a single '\r'.
struct MessageRequest {
  std::string title;
  std::string text;
  MessageStyle style;
};

// A message text from its lines, joined by '\r'.
std::string MessageLines(std::initializer_list<std::string_view> lines);

// Shows the box and returns once the user has dismissed it. An empty
// function shows nothing and lets the calculation go on.
using ShowMessage = std::function<void(const MessageRequest&)>;

// Residential: IsResidential true, Max Rise "8".
void optResidential_Click(StairFields& fields);
// Commercial: IsResidential false, Max Rise "7".
void optCommercial_Click(StairFields& fields);
// Empties the six result fields; inputs and stair type stay as they are.
void ClearResults(StairFields& fields);
// One press of Calculate. Never throws, always returns.
void cmdCalculate_Click(StairFields& fields, const ShowMessage& showMessage);

// The control name of a field ("txtTotalRise", ...).
std::string_view FieldName(FieldId id);

// Every field, in declaration order; handy for iterating over a model.
inline constexpr FieldId kAllFields[] = {
    FieldId::txtTotalRise, FieldId::txtTotalRun, FieldId::txtMaxRise, FieldId::txtTreadThick,
    FieldId::txtRise,      FieldId::txtRun,      FieldId::txtE,       FieldId::txtF,
    FieldId::txtNoRisers,  FieldId::txtNoTreads};

}  // namespace renvik

#endif  // RENVIK_CALC_H
