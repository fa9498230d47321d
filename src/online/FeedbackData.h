#pragma once
#include "platform/cloud/CloudTypes.h"

#include <string>

// One message from the feedback form: added to the collection "feedback", never read by the game.
struct FeedbackData {
    static constexpr const char* FeedbackCollectionPath = "feedback";

    std::string Email;
    std::string Notes;
    wd::Timestamp Time;

    nlohmann::json ToFields() const { return {{"Email", Email}, {"Notes", Notes}, {"Time", Time.toJson()}}; }
};
