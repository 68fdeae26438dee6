#!/usr/bin/env python3
"""Writes the Win32 form's stored layout from the Qt form's (src/app/Unit1.ui)
and the rows of its fields and ticks (src/form/FormFields.h), so that both
windows place their controls from one file and take what a field is from one
table. Into the folder OUT: StoredLayout.inc, one C++ initialiser a control,
in the order they are made, which is the tab order; StoredIds.h, the
controls' ids, numbered by their kind; StoredForm.h, the form's title, place
and size.
Usage: scripts/stored-layout.py Unit1.ui FormFields.h OUT"""
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

# The Qt class, as the Win32 window class and the style of its control.
KINDS = {
    "QLabel": ('L"STATIC"', "label_style", False),
    "QPushButton": ('L"BUTTON"', "button_style", False),
    "QCheckBox": ('L"BUTTON"', "check_box_style", False),
    "QLineEdit": ('L"EDIT"', "field_style", True),
    "kelvadrin::TextView": ("TextView::class_name", "box_style", True),
    "QTreeWidget": ("WC_LISTVIEWW", "list_style", True),
}

# The styles that leave a control hidden unless the layout shows it.
HIDDEN_STYLES = ("field_style", "list_style")

# A control's id: its number after the first of its kind ("Edit7" is 307).
FIRST_IDS = {"Button": 100, "Label": 200, "Edit": 300, "Memo": 400, "CheckBox": 500, "ListView": 600}

FIELD_ROW = re.compile(
    r'\{Field::\w+,\s*"(\w*)",\s*"(\w*)",\s*"([^"]*)",\s*Enabled::(\w+),\s*(true|false),\s*[\w:]+\}')
OPTION_ROW = re.compile(r'\{Option::\w+,\s*"(\w+)",\s*"([^"]*)"\}')


def fail(message):
    sys.exit("stored-layout.py: " + message)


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


class Rows:
    """What the rows of the fields and ticks say of each control they name."""

    def __init__(self, header):
        text = open(header, encoding="utf-8").read()
        self.caption = {}  # a caption's control, or a tick's: its text
        self.disabled = set()  # the controls that wait, greyed, for the area
        self.hidden = set()
        fields = FIELD_ROW.findall(text)
        options = OPTION_ROW.findall(text)
        if not fields or not options:
            fail("no rows of fields or ticks in " + header)
        for edit, label, caption, enabled, shown in fields:
            if label:
                self.caption[label] = caption
            if enabled == "with_area":
                self.disabled.update(name for name in (edit, label) if name)
            if shown == "false":
                self.hidden.add(edit)
        self.named = {edit for edit, *_ in fields} | {name for name, _ in options} | set(self.caption)
        for check_box, caption in options:
            self.caption[check_box] = caption


def control(widget, rows):
    name = widget.get("name")
    window_class, style, sunken = KINDS[widget.get("class")]
    # What the rows say stands there alone.
    if name in rows.named:
        for own in ("enabled", "visible") + (("text",) if name in rows.caption else ()):
            if prop(widget, own) is not None:
                fail("%s's %s is its row's (src/form/FormFields.h), not the layout's" % (name, own))
    rect = prop(widget, "geometry")
    x, y, w, h = (int(rect.find(k).text) for k in ("x", "y", "width", "height"))
    if name in rows.caption:
        text = rows.caption[name]
    else:
        found = prop(widget, "plainText") if widget.get("class") == "kelvadrin::TextView" else prop(widget, "text")
        text = (found.text or "") if found is not None else ""
    flags = [style]
    # A field's style leaves it hidden (the echoes are), and a list's (shown
    # only with a level); the others show.
    visible = prop(widget, "visible")
    if style in HIDDEN_STYLES and name not in rows.hidden and (visible is None or visible.text != "false"):
        flags.append("WS_VISIBLE")
    enabled = prop(widget, "enabled")
    if name in rows.disabled or (enabled is not None and enabled.text == "false"):
        flags.append("WS_DISABLED")
    return '{IDC_%s, "%s", %s, %s, at(%d, %d, %d, %d), %s, %s},' % (
        name.upper(), name, window_class, wide(text), x, y, w, h, " | ".join(flags),
        "true" if sunken else "false")


def control_id(name):
    kind = re.fullmatch(r"([A-Za-z]+?)(\d+)", name)
    if kind is None or kind.group(1) not in FIRST_IDS or not 0 < int(kind.group(2)) < 100:
        fail("no id for a control named " + name)
    return "#define IDC_%s %d" % (name.upper(), FIRST_IDS[kind.group(1)] + int(kind.group(2)))


def narrow(text):
    """A C++ string literal of the text's Windows-1252 bytes, as the form's 8-bit texts are."""
    out = []
    for byte in text.encode("cp1252"):
        if byte in b'"\\':
            out.append("\\" + chr(byte))
        elif 0x20 <= byte < 0x7F:
            out.append(chr(byte))
        else:
            out.append('\\x%02X""' % byte)
    return '"' + "".join(out) + '"'


def form(root, made_by):
    """The form's title, the place of its window and its outer size."""
    top = root.find("widget")
    rect = prop(top, "geometry")
    x, y, w, h = (int(rect.find(k).text) for k in ("x", "y", "width", "height"))
    return [made_by, "#pragma once", "", "#include <windows.h>", "", "namespace kelvadrin::win {", "",
            "inline constexpr char stored_title[] = %s;" % narrow(prop(top, "windowTitle").text or ""),
            "inline constexpr POINT stored_position{%d, %d};" % (x, y),
            "inline constexpr SIZE stored_outer_size{%d, %d};" % (w, h), "", "} // namespace kelvadrin::win"]


def write(path, lines):
    with open(path, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


def main(ui_file, fields_header, out_folder):
    rows = Rows(fields_header)
    root = ElementTree.parse(ui_file).getroot()
    widgets = {w.get("name"): w for w in root.iter("widget") if w.get("class") in KINDS}
    for name in sorted(rows.named - set(widgets)):
        fail("src/form/FormFields.h names %s, which the stored layout lacks" % name)
    tab_order = [t.text for t in root.iter("tabstop")]
    # The controls outside the tab order (the captions) first, then the tab order.
    names = [n for n in widgets if n not in tab_order] + tab_order
    made_by = "// Made by scripts/stored-layout.py from src/app/Unit1.ui and src/form/FormFields.h; edit those."
    write(os.path.join(out_folder, "StoredLayout.inc"), [made_by] + [control(widgets[name], rows) for name in names])
    write(os.path.join(out_folder, "StoredIds.h"), [made_by, "#pragma once"] + [control_id(n) for n in names])
    write(os.path.join(out_folder, "StoredForm.h"), form(root, made_by))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        fail("usage: stored-layout.py Unit1.ui FormFields.h OUT")
    main(*sys.argv[1:4])
