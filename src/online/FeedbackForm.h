#pragma once
#include <functional>
#include <string>

// What the feedback form does with what the player typed: checks it, adds it to the "feedback"
// collection and says how it went only once the server has answered, so a failed send never reads
// as a success (the panel keeps the text for another try).
class FeedbackForm {
public:
    enum class Outcome { Sent, InvalidEmail, EmptyNotes, Failed };
    struct Result {
        Outcome outcome;
        std::string message; // the message box's text
    };
    static constexpr const char* kThanks = "Thanks! Your feedback helped us improve my app!\n Vorel Game Studio";

    // Text without white space around one at sign, and a dot inside the part after it, once that
    // part is written in ASCII under the international domain name rules (so "ü.de" passes).
    static bool IsValidEmail(const std::string& email);
    // `done` runs at once for input that is refused, otherwise when the server answered.
    static void Send(const std::string& email, const std::string& notes, std::function<void(const Result&)> done);
};
