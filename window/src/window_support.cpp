#include "window_support.h"

#include "accessibility.h"
#include "build_info.h"
#include "help_texts.h"
#include "stair_diagram.h"

namespace renvik::support {

std::string_view AppId() { return kAppId; }
std::string_view ContactAddress() { return kContactAddress; }
std::string_view ReleaseDate() { return kReleaseDate; }

MessageRequest NoticeWith(std::string_view contactAddress) { return Notice(contactAddress); }

QString CaptionedValues(const std::vector<std::pair<QString, QString>>& captionsAndValues) {
  return renvik::CaptionedValues(captionsAndValues);
}

void SetDiagramTextShown(QWidget& picture, bool shown) {
  if (auto* diagram = qobject_cast<StairDiagram*>(&picture)) diagram->setTextShown(shown);
}

}  // namespace renvik::support
