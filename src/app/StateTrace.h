#pragma once
#include <fstream>
#include <string>

// A read-only trace of what the player sees, for tests that drive the real window from outside
// (WRECKDOLL_TRACE=FILE). After each frame it builds one line and appends it when it differs from
// the last one:
//   scene=S state=GAMESTATE [power=0..10] [vehicle=NAME] coins=N device=keys|pad [hint=TEXT]
//   [replay=T/LENGTH speed=X playing|paused camera=follow|free]
//   focus=BUTTON panels=ROOT/PANEL,... buttons=NAME@X,Y;...
// `state` is the run's state (- outside a run), `power` the power bar's fill in tenths before
// launch, `vehicle` the run's vehicle (- on foot), `device` whose keys or buttons the hints name,
// `hint` the run's hint line, `panels` the shown direct children of every UI root, `buttons` every
// shown, interactable button with its centre in window pixels (top-left origin), so a test can
// point the real mouse at it. Values may hold spaces; each field ends where the next " name=" starts.
class StateTrace {
public:
    bool open(const std::string& path);
    void afterFrame(int windowHeight);

    static std::string describe(int windowHeight);

private:
    std::ofstream out_;
    std::string last_;
};
