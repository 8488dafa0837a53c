// The computation's message boxes, word for word, as the tests expect them.
#ifndef RENVIK_TESTS_EXPECTED_BOXES_H
#define RENVIK_TESTS_EXPECTED_BOXES_H

#include <initializer_list>
#include <string>

namespace renvik::test {

// Lines joined the way message texts are.
inline std::string Lines(std::initializer_list<std::string> lines) {
  // An empty entry still gets its separator, which is how the boxes show blank lines: {"a", "",
  // "b"} gives "a\r\rb".
  std::string text;
  for (const std::string& line : lines) {
    // Compares addresses, not contents, so a later line with the same text as the first still gets
    // its '\r'.
    if (&line != lines.begin()) text += '\r';
    text += line;
  }
  return text;
}

inline const std::string kInvalidTitle = "ERROR: Invalid Entry!";
// Built at start-up and copied into kInvalidBox in worked_cases.h, so it has to stay defined ahead
// of that box.
inline const std::string kInvalidText =
    Lines({"You have entered an incorrect or uncalculable value.", "",
           "Do not use this program with a \"Total Rise\" of less than 8\".",
           "(Actually, you have to use a minimum of 8.001 for Residential.)", "",
           "The UBC is ambiguous for a Total Rise of 7\" to 8\" (Commercial).", "",
           "Use positive, decimal numbers.", "", "Please correct the entry and continue."});
inline const std::string kMaxRiseText =
    Lines({"Rise must be a minimum of 4 inches,", "", "(Section 1003.3.3.3 UBC, 1997.)", "",
           "\"Max Rise\" will be re-set to 7\".", "", "It may be lowered to not less than 4\"."});

// The proposal is pasted in as given. For a Total Rise of 108 the worked cases pass 13 treads * 9
// = "117" for Residential and 15 * 11 = "165" for Commercial.
inline std::string RunMinimumText(bool residential, const std::string& proposal) {
  return Lines(
      {residential ? "Run must be a minimum of 9 inches," : "Run must be a minimum of 11 inches,",
       residential ? "if occupant load is less than 10." : "if occupant load is 10 or more.", "",
       "(Section 1003.3.3.3 UBC, 1997)", "",
       "Try increasing the Total Run to at least " + proposal + "."});
}

// Only the Residential wording says "about". In the worked cases its proposal, "130", is 13 treads
// of 10, above the 9 inch minimum, while the Commercial "165" is 15 treads of exactly 11.
inline std::string DesignText(bool residential, const std::string& proposal) {
  return Lines(
      {"Rise plus Run should equal 17 to 18.",
       (residential ? "Try reducing the Total Run to about " : "Try reducing the Total Run to ") +
           proposal + "."});
}

}  // namespace renvik::test

#endif  // RENVIK_TESTS_EXPECTED_BOXES_H
