#pragma once
#include "editor/EditorMap.h"
#include "platform/core/Task.h"

#include <memory>
#include <string>

// Publishes one of the player's levels: its .lvl bytes and preview to the file store, then its
// document. The 10,000 coins the upload holds are taken before anything is sent (the wallet
// refuses to go below zero) and given back when the level does not end up published, so they are
// charged exactly once and only for a published level. A cancel really cancels: it stops the
// upload at its next step, and a level already published by then is deleted again.
class OnlineLevelUpload {
public:
    enum class Outcome { Published, Failed, Cancelled, NotEnoughCoin, EmptyName, NotFinished };
    struct Result {
        Outcome outcome = Outcome::Failed;
        std::string message; // what the player is told
        std::string documentId;
    };
    // Set by the overlay's cancel button; read by the upload between its steps.
    struct Cancel {
        bool requested = false;
    };

    static constexpr const char* HoldMessage =
        "To improve the quality of the online level we will hold some coin and you can claim it back after 24 hours";

    // Only a level that passes the editor's check, is not a demo and whose maker finished a run of it.
    static bool CanUpload(const EditorMap& map);
    static wd::Task<Result> UploadOnlineLevel(EditorMap map, std::string owner, std::shared_ptr<Cancel> cancel);

    // The held coins of an upload the game did not see through (it was closed or killed on the
    // way) wait under this key with the level's id, written with the coins taken.
    static constexpr const char* PendingHoldKey = "UploadHoldPending";
    // Settles such a hold once the cloud answers: a level that got published keeps it (its coins
    // are claimed back a day later), one that never did gives the coins back, once. True when
    // nothing is left pending; false while the cloud cannot tell.
    static wd::Task<bool> SettlePendingHold();
};
