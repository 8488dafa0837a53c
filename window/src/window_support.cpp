/*
 * Each function here only forwards to a constant or function declared elsewhere, adding no logic
 * of its own.
 */
#include "window_support.h"

#include "accessibility.h"
#include "build_info.h"
#include "help_texts.h"

namespace renvik::support {

std::string_view AppId() { return kAppId; }
std::string_view ContactAddress() { return kContactAddress; }
std::string_view ReleaseDate() { return kReleaseDate; }

MessageRequest NoticeWith(std::string_view contactAddress) { return Notice(contactAddress); }

QString CaptionedValues(const std::vector<std::pair<QString, QString>>& captionsAndValues) {
  // The qualifier is needed: unqualified, the name would find this very function and recurse
  // without end.
  return renvik::CaptionedValues(captionsAndValues);
}

}  // namespace renvik::support
