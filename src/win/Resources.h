// Identifiers shared by Kelvadrin.rc and the form.
#pragma once

#define IDI_KELVADRIN 1
#define IDR_ACCELERATORS 1

// The form's controls, each named as its member of TForm1 (IDC_BUTTON1 for
// Button1; the buttons' commands, which the shortcuts send too), numbered by
// its kind: made from the stored layout by scripts/stored-layout.py.
#include "StoredIds.h"
