#pragma once
#include "server/cloud/Sql.h"

#include <string>

namespace wd::cloud {

// Who may store files in a level's folder "level_editor/{id}" of the file store. The folder of a
// level whose document exists takes files from the level's owner only. A new level's files come
// before its document: the device that uploads them reserves the folder, for a while and for
// itself, and holds one such reservation at a time, so taking another (a failed upload tried
// again under a new id) releases the old folder with its files. A reservation that runs out goes
// the same way; the document, once there, settles it. A deleted level's folder takes nothing ever.
class LevelFolder {
public:
    enum class State { OwnLevel, Reservable };

    static std::string folder(const std::string& levelId) { return "level_editor/" + levelId; }

    // Inside a transaction: whether `user` may store a file in the folder now (its own level's
    // folder, or one it may reserve); throws ApiError otherwise: 409 for a deleted level, 403 for
    // another player's level, files or reservation.
    static State requireWritable(SqlConnection& c, const std::string& levelId, const std::string& user, int64_t now);
    // Inside the transaction that stores a file in a Reservable folder, holding `lockKey(user)`
    // and the folder's lock: takes or renews the user's reservation of it until `now + lifetime`,
    // releasing the one it held before and the reservations that have run out.
    static void reserve(SqlConnection& c, const std::string& levelId, const std::string& user, int64_t now,
                        int64_t lifetimeMicros);
    // Inside the transaction that creates the level's document, holding the folder's lock: throws
    // 403 when another player's files or reservation hold the folder; ends the user's reservation.
    static void settle(SqlConnection& c, const std::string& levelId, const std::string& user, int64_t now);
    // Removes up to `limit` reservations that ran out before `now`, with their files.
    static void sweepExpired(SqlConnection& c, int64_t now, int64_t limit);
    // The lock a device's reservation changes take turns on (taken before any folder's lock).
    static std::string lockKey(const std::string& user) { return "upload reservation of " + user; }

private:
    static void release(SqlConnection& c, const std::string& levelId);
};

} // namespace wd::cloud
