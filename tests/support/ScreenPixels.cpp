#include "ScreenPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace {

// How far a channel's mask sits from the low bit, and how many bits it has.
void MaskShape(unsigned long mask, int& shift, int& bits)
{
    shift = 0;
    bits = 0;
    if (mask == 0)
        return;
    while ((mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++bits;
    }
}

unsigned char Channel(unsigned long pixel, int shift, int bits)
{
    if (bits == 0)
        return 0;
    const unsigned long value = (pixel >> shift) & ((1ul << bits) - 1);
    return static_cast<unsigned char>(bits >= 8 ? value >> (bits - 8) : value * 255 / ((1ul << bits) - 1));
}

} // namespace

std::vector<unsigned char> ReadScreenRgb(void* handle, int x, int y, int width, int height)
{
    auto* display = static_cast<Display*>(handle);
    if (display == nullptr || width <= 0 || height <= 0)
        return {};
    // Whatever the program has asked the server to draw is drawn before the pixels are read.
    XSync(display, False);
    const Window root = DefaultRootWindow(display);
    XWindowAttributes screen{};
    if (!XGetWindowAttributes(display, root, &screen))
        return {};
    // The server refuses a read that reaches past the screen: read the part on it.
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + width, screen.width), bottom = std::min(y + height, screen.height);
    if (left >= right || top >= bottom)
        return {};
    XImage* image = XGetImage(display, root, left, top, static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    int rs, rb, gs, gb, bs, bb;
    MaskShape(image->red_mask, rs, rb);
    MaskShape(image->green_mask, gs, gb);
    MaskShape(image->blue_mask, bs, bb);
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
    for (int row = top; row < bottom; ++row)
        for (int col = left; col < right; ++col) {
            const unsigned long pixel = XGetPixel(image, col - left, row - top);
            unsigned char* out = &rgb[(static_cast<size_t>(row - y) * static_cast<size_t>(width) +
                                       static_cast<size_t>(col - x)) * 3];
            out[0] = Channel(pixel, rs, rb);
            out[1] = Channel(pixel, gs, gb);
            out[2] = Channel(pixel, bs, bb);
        }
    XDestroyImage(image);
    return rgb;
}
