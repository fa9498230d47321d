#pragma once

// A moving hazard that holds still while the editor edits and carries on from the same point.
class IPauseWhenEditing {
public:
    virtual ~IPauseWhenEditing() = default;
    virtual void Pause() = 0;
    virtual void Continue() = 0;
};
