#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/CustomVector.h"
#include "editor/EditorObjectParameter.h"
#include "platform/nrbf/NrbfMapping.h"

// One custom level: the record stored in a ".lvl" file and uploaded as an online level. Members in
// file order. A default-made map is a new, never saved level.
struct EditorMap {
    wd::nrbf::DateTime time;  // local time of the last save; 0 when never saved
    wd::SharedString mapName; // the name as typed (not corrected); null only as a file has it
    // Placed objects, the doll excluded. A file may hold a null entry; it stays one (so writing
    // the level again keeps it) and the game treats it as absent.
    std::vector<std::optional<EditorObjectParameter>> param;
    // Slots of `param` a file fills with the very object of an earlier slot; written shared again
    // while the two stay equal.
    wd::nrbf::SharedSlots sharedParam;
    bool paramIsNull = false;        // a file's null list, kept null while `param` stays empty
    CustomVector2 dollPostion;       // the doll's start position
    CustomVector2 camPos;            // editor camera at the last save
    float camOrthor = 50;            // editor camera orthographic size at the last save
    CustomVector2 boundX{-100, 100}; // left and right edges relative to the doll
    CustomVector2 boundY{-100, 100}; // bottom and top edges relative to the doll
    // PNG preview; empty when never saved, null only as a file has it.
    std::optional<std::vector<uint8_t>> image = std::vector<uint8_t>();
    bool isInvalid = true; // true when the level passes the editor's check
    bool canUpload = true; // false for the demo levels copied in on first start

    EditorMap() = default;
    explicit EditorMap(std::string name) : mapName(std::move(name)) {}
    bool operator==(const EditorMap&) const = default;
};
