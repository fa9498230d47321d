/*
 * Moves editor steps between an undo and a redo stack, applying each step's recorded before or
 * after values to the level.
 */
#include "editor/CommandHandle.h"

#include "platform/base/Log.h"

void CommandHandle::AddCommand(Command command) {
    // Leaves before the redo stack is cleared, so a gesture that changed nothing keeps redo
    // available.
    if (command.changes.empty()) return;
    _commands.push_back(std::move(command));
    _redoCommands.clear();
}

bool CommandHandle::ClickUndo(EditorLevel& level) {
    wd::Log::info("UNDO " + std::to_string(_commands.size()));
    if (_commands.empty()) return false;
    Command command = std::move(_commands.back());
    _commands.pop_back();
    // Newest change first: if a step took one slot from A to B and then to C, undoing in forward
    // order would leave B instead of A.
    for (auto c = command.changes.rbegin(); c != command.changes.rend(); ++c) level.apply(c->slot, c->before);
    _redoCommands.push_back(std::move(command));
    return true;
}

bool CommandHandle::ClickRedo(EditorLevel& level) {
    if (_redoCommands.empty()) return false;
    Command command = std::move(_redoCommands.back());
    _redoCommands.pop_back();
    for (const EditorChange& c : command.changes) level.apply(c.slot, c.after);
    _commands.push_back(std::move(command));
    return true;
}

void CommandHandle::clear() {
    _commands.clear();
    _redoCommands.clear();
}
