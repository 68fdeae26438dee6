// Identifiers shared by Kelvadrin.rc and the form.
#pragma once

#define IDI_KELVADRIN 1
#define IDR_ACCELERATORS 1

// The buttons' commands, which the shortcuts send too.
#define IDC_BUTTON1 101
#define IDC_BUTTON2 102
#define IDC_BUTTON3 103
