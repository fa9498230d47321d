/*
 * Decides who may put files in a level's folder and clears folders whose reservation ran out. A
 * store is checked by requireWritable and recorded by reserve; settle ends the reservation when
 * the level's document is created. The state lives in database rows shared between devices, so the
 * loops that clear other folders take each folder's lock and read its row again before they
 * delete.
 */
#include "server/cloud/LevelFolder.h"

#include "server/cloud/ApiError.h"
#include "server/cloud/Database.h"
#include "server/cloud/DocumentStore.h"
#include "server/cloud/FileService.h"

namespace wd::cloud {

namespace {
bool retired(SqlConnection& c, const std::string& levelId) {
    return !c.query("SELECT id FROM retired_ids WHERE collection = 'level_editor' AND id = ?", {levelId}).empty();
}

struct Reservation {
    std::string user;
    int64_t expiresAt = 0;
};

// At most one row can come back, since the upsert in reserve keeps level_id unique.
std::optional<Reservation> reservationOf(SqlConnection& c, const std::string& levelId) {
    auto rows = c.query("SELECT user_id, expires_at FROM upload_reservations WHERE level_id = ?", {levelId});
    if (rows.empty()) return std::nullopt;
    return Reservation{*rows[0][0], toInt(rows[0][1])};
}

// True when another player's reservation that ran out is in the way: its files are not `user`'s
// to keep. Throws 403 while another player's reservation holds.
bool staleReservationOfAnother(SqlConnection& c, const std::string& levelId, const std::string& user, int64_t now) {
    auto held = reservationOf(c, levelId);
    if (!held || held->user == user) return false;
    // The last moment still counts as held: reserved at 1000 for 500, a folder refuses others at
    // 1500 and is stale from 1501. sweepExpired compares the same way.
    if (held->expiresAt >= now) throw ApiError(403, "Another player is uploading this level");
    return true;
}
} // namespace

LevelFolder::State LevelFolder::requireWritable(SqlConnection& c, const std::string& levelId, const std::string& user,
                                                int64_t now) {
    // Must come first: a deleted level has no document, so the checks below would take its id for
    // that of a new level.
    if (retired(c, levelId)) throw ApiError(409, "This level was deleted: its folder takes no more files");
    if (auto level = DocumentStore::get(c, "level_editor", levelId)) {
        if (level->owner != user) throw ApiError(403, "Not your level");
        return State::OwnLevel;
    }
    // Another's reservation that ran out no longer holds the folder: its files go when it is taken.
    if (staleReservationOfAnother(c, levelId, user, now)) return State::Reservable;
    // Reached when there is no reservation or it is the user's own; the files already in the
    // folder then decide.
    if (!FileService::folderOwnedBy(c, folder(levelId), user)) throw ApiError(403, "These files belong to another player");
    return State::Reservable;
}

// Checks nothing itself: callers must hold the folder's lock and know that no document needs these
// files.
void LevelFolder::release(SqlConnection& c, const std::string& levelId) {
    FileService::removeFolder(c, folder(levelId));
    c.query("DELETE FROM upload_reservations WHERE level_id = ?", {levelId});
}

void LevelFolder::reserve(SqlConnection& c, const std::string& levelId, const std::string& user, int64_t now, int64_t lifetime) {
    // The previous holder's files must go before the row changes hands, or they would pass to the
    // new user's level.
    if (staleReservationOfAnother(c, levelId, user, now)) release(c, levelId);
    for (auto& row : c.query("SELECT level_id FROM upload_reservations WHERE user_id = ? AND level_id <> ?", {user, levelId})) {
        Database::lockKey(c, folder(*row[0]));
        // Looked at again under the folder's lock: the level's document may have come meanwhile.
        auto held = reservationOf(c, *row[0]);
        // If the document has come, the files belong to a real level and stay; the leftover row is
        // dropped by sweepExpired once it runs out.
        if (held && held->user == user && !DocumentStore::get(c, "level_editor", *row[0])) release(c, *row[0]);
    }
    c.query("INSERT INTO upload_reservations (level_id, user_id, expires_at) VALUES (?, ?, ?) "
            "ON CONFLICT (level_id) DO UPDATE SET user_id = excluded.user_id, expires_at = excluded.expires_at",
            {levelId, user, now + lifetime});
    // Runs after the upsert, so the user's own expired reservation has been renewed and is not
    // swept along with its files. The limit of 8 bounds the extra work one upload takes on.
    sweepExpired(c, now, 8);
}

void LevelFolder::settle(SqlConnection& c, const std::string& levelId, const std::string& user, int64_t now) {
    if (staleReservationOfAnother(c, levelId, user, now)) release(c, levelId);
    // Checked after the release above, so files left by a reservation that ran out no longer stand
    // in the user's way.
    if (!FileService::folderOwnedBy(c, folder(levelId), user))
        throw ApiError(403, "The files of this level belong to another player");
    c.query("DELETE FROM upload_reservations WHERE level_id = ?", {levelId});
}

void LevelFolder::sweepExpired(SqlConnection& c, int64_t now, int64_t limit) {
    auto due = c.query("SELECT level_id FROM upload_reservations WHERE expires_at < ? ORDER BY expires_at LIMIT ?", {now, limit});
    for (auto& row : due) {
        const std::string& levelId = *row[0];
        Database::lockKey(c, folder(levelId));
        // Looked at again under the folder's lock: renewed or settled meanwhile, it stays.
        if (c.query("SELECT level_id FROM upload_reservations WHERE level_id = ? AND expires_at < ?", {levelId, now}).empty())
            continue;
        // With a document present the files are in use, so the row goes alone.
        if (DocumentStore::get(c, "level_editor", levelId))
            c.query("DELETE FROM upload_reservations WHERE level_id = ?", {levelId});
        else release(c, levelId);
    }
}

} // namespace wd::cloud
