/*
 * Decodes a whole GIF into plain values that tests can compare. Problems are reported as test
 * failures and never thrown: a file that does not open gives an empty result, and later errors
 * still return what was read.
 */
#pragma once
// An animated GIF as giflib reads it back: size, frames with their delays and colours, looping.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Picture.h"

namespace wdtest {

// Delays are in hundredths of a second, one per frame. Each picture has the size of its frame's
// own rectangle, which may be smaller than width by height.
struct GifReadBack {
    int width = 0, height = 0, frames = 0;
    std::vector<int> delays;
    bool loops = false;
    std::vector<wd::Picture> pictures;
};

inline GifReadBack readGif(const std::string& path) {
    GifReadBack back;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) {
        ADD_FAILURE() << "giflib cannot open " << path << ": " << GifErrorString(error);
        return back;
    }
    if (DGifSlurp(gif) != GIF_OK) ADD_FAILURE() << "giflib cannot read " << path << ": " << GifErrorString(gif->Error);
    back.width = gif->SWidth;
    back.height = gif->SHeight;
    back.frames = gif->ImageCount;
    for (int i = 0; i < gif->ImageCount; ++i) {
        // Zeroed first, so a frame without a control block fails the check yet still adds a delay
        // of 0, keeping delays in step with frames.
        GraphicsControlBlock control{};
        EXPECT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
        back.delays.push_back(control.DelayTime);
        const SavedImage& image = gif->SavedImages[i];
        for (int e = 0; e < image.ExtensionBlockCount; ++e)
            if (image.ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE && image.ExtensionBlocks[e].ByteCount == 11 &&
                std::string(reinterpret_cast<char*>(image.ExtensionBlocks[e].Bytes), 11) == "NETSCAPE2.0")
                back.loops = true;
        // A frame's own palette takes precedence over the shared one.
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        wd::Picture picture(image.ImageDesc.Width, image.ImageDesc.Height);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const GifColorType& c = map->Colors[image.RasterBits[y * picture.width() + x]];
                // Four bytes a pixel: in a picture 10 wide, x 3, y 2 starts at (2 * 10 + 3) * 4 =
                // 92.
                uint8_t* p = picture.pixels().data() + (size_t(y) * size_t(picture.width()) + size_t(x)) * 4;
                p[0] = c.Red, p[1] = c.Green, p[2] = c.Blue, p[3] = 255;
            }
        back.pictures.push_back(std::move(picture));
    }
    DGifCloseFile(gif, &error);
    return back;
}

} // namespace wdtest
