// An in-memory field model and a message recorder for driving the
// calculation without a window.
#ifndef RENVIK_TESTS_MEMORY_FIELDS_H
#define RENVIK_TESTS_MEMORY_FIELDS_H

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "calc.h"
#include "expected_boxes.h"

namespace renvik::test {

constexpr std::size_t kFieldCount = std::size(kAllFields);

// Texts of all ten fields, in FieldId order.
using FieldTexts = std::array<std::string, kFieldCount>;

inline std::size_t Index(FieldId id) { return static_cast<std::size_t>(id); }

class MemoryFields : public StairFields {
 public:
  MemoryFields() = default;

  // The window's state once it has loaded: start texts, Residential, Max Rise "8".
  static MemoryFields AtStart() {
    MemoryFields fields;
    fields.set(FieldId::txtTotalRise, "108");
    fields.set(FieldId::txtTotalRun, "132");
    fields.set(FieldId::txtTreadThick, "1.125");
    optResidential_Click(fields);
    fields.m_writes.clear();
    return fields;
  }

  std::string text(FieldId id) const override {
    m_reads.push_back(id);
    return m_texts[Index(id)];
  }
  void setText(FieldId id, const std::string& text) override {
    m_texts[Index(id)] = text;
    m_writes.emplace_back(id, text);
  }
  bool IsResidential() const override { return m_isResidential; }
  void setIsResidential(bool value) override { m_isResidential = value; }

  // What the user types: not recorded as a write of the computation.
  void set(FieldId id, std::string text) { m_texts[Index(id)] = std::move(text); }
  const std::string& operator[](FieldId id) const { return m_texts[Index(id)]; }
  const FieldTexts& texts() const { return m_texts; }

  const std::vector<std::pair<FieldId, std::string>>& writes() const { return m_writes; }
  void clearWrites() { m_writes.clear(); }
  const std::vector<FieldId>& reads() const { return m_reads; }

 private:
  FieldTexts m_texts;
  bool m_isResidential = false;
  std::vector<std::pair<FieldId, std::string>> m_writes;
  mutable std::vector<FieldId> m_reads;
};

// One box as it was shown, with every field's text at that moment.
struct ShownBox {
  MessageRequest request;
  FieldTexts fieldsAtBox;
};

// Records each box instead of showing it, as if the user pressed OK at once.
class MessageRecorder {
 public:
  explicit MessageRecorder(const MemoryFields& fields) : m_fields(fields) {}

  ShowMessage callback() {
    return [this](const MessageRequest& request) {
      m_boxes.push_back(ShownBox{request, m_fields.texts()});
    };
  }
  const std::vector<ShownBox>& boxes() const { return m_boxes; }
  std::vector<std::string> titles() const {
    std::vector<std::string> result;
    for (const ShownBox& box : m_boxes) result.push_back(box.request.title);
    return result;
  }

 private:
  const MemoryFields& m_fields;
  std::vector<ShownBox> m_boxes;
};

}  // namespace renvik::test

#endif  // RENVIK_TESTS_MEMORY_FIELDS_H
