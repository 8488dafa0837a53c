// Prints the worked cases for the screenshot tool, one per line:
//   name|R or C|Total Rise|Total Run|Max Rise|Tread Thick.|title;title...
// No input or title holds '|' or ';'.
#include <cstdio>
#include <string>

#include "worked_cases.h"

int main() {
  for (const renvik::test::WorkedCase& c : renvik::test::kWorkedCases) {
    std::string line = c.name + '|' + (c.residential ? "R" : "C") + '|' + c.totalRise + '|' +
                       c.totalRun + '|' + c.maxRise + '|' + c.treadThick + '|';
    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
      if (i > 0) line += ';';
      line += c.boxes[i].title;
    }
    line += '\n';
    std::fputs(line.c_str(), stdout);
  }
  return 0;
}
