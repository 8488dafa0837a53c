// Writes the worked cases as the fuzz target's first inputs, one file each,
// named after the case: the stair type, the ten field texts (the four inputs,
// the results empty) and one press of Calculate.
//   renvik_fuzz_corpus <folder>
#include <cstdio>
#include <string>

#include "worked_cases.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: renvik_fuzz_corpus <folder>\n", stderr);
    return 2;
  }
  for (const renvik::test::WorkedCase& c : renvik::test::kWorkedCases) {
    const std::string input = std::string(c.residential ? "R" : "C") + '|' + c.totalRise + '|' +
                              c.totalRun + '|' + c.maxRise + '|' + c.treadThick + "||||||" + "|=";
    const std::string path = std::string(argv[1]) + '/' + c.name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(input.data(), 1, input.size(), file) != input.size() ||
        std::fclose(file) != 0) {
      std::fprintf(stderr, "renvik_fuzz_corpus: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
