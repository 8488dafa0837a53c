// Prints the worked cases as JSON for the browser tests: what to type, the
// boxes one press shows (title and text, lines joined by '\r') and the
// results and inputs afterwards.
#include <cstdio>
#include <string>

#include "worked_cases.h"

namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
  return out + '"';
}

}  // namespace

int main() {
  std::string json = "[\n";
  bool first = true;
  for (const renvik::test::WorkedCase& c : renvik::test::kWorkedCases) {
    json += first ? "" : ",\n";
    first = false;
    json += "{\"name\": " + Quoted(c.name) +
            ", \"residential\": " + (c.residential ? "true" : "false") + ", \"inputs\": [" +
            Quoted(c.totalRise) + ", " + Quoted(c.totalRun) + ", " + Quoted(c.maxRise) + ", " +
            Quoted(c.treadThick) + "], \"boxes\": [";
    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
      json += (i > 0 ? ", " : "") + std::string("{\"title\": ") + Quoted(c.boxes[i].title) +
              ", \"text\": " + Quoted(c.boxes[i].text) + "}";
    }
    json += "], \"results\": [";
    for (std::size_t i = 0; i < c.results.size(); ++i)
      json += (i > 0 ? ", " : "") + Quoted(c.results[i]);
    json += "], \"totalRunAfter\": " + Quoted(c.totalRunAfter) +
            ", \"maxRiseAfter\": " + Quoted(c.maxRiseAfter) + "}";
  }
  json += "\n]\n";
  std::fputs(json.c_str(), stdout);
  return 0;
}
