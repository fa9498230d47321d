#include "platform/nrbf/DecimalText.h"

namespace wd::nrbf {
namespace {

bool isWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSign(char c) { return c == '+' || c == '-'; }

constexpr std::string_view kLargest = "79228162514264337593543950335";

} // namespace

std::string decimalTextProblem(std::string_view text) {
    const std::string notANumber = "\"" + std::string(text) + "\" is not a Decimal number";
    size_t i = 0, n = text.size();
    while (i < n && isWhite(text[i])) ++i;
    bool signed_ = i < n && isSign(text[i]);
    if (signed_) ++i;
    // Integer digits (groups separated by commas once a digit was seen), then the fraction.
    std::string whole;
    bool digits = false;
    while (i < n && (isDigit(text[i]) || (digits && text[i] == ','))) {
        if (text[i] != ',') {
            digits = true;
            if (!whole.empty() || text[i] != '0') whole += text[i];
        }
        ++i;
    }
    char firstFraction = '0';
    if (i < n && text[i] == '.') {
        ++i;
        if (i < n && isDigit(text[i])) firstFraction = text[i];
        while (i < n && isDigit(text[i])) {
            digits = true;
            ++i;
        }
    }
    if (!digits) return notANumber;
    // Trailing white space and, without a leading one, a sign; then padding nulls.
    while (i < n && (isWhite(text[i]) || (!signed_ && isSign(text[i])))) signed_ |= isSign(text[i++]);
    while (i < n && text[i] == '\0') ++i;
    if (i != n) return notANumber;
    // Rounded half to even at the units, the largest magnitude ends in 5, so .5 rounds it up.
    bool over = whole.size() > kLargest.size() || (whole.size() == kLargest.size() && whole > kLargest) ||
                (whole == kLargest && firstFraction >= '5');
    if (over) return "\"" + std::string(text) + "\" is beyond the range of a Decimal";
    return {};
}

} // namespace wd::nrbf
