// Under a locale whose decimal mark is a comma, every conversion and every
// calculation gives exactly what it gives under the classic locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>

#include "memory_fields.h"
#include "numeric_text.h"

namespace renvik::test {
namespace {

using F = FieldId;

// Everything the numeric rules and the calculation produce for a spread of
// inputs, as one text.
std::string Probe() {
  std::string out;
  const char* const numbers[] = {"108",   " 1.125 ", "-108",  "7.7142857", "132e-1", "1.5E+20",
                                 "0.004", "6.585",   "8.835", "1e-7",      ".5",     "12345.678",
                                 "7,5",   "1.000",   "1 1/8", "abc",       "",       "1e999"};
  for (const char* text : numbers) {
    out += text;
    out += ':';
    try {
      out += TextOfDouble(StrictDouble(text)) + ' ' + TextOfSingle(StrictSingle(text)) + ' ' +
             FormatTwoPlaces(TextOfDouble(StrictDouble(text))) + ' ' +
             FormatWhole(StrictSingle(text));
    } catch (const CalcError& error) {
      out += error.what();
    }
    out += ' ';
    try {
      out += TextOfDouble(LeadingValue(text));
    } catch (const CalcError& error) {
      out += error.what();
    }
    out += '\n';
  }
  struct Flight {
    bool residential;
    const char *totalRise, *totalRun, *maxRise, *treadThick;
  };
  const Flight flights[] = {
      {true, "108", "132", "8", "1.125"},        {false, "108", "165", "7", "1"},
      {true, "108", "150", "8", "1.125"},        {true, "108", "100", "8", "1.125"},
      {true, "8.001", "132", "8", "1.125"},      {true, "108,5", "132", "8", "1"},
      {true, "104.0129999", "132", "9", "1.125"}};
  for (const Flight& flight : flights) {
    MemoryFields fields;
    fields.setIsResidential(flight.residential);
    fields.set(F::txtTotalRise, flight.totalRise);
    fields.set(F::txtTotalRun, flight.totalRun);
    fields.set(F::txtMaxRise, flight.maxRise);
    fields.set(F::txtTreadThick, flight.treadThick);
    cmdCalculate_Click(fields, [&](const MessageRequest& box) { out += box.text + '\n'; });
    for (const std::string& text : fields.texts()) out += text + '|';
    out += '\n';
  }
  return out;
}

// A C++ numeric facet that a user in much of Europe might have.
class CommaNumpunct : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(CommaLocaleTest, ResultsDoNotFollowTheLocale) {
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
  const std::string classic = Probe();
  ASSERT_NE(classic.find("|10.15|"), std::string::npos);  // the start inputs' run

  // The C locale, and the C++ global locale built from it, both with a comma.
  const char* name = std::getenv("RENVIK_COMMA_LOCALE");
  if (name == nullptr) name = "de_DE.UTF-8";
  ASSERT_NE(std::setlocale(LC_ALL, name), nullptr)
      << "locale " << name << " is not available; the build generates it with localedef";
  std::locale::global(std::locale(std::locale(name), new CommaNumpunct));
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  char printed[16];
  std::snprintf(printed, sizeof printed, "%.1f", 1.5);
  ASSERT_STREQ(printed, "1,5");  // the C library really does follow it now
  ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');

  EXPECT_EQ(Probe(), classic);
  EXPECT_EQ(FormatTwoPlaces("8"), "8.0");
  EXPECT_EQ(StrictDouble("1.125"), 1.125);
  EXPECT_EQ(LeadingValue("7,71"), 7);

  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
}

}  // namespace
}  // namespace renvik::test
