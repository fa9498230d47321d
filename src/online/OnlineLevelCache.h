#pragma once
#include "editor/EditorMap.h"
#include "platform/cloud/CloudTypes.h"
#include "platform/core/Task.h"

#include <string>

// The downloaded online levels of this device: "<data>/OnlineLevels/<id>/level_data.lvl" and
// "level_image.png". A file comes in beside its place, is checked (a level that reads, a picture
// that decodes) and only then replaces what was there; a cached file that no longer passes the
// check is fetched again.
class OnlineLevelCache {
public:
    static constexpr const char* LoadFailMessage = "Load fail!";

    // Empty for a snapshot whose id could not be a document id (nothing outside the folder).
    static std::string GetOnlineLevelDataPath(const wd::DocumentSnapshot& level);
    static std::string GetOnlineLevelImagePath(const wd::DocumentSnapshot& level);

    // The level, from the cache or after a download; fails with "Load fail!".
    static wd::Task<EditorMap> LoadOnlineLevelData(wd::DocumentSnapshot level);
    // The path of the checked preview, from the cache or after a download.
    static wd::Task<std::string> LoadOnlineLevelImage(wd::DocumentSnapshot level);

    static bool IsValidPicture(const std::string& path);
};
