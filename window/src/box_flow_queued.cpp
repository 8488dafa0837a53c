// The browser: no event loop can run inside another, so the procedure runs
// to its end on a copy of the fields, noting each change and each box in
// order; the notes are then played on the real fields, stopping at each box
// until it has been answered. The procedure reads only what it wrote, so the
// copy sees what the fields would have held.
#include <QDialog>
#include <array>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "box_flow.h"
#include "message_box.h"

namespace renvik {

namespace {

struct TextChange {
  FieldId id;
  std::string text;
};
struct TypeChange {
  bool residential;
};
using Note = std::variant<TextChange, TypeChange, MessageRequest>;

class NotedFields : public StairFields {
 public:
  explicit NotedFields(const StairFields& from) : m_residential(from.IsResidential()) {
    for (FieldId id : kAllFields) m_texts[static_cast<std::size_t>(id)] = from.text(id);
  }

  std::string text(FieldId id) const override { return m_texts[static_cast<std::size_t>(id)]; }
  void setText(FieldId id, const std::string& text) override {
    m_texts[static_cast<std::size_t>(id)] = text;
    m_notes.emplace_back(TextChange{id, text});
  }
  bool IsResidential() const override { return m_residential; }
  void setIsResidential(bool value) override {
    m_residential = value;
    m_notes.emplace_back(TypeChange{value});
  }
  void noteBox(const MessageRequest& request) { m_notes.emplace_back(request); }
  std::vector<Note> takeNotes() { return std::move(m_notes); }

 private:
  std::array<std::string, std::size(kAllFields)> m_texts;
  bool m_residential;
  std::vector<Note> m_notes;
};

struct Playback {
  QWidget* owner;
  StairFields& fields;
  std::vector<Note> notes;
  std::size_t next = 0;
  std::function<void()> done;
};

void PlayOn(const std::shared_ptr<Playback>& playback) {
  while (playback->next < playback->notes.size()) {
    const Note& note = playback->notes[playback->next++];
    if (const auto* change = std::get_if<TextChange>(&note)) {
      playback->fields.setText(change->id, change->text);
    } else if (const auto* type = std::get_if<TypeChange>(&note)) {
      playback->fields.setIsResidential(type->residential);
    } else {
      // Modal for the whole program, as on the desktop, and shown without a
      // loop of its own: the rest plays once it is answered.
      MessageBox* box = MakeMessageBox(playback->owner, std::get<MessageRequest>(note)).release();
      box->setAttribute(Qt::WA_DeleteOnClose);
      box->setWindowModality(Qt::ApplicationModal);
      QObject::connect(box, &QDialog::finished, box, [playback] { PlayOn(playback); });
      box->open();
      return;
    }
  }
  if (playback->done) playback->done();
}

}  // namespace

void RunWithBoxes(QWidget* owner, StairFields& fields, const BoxProcedure& procedure,
                  const std::function<void()>& done) {
  NotedFields noted(fields);
  procedure(noted, [&noted](const MessageRequest& request) { noted.noteBox(request); });
  PlayOn(std::make_shared<Playback>(Playback{owner, fields, noted.takeNotes(), 0, done}));
}

}  // namespace renvik
