/*
 * Encodes pictures into a looping GIF through giflib, writing to a temporary file that is renamed
 * over the target at the end. The calls go `open`, then `addFrame` for each picture, then
 * `finish`; `write` runs that sequence in one go. All progress lives in one `State`, whose `gif`
 * pointer tells whether an export is under way. A failure inside giflib or the file system drops
 * the encoder and the temporary file, after which further frames are refused until the next
 * `open`.
 */
#include "replay/AnimatedGifWriter.h"

#include <gif_lib.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "replay/GifPalette.h"

namespace {

// Full disk, used-up quota and file size limit share one message, as the user's remedy is much the
// same; other codes get the system's text.
std::string describe(int err) {
    if (err == ENOSPC || err == EDQUOT || err == EFBIG) return "there is not enough room on the disk";
    return std::strerror(err);
}

} // namespace

// giflib keeps the address of this object as its `UserData`, so it must stay where it is while
// `gif` is open. `open` therefore allocates it on the heap.
struct AnimatedGifWriter::State {
    std::string path, temporary;
    int fd = -1;
    int writeErrno = 0;
    GifFileType* gif = nullptr;
    int width = 0, height = 0;
    double shownSeconds = 0; // how long the frames written so far are meant to last
    int shownHundredths = 0; // what their delays add up to

    // giflib's write callback. It loops because a write may take only part of the data, and
    // repeats one that a signal interrupted. On failure it returns the short count, which giflib
    // reports as an error, and keeps the cause in `writeErrno` for `fail`; a write of zero bytes
    // counts as a full disk.
    static int output(GifFileType* gif, const GifByteType* data, int length) {
        auto* self = static_cast<State*>(gif->UserData);
        int done = 0;
        while (done < length) {
            ssize_t n = ::write(self->fd, data + done, size_t(length - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                self->writeErrno = n < 0 ? errno : ENOSPC;
                return done;
            }
            done += int(n);
        }
        return done;
    }

    // The cause saved by `output` wins over `what`, because giflib itself only knows that a write
    // failed. Returns false so that callers can return its result directly.
    bool fail(std::string* error, const std::string& what) {
        if (error) {
            *error = "Cannot write the picture " + path + ": ";
            *error += writeErrno ? describe(writeErrno) : what;
        }
        drop();
        return false;
    }

    // The encoder is closed before the descriptor because closing it still writes the trailer
    // through `output`. Both fields are cleared, so a second call does nothing, and after `finish`
    // has cleared `fd` the file is left alone.
    void drop() {
        if (gif) {
            int ignored = 0;
            EGifCloseFile(gif, &ignored);
            gif = nullptr;
        }
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
            ::unlink(temporary.c_str());
        }
    }

    // The looping block that every viewer understands.
    bool putLoop() {
        static const unsigned char loop[3] = {1, 0, 0};
        return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
               EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK &&
               EGifPutExtensionTrailer(gif) == GIF_OK;
    }
};

AnimatedGifWriter::AnimatedGifWriter() = default;
AnimatedGifWriter::~AnimatedGifWriter() { cancel(); }

void AnimatedGifWriter::cancel() {
    if (state_) state_->drop();
    state_.reset();
}

