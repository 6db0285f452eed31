#pragma once
// The profile store: profile files PWnnnnnn.QRL listed by the index PWINDEX.INS in the program
// directory, and the file-name counter in the INI file; its formats, index, saves and messages
// have headers of their own, which this one brings together.
#include "profiles/profile_format.h"
#include "profiles/profile_index.h"
#include "profiles/profile_save.h"
#include "profiles/store_messages.h"
