// The conversions and the calculation as they stood before they were
// rewritten for speed (reference_numeric_text.cpp, reference_calculate.cpp).
// The differential test holds the library to exactly what these give. They
// are frozen: fix a fault in the library and here alike, never here alone.
#ifndef RENVIK_TESTS_REFERENCE_NUMERIC_TEXT_H
#define RENVIK_TESTS_REFERENCE_NUMERIC_TEXT_H

#include <initializer_list>
#include <string>
#include <string_view>

#include "calc.h"
#include "numeric_text.h"

namespace renvik::reference {

double StrictDouble(std::string_view text);
float StrictSingle(std::string_view text);
double LeadingValue(std::string_view text);
float WholePart(float x);
double WholePart(double x);
Integer WholeToInteger(double x);
float RoundToSingle(double x);
double Add(double a, double b);
double Subtract(double a, double b);
double Multiply(double a, double b);
double Divide(double a, double b);
Integer SubtractInteger(Integer a, Integer b);
std::string TextOfInteger(Integer n);
std::string TextOfSingle(float x);
std::string TextOfDouble(double x);
std::string FormatTwoPlaces(std::string_view text);
std::string FormatWhole(float x);

std::string MessageLines(std::initializer_list<std::string_view> lines);
void ClearResults(StairFields& fields);
void cmdCalculate_Click(StairFields& fields, const ShowMessage& showMessage);

}  // namespace renvik::reference

#endif  // RENVIK_TESTS_REFERENCE_NUMERIC_TEXT_H
