#pragma once
#include <functional>
#include <string>

#include "platform/render/Picture.h"
#include "replay/AnimatedGifWriter.h"

// One replay being written out as an animated picture, a few frames at a time so the scene keeps
// drawing its progress bar: each frame puts the replay at its moment (`seek`) and draws the view
// offscreen (`draw`), and the writer takes it. The file appears only once the export is whole.
class ReplayExport {
public:
    struct Span {
        float start = 0, end = 0;
        float seconds() const { return end - start; }
    };
    static constexpr float kDefaultSeconds = 5.0f;
    static constexpr float kFramesPerSecond = 25.0f; // whole hundredths of a second per frame

    // `seconds` around `moment` (the run's biggest hit), moved to lie inside a replay of
    // `length` seconds, and shortened only when the replay is shorter.
    static Span around(float moment, float length, float seconds = kDefaultSeconds);
    // The size an export of a `width` × `height` view takes: at most 640 wide, the view's shape
    // kept, even sides.
    static void exportSize(int width, int height, int& outWidth, int& outHeight);
    // Where an export of the replay `name` goes: "<data>/exports/<name>.gif".
    static std::string PathFor(const std::string& name);

    ReplayExport(std::string path, Span span, std::function<void(float time)> seek, std::function<wd::Picture()> draw);

    // Writes up to `frames` more frames; false once there is nothing more to do (finished or
    // failed: see `succeeded` and `error`).
    bool step(int frames);
    // A live scene needs a whole frame between putting the replay at a moment and drawing it (the
    // camera follows the doll after the update): each step then draws the moment the step before
    // set and sets the next, one frame per step.
    void setFrameBetweenSeekAndDraw(bool between) { frameBetween_ = between; }
    void cancel();

    int frameCount() const { return frameCount_; }
    int framesWritten() const { return written_; }
    float progress() const { return frameCount_ ? float(written_) / float(frameCount_) : 1.0f; }
    bool done() const { return done_; }
    bool succeeded() const { return done_ && error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

private:
    void fail(std::string error);

    std::string path_;
    Span span_;
    std::function<void(float)> seek_;
    std::function<wd::Picture()> draw_;
    AnimatedGifWriter writer_;
    int frameCount_ = 0;
    int written_ = 0;
    bool seeked_ = false; // the replay stands at the moment of frame `written_`
    bool frameBetween_ = false;
    bool done_ = false;
    std::string error_;
};
