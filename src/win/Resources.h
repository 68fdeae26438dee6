// Identifiers shared by Kelvadrin.rc and the form.
#pragma once

#define IDI_KELVADRIN 1
#define IDR_ACCELERATORS 1

// The buttons' commands, which the shortcuts send too.
#define IDC_BUTTON1 101
#define IDC_BUTTON2 102
#define IDC_BUTTON3 103
#define IDC_BUTTON4 104

// The other controls of the form, each named as its member of TForm1.
#define IDC_LABEL1 201
#define IDC_LABEL2 202
#define IDC_LABEL3 203
#define IDC_LABEL4 204
#define IDC_LABEL5 205
#define IDC_LABEL6 206
#define IDC_LABEL7 207
#define IDC_EDIT1 301
#define IDC_EDIT2 302
#define IDC_EDIT3 303
#define IDC_EDIT4 304
#define IDC_EDIT5 305
#define IDC_EDIT6 306
#define IDC_EDIT7 307
#define IDC_EDIT8 308
#define IDC_EDIT9 309
#define IDC_EDIT10 310
#define IDC_MEMO1 401
#define IDC_MEMO2 402
#define IDC_CHECKBOX1 501
#define IDC_CHECKBOX2 502
