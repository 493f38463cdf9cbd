#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Builds platform/state/font_cp437.cpp, the game's 8 x 14 code page 437 font.

Glyphs come from the Debian console font Uni2-VGA14 (package console-setup-linux), looked
up by Unicode code point through the font's own Unicode table. The double-line box drawing
characters, which it only approximates, are drawn here; the few other characters it lacks are
taken from Terminus ter-u14n (package xfonts-terminus-dos), which Debian ships as a PCF file
already arranged in code page 437 order. Prints where each glyph came from.

Usage: python3 tools/make_font.py
"""

import gzip
import pathlib
import struct
import sys
import textwrap

VGA_FONT = pathlib.Path("/usr/share/consolefonts/Uni2-VGA14.psf.gz")
TERMINUS_FONT = pathlib.Path("/usr/share/fonts/X11/misc/ter-u14n_ibm437.pcf.gz")
OUTPUT = pathlib.Path(__file__).resolve().parent.parent / "platform" / "state" / "font_cp437.cpp"

WIDTH, HEIGHT = 8, 14

# Codes 0x01..0x1F and 0x7F show as pictures on a PC; Python's cp437 codec treats them as
# control characters, so they are listed here.
LOW_GRAPHICS = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def cp437_code_point(code):
    """Unicode code point shown for a code page 437 code, or None for a blank cell."""
    if code == 0:
        return None
    if code < 0x20:
        return ord(LOW_GRAPHICS[code - 1])
    if code == 0x7F:
        return ord("⌂")
    return ord(bytes([code]).decode("cp437"))


def read_psf(path):
    """Returns {code point: glyph rows} for a PSF1 or PSF2 font with a Unicode table.

    Console fonts list first the character a glyph was drawn for, then stand-ins for characters
    the font lacks (Uni2-VGA14 shows ║ as │ and ▲ as ↑). Only the first counts here, so that
    stand-ins are looked for elsewhere.
    """
    data = gzip.open(path).read()
    if data[:2] == b"\x36\x04":  # PSF1: uint16 code points, 0xFFFE starts a sequence, 0xFFFF ends
        mode, height = data[2], data[3]
        count, width, start = (512 if mode & 1 else 256), 8, 4
        has_table = mode & 6
        table = data[start + count * height :]
        values = struct.unpack(f"<{len(table) // 2}H", table[: len(table) // 2 * 2])
        lists, current = [], []
        for value in values:
            if value == 0xFFFF:
                lists.append(current)
                current = []
            else:
                current.append(value)
        lists = [entry[: entry.index(0xFFFE)] if 0xFFFE in entry else entry for entry in lists]
    elif data[:4] == b"\x72\xb5\x4a\x86":  # PSF2: UTF-8, 0xFE starts a sequence, 0xFF ends
        _, start, flags, count, size, height, width = struct.unpack("<7I", data[4:32])
        has_table = flags & 1
        table = data[start + count * size :]
        chunks = (chunk.split(b"\xfe")[0] for chunk in table.split(b"\xff"))
        lists = [[ord(c) for c in chunk.decode()] for chunk in chunks]
    else:
        sys.exit(f"{path}: not a PSF font")
    if (width, height) != (WIDTH, HEIGHT) or not has_table:
        sys.exit(f"{path}: expected an {WIDTH} x {HEIGHT} font with a Unicode table")

    glyphs = {}
    for index, points in enumerate(lists[:count]):
        if points:
            offset = start + index * HEIGHT
            glyphs.setdefault(points[0], list(data[offset : offset + HEIGHT]))
    return glyphs


def read_pcf(path):
    """Returns {encoding: glyph rows} for a PCF font of fixed 8 x 14 cells."""
    data = gzip.open(path).read()
    if data[:4] != b"\x01fcp":
        sys.exit(f"{path}: not a PCF font")
    (table_count,) = struct.unpack("<I", data[4:8])
    tables = {}
    for i in range(table_count):
        kind, _, _, offset = struct.unpack("<4I", data[8 + 16 * i : 24 + 16 * i])
        tables[kind] = offset

    def table(kind):
        """Format word and a reader for the table's values in its own byte order."""
        offset = tables[kind]
        (fmt,) = struct.unpack("<I", data[offset : offset + 4])
        order = ">" if fmt & 4 else "<"
        return fmt, offset + 4, lambda code, at: struct.unpack_from(order + code, data, at)

    accelerators = 0x100 if 0x100 in tables else 0x02
    _, at, unpack = table(accelerators)
    font_ascent, font_descent = unpack("2i", at + 8)
    if font_ascent + font_descent != HEIGHT:
        sys.exit(f"{path}: cells are not {HEIGHT} pixels tall")

    fmt, at, unpack = table(0x04)
    metrics = []  # (left bearing, right bearing, ascent, rows) per glyph
    if fmt & 0x100:  # compressed: five bytes offset by 0x80
        (count,) = unpack("h", at)
        for i in range(count):
            fields = data[at + 2 + 5 * i : at + 7 + 5 * i]
            left, right, _, ascent, descent = (b - 0x80 for b in fields)
            metrics.append((left, right, ascent, ascent + descent))
    else:
        (count,) = unpack("i", at)
        for i in range(count):
            left, right, _, ascent, descent = unpack("5h", at + 4 + 12 * i)
            metrics.append((left, right, ascent, ascent + descent))

    fmt, at, unpack = table(0x08)
    (count,) = unpack("i", at)
    offsets = unpack(f"{count}i", at + 4)
    bitmaps = at + 4 + 4 * count + 16
    row_bytes = 1 << (fmt & 3)
    msb_first = fmt & 8
    if (fmt >> 4) & 3:
        sys.exit(f"{path}: scan units wider than a byte are not handled")

    glyphs = []
    for (left, right, ascent, rows), offset in zip(metrics, offsets):
        if right - left > WIDTH:
            sys.exit(f"{path}: glyphs wider than {WIDTH} pixels are not handled")
        cell = [0] * HEIGHT
        for row in range(rows):
            byte = data[bitmaps + offset + row * row_bytes]
            if not msb_first:
                byte = int(f"{byte:08b}"[::-1], 2)
            cell[font_ascent - ascent + row] = (byte >> left if left >= 0 else byte << -left) & 0xFF
        glyphs.append(cell)

    _, at, unpack = table(0x20)
    first, last, first_high, last_high, _ = unpack("5h", at)
    if first_high != last_high:
        sys.exit(f"{path}: two-byte encodings are not handled")
    indices = unpack(f"{last - first + 1}H", at + 10)
    return {first + i: glyphs[g] for i, g in enumerate(indices) if g != 0xFFFF}


