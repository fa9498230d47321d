#pragma once
#include <cstdint>
#include <string>

struct EditorMap;

// Whether a level's maker has finished a run of it in the editor: only such a level may go
// online. The mark is a small file beside the level's ("<name>.finished"), never in the level's
// own bytes, which other copies of the game read. It holds a digest of what makes the level play
// (its objects, the doll's start and the bounds), so that a change to any of them after the run
// takes the mark away, while saving the same level again (a new time, preview or camera) or a
// new name keeps it.
class FinishedRunMark {
public:
    static constexpr const char* kExtension = "finished";

    // Marks the level as it is now; false (logged) when the mark cannot be written.
    static bool Mark(const EditorMap& level);
    // True when the level carries a mark and has not changed in play since.
    static bool IsMarked(const EditorMap& level);
    // Takes the mark of the level named `name` away (with the level's own file).
    static void Remove(const std::string& name);
    // Moves the mark with a level whose file changes name; a level without one stays without.
    static void Move(const std::string& oldName, const std::string& newName);

    static uint64_t PlayDigest(const EditorMap& level);
};
