#pragma once

// Frame times measured on a loop held to the display wobble around its period (16.4, 17.0,
// 16.5 ms at 60 Hz). Fed straight to the fixed 60 Hz physics step they give some frames no step
// and some two, and everything that moves, the camera with it, judders. A frame time within a
// millisecond of a whole number of periods counts as exactly that many; the difference is carried
// into the next frame, so game time still keeps to the clock.
class FrameTimeSnapper {
public:
    explicit FrameTimeSnapper(double period = 1.0 / 60.0, double tolerance = 0.001);

    // The frame time to give the game for a frame that took `measured` seconds.
    double next(double measured);
    // Measured time not yet given to the game (negative: given ahead of the clock).
    double carried() const { return carried_; }

private:
    double period_;
    double tolerance_;
    double carried_ = 0;
};