bool AnimatedGifWriter::open(const std::string& path, int width, int height, std::string* error) {
    cancel();
    // Height is bounded by the 16-bit size fields of the format, width by the class's own lower
    // limit.
    if (width < 1 || height < 1 || width > kMaxWidth || height > 65535) {
        if (error) *error = "An exported picture is 1 to " + std::to_string(kMaxWidth) + " pixels wide";
        return false;
    }
    state_ = std::make_unique<State>();
    State& s = *state_;
    s.path = path;
    s.width = width;
    s.height = height;
    // The process id keeps two running programs that export to the same path out of each other's
    // temporary file. It stays in the target's folder, so the final rename does not cross file
    // systems.
    s.temporary = path + ".part" + std::to_string(::getpid());
    s.fd = ::open(s.temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (s.fd < 0) {
        if (error) *error = "Cannot write the picture " + path + ": " + describe(errno);
        state_.reset();
        return false;
    }
    int gifError = 0;
    s.gif = EGifOpen(&s, &State::output, &gifError);
    if (!s.gif) return s.fail(error, GifErrorString(gifError));
    // Selects GIF89a, which the loop and delay extensions need. It has to come before the screen
    // descriptor, since the header is written with that.
    EGifSetGifVersion(s.gif, true);
    if (EGifPutScreenDesc(s.gif, width, height, 8, 0, nullptr) != GIF_OK || !s.putLoop())
        return s.fail(error, GifErrorString(s.gif->Error));
    return true;
}

bool AnimatedGifWriter::addFrame(const wd::Picture& frame, double seconds, std::string* error) {
    if (!state_ || !state_->gif) {
        if (error) *error = "No picture is being written";
        return false;
    }
    State& s = *state_;
    if (frame.width() != s.width || frame.height() != s.height)
        return s.fail(error, "a frame of " + std::to_string(frame.width()) + "x" + std::to_string(frame.height()) +
                                 " in an animation of " + std::to_string(s.width) + "x" + std::to_string(s.height));

    // Rounding the running total rather than each frame keeps the error from adding up. Frames of
    // 0.033 s give totals of 3.3, 6.6 and 9.9 hundredths, rounded to 3, 7 and 10, so the delays
    // are 3, 4 and 3.
    s.shownSeconds += std::max(0.0, seconds);
    int delay = int(std::lround(s.shownSeconds * 100.0)) - s.shownHundredths;
    s.shownHundredths += delay;
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);

    GifPalette palette = GifPalette::of(frame);
    // The format's tables come in powers of two; a frame of few colours gets a small one.
    int tableSize = 2;
    while (tableSize < int(palette.colors().size())) tableSize *= 2;
    // Five colours, for example, get a table of 8 whose unused entries stay black. giflib refuses
    // a count that is not a power of two.
    std::vector<GifColorType> colors(size_t(tableSize), GifColorType{0, 0, 0});
    for (size_t i = 0; i < palette.colors().size(); ++i)
        colors[i] = GifColorType{palette.colors()[i].r, palette.colors()[i].g, palette.colors()[i].b};
    ColorMapObject* map = GifMakeMapObject(tableSize, colors.data());
    if (!map) return s.fail(error, "out of memory");
    std::vector<uint8_t> indices = palette.indices(frame);
    bool ok = EGifPutExtension(s.gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
              EGifPutImageDesc(s.gif, 0, 0, s.width, s.height, false, map) == GIF_OK;
    for (int y = 0; ok && y < s.height; ++y)
        ok = EGifPutLine(s.gif, indices.data() + size_t(y) * size_t(s.width), s.width) == GIF_OK;
    // The image descriptor took its own copy of the map, so this one is freed whether or not the
    // frame was written.
    GifFreeMapObject(map);
    if (!ok) return s.fail(error, GifErrorString(s.gif->Error));
    return true;
}

// The order makes the file durable: the trailer is written, the data synced, the descriptor
// closed, and only then does the rename expose it under the target's name. A failure at any of
// these steps removes the temporary file.
bool AnimatedGifWriter::finish(std::string* error) {
    if (!state_ || !state_->gif) {
        if (error) *error = "No picture is being written";
        return false;
    }
    State& s = *state_;
    int gifError = 0;
    int closed = EGifCloseFile(s.gif, &gifError);
    // giflib has released the encoder by now, so the pointer is cleared before `fail` could close
    // it again.
    s.gif = nullptr;
    if (closed != GIF_OK) return s.fail(error, GifErrorString(gifError));
    if (::fsync(s.fd) != 0) {
        s.writeErrno = errno;
        return s.fail(error, "");
    }
    int fd = s.fd;
    s.fd = -1;
    if (::close(fd) != 0 || ::rename(s.temporary.c_str(), s.path.c_str()) != 0) {
        int err = errno;
        ::unlink(s.temporary.c_str());
        if (error) *error = "Cannot write the picture " + s.path + ": " + describe(err);
        state_.reset();
        return false;
    }
    // Syncing the folder makes the rename itself durable. The picture is already in place, so a
    // failure here is not reported.
    std::string folder = std::filesystem::path(s.path).parent_path().string();
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    state_.reset();
    return true;
}

// Early returns need no cleanup, because the local writer's destructor drops an unfinished file.
// The divisor is `count + 1` to leave a share for `finish`: with 9 frames the last one reports
// 0.9. The answer to the closing 1.0 is ignored, as the file already has its name.
bool AnimatedGifWriter::write(const std::string& path, int count, const std::function<wd::Picture(int)>& frameAt, double seconds,
                              const Progress& progress, std::string* error) {
    AnimatedGifWriter writer;
    for (int i = 0; i < count; ++i) {
        wd::Picture frame = frameAt(i);
        if (i == 0 && !writer.open(path, frame.width(), frame.height(), error)) return false;
        if (!writer.addFrame(frame, seconds, error)) return false;
        if (progress && !progress(float(i + 1) / float(count + 1))) {
            if (error) *error = "The export was cancelled";
            return false;
        }
    }
    if (count < 1) {
        if (error) *error = "An animation needs at least one frame";
        return false;
    }
    if (!writer.finish(error)) return false;
    if (progress) progress(1.0f);
    return true;
}
