/*
 * Checks the player's input and submits it to the feedback collection. Send refuses bad input
 * before any network call, then reports the server's answer through the same callback.
 * IsValidEmail converts the domain to ASCII first and applies its dot and white space rules to the
 * converted form.
 */
#include "online/FeedbackForm.h"

#include "online/FeedbackData.h"
#include "platform/cloud/Cloud.h"

#include <unicode/uidna.h>

#include <algorithm>
#include <memory>

namespace {

// Matches the space and the ASCII controls from tab to carriage return, whatever the locale.
bool isSpace(unsigned char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

std::string asciiDomain(const std::string& domain, bool* ok) {
    *ok = false;
    if (domain.empty() || domain.size() > 1024) return {};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UIDNA, void (*)(UIDNA*)> idna(uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_ASCII, &status), uidna_close);
    if (U_FAILURE(status)) return {};
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    char out[2048];
    const int32_t length =
        uidna_nameToASCII_UTF8(idna.get(), domain.data(), int32_t(domain.size()), out, int32_t(sizeof out), &info, &status);
    // ICU reports faults in the name itself through info.errors, apart from the status code, so
    // both need checking. As an example, "ü.de" comes out as "xn--tda.de".
    if (U_FAILURE(status) || info.errors != 0 || length <= 0 || length >= int32_t(sizeof out)) return {};
    *ok = true;
    return std::string(out, size_t(length));
}

} // namespace

bool FeedbackForm::IsValidEmail(const std::string& email) {
    // Also true for empty text, so that is refused here too.
    if (std::all_of(email.begin(), email.end(), [](char ch) { return isSpace(static_cast<unsigned char>(ch)); })) return false;
    const size_t at = email.find('@');
    if (at == std::string::npos || at == 0) return false;
    bool converted = false;
    const std::string domain = asciiDomain(email.substr(at + 1), &converted);
    if (!converted) return false;
    const std::string local = email.substr(0, at);
    auto plain = [](const std::string& part) {
        return std::none_of(part.begin(), part.end(),
                            [](char ch) { return ch == '@' || isSpace(static_cast<unsigned char>(ch)); });
    };
    if (!plain(local) || !plain(domain)) return false;
    // One or more characters, a dot, one or more characters.
    const size_t dot = domain.find('.', 1);
    // The search starts at index 1 so that a character precedes the dot. "b.de" passes, while
    // "localhost" has no dot and "b." has nothing after it.
    return dot != std::string::npos && dot + 1 < domain.size();
}

void FeedbackForm::Send(const std::string& email, const std::string& notes, std::function<void(const Result&)> done) {
    // The address is checked first, so when both fields are bad only the address is reported.
    // `done` must be callable, as it is invoked without a check.
    if (!IsValidEmail(email)) return done({Outcome::InvalidEmail, "Email invalid"});
    if (std::all_of(notes.begin(), notes.end(), [](char ch) { return isSpace(static_cast<unsigned char>(ch)); }))
        return done({Outcome::EmptyNotes, "Notes field is empty!"});
    FeedbackData data{email, notes, wd::Timestamp::now()};
    wd::Cloud::database().add(FeedbackData::FeedbackCollectionPath, data.ToFields()).then([done](wd::Task<std::string>& t) {
        if (t.isSucceeded()) done({Outcome::Sent, kThanks});
        else done({Outcome::Failed, "Your feedback was not sent: " + t.errorMessage() + "\nPlease try again."});
    });
}