# Double-line box drawing, drawn by hand: Uni2-VGA14 shows these as single lines, and
# Terminus draws one-pixel lines that would not join the VGA font's two-pixel ones. Each entry
# is (rows 0-4, row 5, row 6, row 7, rows 8-13), in the VGA geometry: a single line is columns
# 3-4 (0x18) or row 7, a double line columns 2-3 and 5-6 (0x36) or rows 5 and 7.
BOX = {
    0xB5: (0x18, 0xF8, 0x18, 0xF8, 0x18),  # ╡
    0xB6: (0x36, 0x36, 0x36, 0xF6, 0x36),  # ╢
    0xB7: (0x00, 0x00, 0x00, 0xFE, 0x36),  # ╖
    0xB8: (0x00, 0xF8, 0x18, 0xF8, 0x18),  # ╕
    0xB9: (0x36, 0xF6, 0x06, 0xF6, 0x36),  # ╣
    0xBA: (0x36, 0x36, 0x36, 0x36, 0x36),  # ║
    0xBB: (0x00, 0xFE, 0x06, 0xF6, 0x36),  # ╗
    0xBC: (0x36, 0xF6, 0x06, 0xFE, 0x00),  # ╝
    0xBD: (0x36, 0x36, 0x36, 0xFE, 0x00),  # ╜
    0xBE: (0x18, 0xF8, 0x18, 0xF8, 0x00),  # ╛
    0xC6: (0x18, 0x1F, 0x18, 0x1F, 0x18),  # ╞
    0xC7: (0x36, 0x36, 0x36, 0x37, 0x36),  # ╟
    0xC8: (0x36, 0x37, 0x30, 0x3F, 0x00),  # ╚
    0xC9: (0x00, 0x3F, 0x30, 0x37, 0x36),  # ╔
    0xCA: (0x36, 0xF7, 0x00, 0xFF, 0x00),  # ╩
    0xCB: (0x00, 0xFF, 0x00, 0xF7, 0x36),  # ╦
    0xCC: (0x36, 0x37, 0x30, 0x37, 0x36),  # ╠
    0xCD: (0x00, 0xFF, 0x00, 0xFF, 0x00),  # ═
    0xCE: (0x36, 0xF7, 0x00, 0xF7, 0x36),  # ╬
    0xCF: (0x18, 0xFF, 0x00, 0xFF, 0x00),  # ╧
    0xD0: (0x36, 0x36, 0x36, 0xFF, 0x00),  # ╨
    0xD1: (0x00, 0xFF, 0x00, 0xFF, 0x18),  # ╤
    0xD2: (0x00, 0x00, 0x00, 0xFF, 0x36),  # ╥
    0xD3: (0x36, 0x36, 0x36, 0x3F, 0x00),  # ╙
    0xD4: (0x18, 0x1F, 0x18, 0x1F, 0x00),  # ╘
    0xD5: (0x00, 0x1F, 0x18, 0x1F, 0x18),  # ╒
    0xD6: (0x00, 0x00, 0x00, 0x3F, 0x36),  # ╓
    0xD7: (0x36, 0x36, 0x36, 0xFF, 0x36),  # ╫
    0xD8: (0x18, 0xFF, 0x18, 0xFF, 0x18),  # ╪
}


