#!/usr/bin/env python3
"""Writes the Win32 form's stored layout from the Qt form's (src/app/Unit1.ui),
so that both windows place their controls from one file: one C++ initialiser
a control, in the order they are made, which is the tab order.
Usage: scripts/stored-layout.py Unit1.ui OUT.inc"""
import sys
import xml.etree.ElementTree as ElementTree

# The Qt class, as the Win32 window class and the style of its control.
KINDS = {
    "QLabel": ('L"STATIC"', "label_style", False),
    "QPushButton": ('L"BUTTON"', "button_style", False),
    "QCheckBox": ('L"BUTTON"', "check_box_style", False),
    "QLineEdit": ('L"EDIT"', "field_style", True),
    "kelvadrin::TextView": ("TextView::class_name", "box_style", True),
}


def prop(widget, name):
    found = widget.find("property[@name='%s']" % name)
    return found[0] if found is not None and len(found) else None


def wide(text):
    """A C++ wide string literal: ASCII as it is, the rest as universal names."""
    out = []
    for c in text:
        if c == "\n":
            out.append("\\r\\n")
        elif c in '"\\':
            out.append("\\" + c)
        elif 0x20 <= ord(c) < 0x7F:
            out.append(c)
        else:
            out.append("\\u%04X" % ord(c))
    return 'L"' + "".join(out) + '"'


def control(widget):
    window_class, style, sunken = KINDS[widget.get("class")]
    rect = prop(widget, "geometry")
    x, y, w, h = (int(rect.find(k).text) for k in ("x", "y", "width", "height"))
    text = prop(widget, "plainText") if widget.get("class") == "kelvadrin::TextView" else prop(widget, "text")
    flags = [style]
    # A field's style leaves it hidden (the echoes are); the others show.
    visible = prop(widget, "visible")
    if style == "field_style" and (visible is None or visible.text != "false"):
        flags.append("WS_VISIBLE")
    enabled = prop(widget, "enabled")
    if enabled is not None and enabled.text == "false":
        flags.append("WS_DISABLED")
    return "{IDC_%s, %s, %s, at(%d, %d, %d, %d), %s, %s}," % (
        widget.get("name").upper(), window_class, wide(text.text or "") if text is not None else 'L""',
        x, y, w, h, " | ".join(flags), "true" if sunken else "false")


def main(ui_file, out_file):
    root = ElementTree.parse(ui_file).getroot()
    widgets = {w.get("name"): w for w in root.iter("widget") if w.get("class") in KINDS}
    tab_order = [t.text for t in root.iter("tabstop")]
    # The controls outside the tab order (the captions) first, then the tab order.
    names = [n for n in widgets if n not in tab_order] + tab_order
    lines = ["// Made by scripts/stored-layout.py from src/app/Unit1.ui; edit that file."]
    lines += [control(widgets[name]) for name in names]
    with open(out_file, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(*sys.argv[1:3])
