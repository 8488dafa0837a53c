/*
 * Builds the title, text and style of three message boxes as MessageRequest values and shows
 * nothing itself. Two of the texts are fixed literals; the notice is put together at run time from
 * build constants and an optional contact address. All of them pass through MessageLines, where an
 * empty entry makes a blank line between paragraphs. No state is kept between calls, so the
 * functions may be called in any order.
 */
#include "help_texts.h"

#include <string>
#include <string_view>

#include "build_info.h"

namespace renvik {

namespace {

// Parentheses matter here: braces would select the initializer-list constructor and take the count
// as a character.
std::string Blanks(std::size_t count) { return std::string(count, ' '); }

}  // namespace

MessageRequest GeneralHelp() {
  // Adjacent literals with no comma between them form one entry, so a long paragraph stays a
  // single line and the box wraps it to the screen. A comma added inside one would force a break
  // there.
  return {"RENVIK: General Help",
          MessageLines({
              "How to Use This Program",
              "",
              "NOTE: Rise = Height of Riser,  Run = Width of Tread.",
              "",
              "First, choose the appropriate \"Type of Stairs\".  UBC Section 1003.3.3.3 "
              "establishes the riser and tread criteria, identified as \"Commercial\" in this "
              "program, but provides an exception for occupant loads of less than 10, identified "
              "as \"Residential\" in this program.",
              "",
              "This program will not allow you to work with an \"out of spec\" riser height.",
              "",
              "Do not use this program with a \"Total Rise\" of less than 8\".",
              "",
              "A \"Code Violation\" message will appear if the tread does not meet code "
              "requirements.",
              "",
              "There are specific requirements, in addition to riser height and tread width, "
              "which address variations between min. and max. riser height and thread width "
              "(3/8\"), width (36\"), handrails (continuous at 34\" to 36\"), headroom (6'-8\"), "
              "guard rails, fire-code drywall, and fire blocking.",
              "",
              "See the ICBO's 1997 Uniform Building Code manual for more specific information.",
              "",
              "For Stair Design information, click OK and press F2.",
          }),
          MessageStyle::Information};
}

MessageRequest DesignInformation() {
  // The figures are plain text, so a changed limit must be edited here by hand. They agree with
  // each other: 7 + 11 = 18 and 8 + 9 = 17 both keep to the 17 to 18 rule, and 2 * 7 + 11 and 2 *
  // 8 + 9 both give 25.
  return {"RENVIK: Stair Design Information",
          MessageLines({
              "Stair Design Criteria",
              "",
              "NOTE: Rise = Height of Riser;    Run = Width of Tread.",
              "",
              "This program uses a very basic design criteria:",
              "   Rise + Run = 17\" to 18\".",
              "A \"Design Violation\" message will appear if the sum exceeds 18\".",
              "",
              "This normally requires that the Total Run be decreased.",
              "Try the suggested value, then tweak it to your needs.",
              "",
              "For Commercial applications, the max. rise is 7\" and the min. run is 11\".",
              "For Residential applications, the max. rise is 8\" and the min. run is 9\".",
              "",
              "Other design criteria for your consideration are:",
              "   2 Risers + 1 Tread = 24\" to 25\" and,",
              "   Riser * Tread = 75\".",
          }),
          MessageStyle::Information};
}

MessageRequest Notice() { return Notice(kContactAddress); }

MessageRequest Notice(std::string_view contactAddress) {
  const std::string rights = Blanks(41) + "All Rights Reserved";
  // The indent is fixed, so the line's right end moves with the length of the date.
  const std::string released = Blanks(53) + kReleaseDate;
  std::string text = MessageLines({
      "Renvik is freeware, written by the Renvik developers.",
      "",
      rights,
      "",
      released,
      "",
      "                                                        Version 1.0",
      "",
      "This program is optimized for 1024 x 768 (or 800 x 600) and 256 colors.",
      "At 640 x 480, message boxes may not show their text well.",
      "",
  });
  // The last line says where to write; a build that names no address has none.
  if (!contactAddress.empty()) {
    // The text so far goes in as one entry, ahead of the new sentence. The view is copied into a
    // string because a string and a view cannot be joined with +.
    text = MessageLines({text, "Comments and questions are welcome by e-mail at " +
                                   std::string(contactAddress) + "."});
  }
  // With this style MakeMessageBox sets no icon, unlike the two help boxes.
  return {"RENVIK: Freeware Notice", text, MessageStyle::OkOnly};
}

}  // namespace renvik