def box_glyph(code):
    top, row5, row6, row7, bottom = BOX[code]
    return [top] * 5 + [row5, row6, row7] + [bottom] * 6


def main():
    vga = read_psf(VGA_FONT)
    terminus = read_pcf(TERMINUS_FONT)
    # The hand-drawn glyphs assume the VGA font's single lines sit where box_glyph puts them.
    if vga[ord("│")] != [0x18] * HEIGHT or vga[ord("─")][7] != 0xFF:
        sys.exit(f"{VGA_FONT.name}: single lines are not where the hand-drawn glyphs expect")

    font, sources = [], {}
    for code in range(256):
        point = cp437_code_point(code)
        if point is None or point == 0xA0:  # NUL and no-break space are blank cells
            glyph, source = [0] * HEIGHT, "blank"
        elif point in vga and (any(vga[point]) or point == 0x20):  # Uni2-VGA14's ¶ is empty
            glyph, source = vga[point], VGA_FONT.name
        elif code in BOX:
            glyph, source = box_glyph(code), "drawn by hand"
        elif code in terminus:
            glyph, source = terminus[code], TERMINUS_FONT.name
        else:
            sys.exit(f"no glyph for code 0x{code:02X} (U+{point:04X})")
        font.append(glyph)
        sources.setdefault(source, []).append(code)

    def listing(codes):
        return ", ".join(f"0x{code:02X}" for code in codes)

    for source, codes in sources.items():
        if source == VGA_FONT.name:
            print(f"{source}: {len(codes)} glyphs")
        else:
            points = (cp437_code_point(code) for code in codes)
            names = {None: "NUL", 0xA0: "NBSP"}
            shown = " ".join(names.get(p) or f"U+{p:04X} {chr(p)}" for p in points)
            print(f"{source}: {shown}")

    lines = [
        "// SPDX-License-Identifier: OFL-1.1 AND LicenseRef-public-domain",
        "// Generated by tools/make_font.py from the Debian fonts Uni2-VGA14 (public domain, see",
        "// platform/state/fonts/Uni2-VGA14.txt) and Terminus ter-u14n (SIL OFL 1.1, see",
        "// platform/state/fonts/OFL-terminus.txt). This table keeps those fonts' terms.",
        '#include "platform/state/font.h"',
        "",
        "namespace platform {",
        "",
    ]
    lines += textwrap.wrap(
        f"From Terminus: {listing(sources[TERMINUS_FONT.name])}. Drawn by hand in the generator:"
        f" {listing(sources['drawn by hand'])}.",
        width=97,
        initial_indent="// ",
        subsequent_indent="// ",
    )
    lines.append("const std::array<Glyph, 256> kFont = {{")
    for code, rows in enumerate(font):
        point = cp437_code_point(code)
        # Blank cells show no character; a backslash ending a // comment would splice the next
        # line into it, and a longer name would push the line past the 100 column limit.
        shown = "" if point in (None, 0xA0, 0x5C) else chr(point)
        bytes_text = ", ".join(f"0x{b:02X}" for b in rows)
        lines.append(f"    {{{bytes_text}}},  // 0x{code:02X} {shown}".rstrip())
    lines += ["}};", "", "}  // namespace platform", ""]
    OUTPUT.write_text("\n".join(lines), encoding="utf-8")
    print(f"wrote {OUTPUT}")


if __name__ == "__main__":
    main()
