// Uses only the public surface of calc.h.
#include <cstdio>
#include <map>

#include "calc.h"

namespace {

class MapFields : public renvik::StairFields {
 public:
  std::string text(renvik::FieldId id) const override {
    // Looks the field up without operator[], which would insert an entry and cannot be used in a
    // const method. A field not yet written reads as empty.
    const auto it = m_texts.find(id);
    return it == m_texts.end() ? std::string() : it->second;
  }
  void setText(renvik::FieldId id, const std::string& text) override { m_texts[id] = text; }
  bool IsResidential() const override { return m_isResidential; }
  void setIsResidential(bool value) override { m_isResidential = value; }

 private:
  std::map<renvik::FieldId, std::string> m_texts;
  bool m_isResidential = false;
};

}  // namespace

int main() {
  using renvik::FieldId;
  MapFields fields;
  fields.setText(FieldId::txtTotalRise, "108");
  fields.setText(FieldId::txtTotalRun, "150");
  fields.setText(FieldId::txtTreadThick, "1.125");
  // Max Rise is not typed above, so the calculation relies on this click for it as well as for the
  // stair type.
  renvik::optResidential_Click(fields);

  int boxes = 0;
  // Returning normally lets the calculation go on. The lambda holds a reference to the counter, so
  // the counter must outlive it.
  const renvik::ShowMessage show = [&](const renvik::MessageRequest& request) {
    ++boxes;
    std::printf("%s (style %d)\n", request.title.c_str(), static_cast<int>(request.style));
  };
  renvik::cmdCalculate_Click(fields, show);
  renvik::ClearResults(fields);
  renvik::optCommercial_Click(fields);

  // Each call leaves its own trace: the calculation one box and a Total Run lowered from 150 to
  // 130, ClearResults an empty E, the Commercial click a Max Rise of 7 and the changed type. The
  // 130 also shows that the last two calls leave the Total Run alone.
  const bool ok = boxes == 1 && fields.text(FieldId::txtTotalRun) == "130" &&
                  fields.text(FieldId::txtMaxRise) == "7" && fields.text(FieldId::txtE).empty() &&
                  !fields.IsResidential();
  std::printf("%s\n", ok ? "consumer: ok" : "consumer: unexpected results");
  // The exit status carries the verdict to whatever runs this program.
  return ok ? 0 : 1;
}
