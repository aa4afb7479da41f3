#pragma once

#include <cstdint>
#include <string>

// The few records of the platform's window system that the settings keep and store as they stand:
// a logical font, a window placement and their rectangles, with the rounded multiply-divide the
// font heights and print margins are computed with.

// A logical font: heights in pixels (negative for a character height), a face name of at most 31
// bytes with its terminating zero.
struct LOGFONTA {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[32] = {};

    bool operator==(const LOGFONTA&) const = default;
};

constexpr uint8_t SHIFTJIS_CHARSET = 128;
constexpr int32_t FW_NORMAL = 400;

// Copies the face name into the font; a longer name is cut to the 31 bytes the record holds, at
// the start of a UTF-8 character so that no character is split.
void SetFaceName(LOGFONTA& font, const std::string& face);

struct POINT {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const POINT&) const = default;
};

struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const RECT&) const = default;
};

constexpr uint32_t SW_SHOWNORMAL = 1;
constexpr uint32_t SW_SHOWMINIMIZED = 2;
constexpr uint32_t SW_SHOWMAXIMIZED = 3;

// Where a window lies in its normal, minimized and maximized states.
struct WINDOWPLACEMENT {
    uint32_t length = sizeof(WINDOWPLACEMENT);
    uint32_t flags = 0;
    uint32_t showCmd = 0;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;

    bool operator==(const WINDOWPLACEMENT&) const = default;
};

// number * numerator / denominator computed in 64 bits and rounded to the nearest integer, halves
// away from zero; -1 when the denominator is 0 or the result does not fit 32 bits.
int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);
