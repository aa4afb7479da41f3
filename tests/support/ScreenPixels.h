#pragma once

// What the X server shows in a rectangle of the screen, for window tests' screenshots.

#include <vector>

// The pixels of the rectangle as RGB triples, row by row, read from the root window of `display`
// (an X Display*); empty when there is no display or the rectangle lies off the screen. Parts
// outside the screen are black.
std::vector<unsigned char> ReadScreenRgb(void* display, int x, int y, int width, int height);
