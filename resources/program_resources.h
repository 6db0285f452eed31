#pragma once
// Registers the program's menu, accelerator table, dialog templates, bitmaps and icon with the
// platform's resource registry, under the names the program loads them by.
void registerProgramResources();
