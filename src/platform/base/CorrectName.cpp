/*
 * Filters a name down to letters, decimal digits and plain spaces; the UTF-8 form converts to
 * UTF-16, runs the UTF-16 form and converts back.
 */
#include "platform/base/CorrectName.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace wd {

std::u16string CorrectName(std::u16string_view name) {
    std::u16string out;
    out.reserve(name.size());
    for (char16_t unit : name) {
        // A lone surrogate unit has category Cs, so supplementary characters are dropped whole.
        if (unit == u' ' || u_isalpha(UChar32(unit)) || u_charType(UChar32(unit)) == U_DECIMAL_DIGIT_NUMBER) out.push_back(unit);
    }
    return out;
}

std::string CorrectName(std::string_view name) {
    // Malformed UTF-8 turns into U+FFFD here, which is neither a letter nor a digit, so the filter
    // drops it.
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), int32_t(name.size())));
    std::u16string units(reinterpret_cast<const char16_t*>(text.getBuffer()), size_t(text.length()));
    std::u16string kept = CorrectName(std::u16string_view(units));
    std::string out;
    icu::UnicodeString(kept.data(), int32_t(kept.size())).toUTF8String(out);
    return out;
}

} // namespace wd
