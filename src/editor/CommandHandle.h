#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "editor/EditorLevel.h"

// One undo step: every slot change of one gesture (a drag, a resize, a paste, a delete).
struct Command {
    std::vector<EditorChange> changes;
    std::string name; // what the step did, for the toolbar's hint ("Move", "Delete")
};

// The editor's undo and redo stacks. A new step empties the redo stack; there is no depth limit,
// and each step holds only the slots it changed, so memory grows with the history's length.
class CommandHandle {
public:
    void AddCommand(Command command);
    // Undoes the newest step; false when there is none.
    bool ClickUndo(EditorLevel& level);
    bool ClickRedo(EditorLevel& level);
    bool canUndo() const { return !_commands.empty(); }
    bool canRedo() const { return !_redoCommands.empty(); }
    const std::vector<Command>& undoStack() const { return _commands; }
    const std::vector<Command>& redoStack() const { return _redoCommands; }
    void clear();

private:
    std::vector<Command> _commands;     // newest last
    std::vector<Command> _redoCommands; // newest last
};
