#pragma once
// Resources by name: menus, accelerator tables, dialog templates, bitmaps and icons. The
// program's resources/ registers its tables with the layer at start-up.
#include "platform/types.h"
#include <span>
#include <string_view>

struct MenuItemTemplate {
    enum Kind : uint8_t { Command, Separator, PopupBegin, PopupEnd };
    Kind kind;
    UINT id;          // command id; 0 for separators and pop-ups
    const char* text; // 1252 bytes; "&" marks the mnemonic, "\t" the key text at the right
};

struct AcceleratorTemplate {
    BYTE flags; // FVIRTKEY | FNOINVERT ...
    WORD key;   // virtual key
    UINT command;
};

struct DialogItemTemplate {
    int16_t id;
    const char* className; // "BUTTON", "EDIT", "STATIC", "LISTBOX"
    DWORD style;           // WS_CHILD | WS_VISIBLE are implied
    int16_t x, y, cx, cy;  // dialog units
    const char* text;      // 1252 bytes; for SS_ICON the icon's resource name
};

struct DialogTemplate {
    DWORD style;
    int16_t x, y, cx, cy; // dialog units
    const char* caption;  // nullptr when the dialog has no caption
    const char* fontName;
    int16_t fontPointSize;
    std::span<const DialogItemTemplate> items;
};

namespace platform {
void registerMenu(std::string_view name, std::span<const MenuItemTemplate> items);
void registerAccelerators(std::string_view name, std::span<const AcceleratorTemplate> entries);
void registerDialog(std::string_view name, const DialogTemplate& dialog);
// Bitmaps and icons as the bytes of a BMP or ICO file; the bytes must outlive the program.
void registerBitmap(std::string_view name, std::span<const unsigned char> bmpFile);
void registerIcon(std::string_view name, std::span<const unsigned char> icoFile);

const DialogTemplate* findDialog(std::string_view name);
std::span<const MenuItemTemplate> findMenu(std::string_view name);
std::span<const AcceleratorTemplate> findAccelerators(std::string_view name);
std::span<const unsigned char> findBitmap(std::string_view name);
std::span<const unsigned char> findIcon(std::string_view name);
} // namespace platform
