#pragma once
// INI files: section and key names compared without regard to case, blanks around names and
// values ignored, the default for a missing file, section or key, the value cut to the buffer;
// writing creates the file and the section when missing and keeps every other line.
#include "platform/types.h"

int16_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                char* buffer, int16_t size, const char* fileName);
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName);
