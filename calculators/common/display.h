// Numbers on the calculator forms: how a text box is read and how a result
// is written back. Plain C++, no window code, so both rules are tested alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zem::shop {

// The number a text box holds: optional blanks, an optional sign, digits
// with at most one decimal point ("5", "-.5", "5."), an optional exponent
// ("1e3"), optional blanks. Anything else is no number: an empty box, a box
// of blanks, "1,5", "inf", a value beyond the range of a double.
std::optional<double> readNumber(std::string_view text);

// Display rule of every result box: the value is scaled by 10^decimals,
// rounded to a 32-bit signed integer with halves going to the even
// neighbour, scaled back and written in general form: no trailing zeros, no
// point for a whole number, "0" before the point below 1, "-" for negatives
// (0.3 is "0.3", 3 is "3", 157.07949999 is "157.0795"). Empty when the
// scaled value does not fit 32 bits (214748.3647 is the largest with four
// decimals), or is infinite or not a number. decimals: 0 to 9.
std::optional<std::string> displayText(double value, int decimals);

}  // namespace zem::shop
