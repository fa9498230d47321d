#pragma once
#include "platform/cloud/CloudTypes.h"

#include <string>
#include <utility>
#include <vector>

// One uploaded level: a document of the collection "level_editor" under a GUID made by the
// uploader. Its two files live in the file store under `LevelDataLocation`.
struct OnlineLevelData {
    static constexpr const char* ONLINE_LEVEL_COLLECTION_PATH = "level_editor";
    static constexpr const char* LEVEL_DATA_FILE = "/level_data.lvl";
    static constexpr const char* LEVEL_IMAGE_FILE = "/level_image.png";
    static constexpr const char* LEVEL_DATA_CONTENT_TYPE = "level/online_level";
    static constexpr const char* LEVEL_IMAGE_CONTENT_TYPE = "image/png";

    std::string LevelDataLocation;
    std::string LevelName;
    std::string Owner;
    float Rate = 3.0f;
    int64_t RateTime = 20;
    int64_t Popular = 0;
    wd::Timestamp Time;

    // The record as a new document: "level_editor/" + id for its location, start counters.
    static OnlineLevelData ForUpload(const std::string& documentId, const std::string& levelName,
                                     const std::string& correctedOwner, wd::Timestamp time);
    nlohmann::json ToFields() const;
    static OnlineLevelData FromSnapshot(const wd::DocumentSnapshot& snapshot);

    static std::string DocumentPath(const std::string& documentId);
    std::string DataFilePath() const { return LevelDataLocation + LEVEL_DATA_FILE; }
    std::string ImageFilePath() const { return LevelDataLocation + LEVEL_IMAGE_FILE; }
    // The custom metadata of both files, in this order: "LevelName", "Owner", "ID".
    std::vector<std::pair<std::string, std::string>> FileMetadata(const std::string& documentId) const;
    // Whether `id` could be a level's document id (letters, digits and dashes): ids from the cloud
    // become folder names of the cache.
    static bool IsValidDocumentId(const std::string& id);
    // A fresh random GUID in its 36-character lower-case text form.
    static std::string NewDocumentId();
};
