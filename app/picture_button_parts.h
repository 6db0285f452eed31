#pragma once
// The three picture buttons as parts of the client area: the rectangles the image buttons
// have, and the names that screen readers and tooltips give them.
#include "platform/types.h"
#include "shell/shell_state.h"

#include <array>

struct PictureButtonPart {
    int16_t id; // the accessible part's id
    RECT area;
    const char* name;
    UINT command;
};

inline constexpr std::array<PictureButtonPart, 3> pictureButtonParts = {{
    {2, RECT{11, 9, 447, 38}, "Help", IDB_HELP},
    {3, RECT{11, 47, 162, 203}, "New passwords", IDB_NEXT},
    {4, RECT{11, 212, 447, 241}, "Password options", IDB_OPTIONS},
}};
