#!/usr/bin/env python3
"""Draws the images of the default theme.

    generate_theme.py <theme folder>

Every image the components name is drawn here with plain shapes in one
light palette, so that each component is legible without a host's own skin.
Frame strips lay their frames side by side (the tab close box stacks its
eight frames vertically). Only the standard library is used: PNG through
zlib, GIF through a small LZW writer.
"""

import os
import struct
import sys
import zlib

# --- palette -----------------------------------------------------------------

WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)
BORDER = (160, 168, 184, 255)
BORDER_HOT = (60, 127, 208, 255)
BORDER_OFF = (200, 200, 200, 255)
FACE = (244, 246, 250, 255)
FACE_HOT = (226, 238, 252, 255)
FACE_DOWN = (200, 220, 244, 255)
FACE_OFF = (240, 240, 240, 255)
INK = (64, 72, 88, 255)
INK_OFF = (170, 170, 170, 255)
ACCENT = (60, 127, 208, 255)
ACCENT_LIGHT = (150, 190, 235, 255)
FOLDER = (232, 190, 90, 255)
FOLDER_DARK = (190, 140, 40, 255)
GREEN = (70, 170, 90, 255)
RED = (210, 70, 60, 255)


class Canvas:
    """An RGBA picture with the few shapes the theme needs."""

    def __init__(self, w, h, fill=CLEAR):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def put(self, x, y, c, cover=1.0):
        if not (0 <= x < self.w and 0 <= y < self.h) or cover <= 0:
            return
        d = self.px[y * self.w + x]
        a = c[3] / 255.0 * min(cover, 1.0)
        da = d[3] / 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            self.px[y * self.w + x] = [0, 0, 0, 0]
            return
        for i in range(3):
            d[i] = int(round((c[i] * a + d[i] * da * (1 - a)) / oa))
        d[3] = int(round(oa * 255))

    def rect(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.put(xx, yy, c)

    def frame(self, x, y, w, h, c, t=1):
        self.rect(x, y, w, t, c)
        self.rect(x, y + h - t, w, t, c)
        self.rect(x, y, t, h, c)
        self.rect(x + w - t, y, t, h, c)

    def round_box(self, x, y, w, h, fill, border, r=2):
        """A filled box with a 1-px border and cut corners of radius r."""
        self.shape(x, y, w, h, lambda px, py: _round_inside(px, py, x, y, w, h, r), border)
        self.shape(x + 1, y + 1, w - 2, h - 2,
                   lambda px, py: _round_inside(px, py, x + 1, y + 1, w - 2, h - 2, max(r - 1, 0)), fill)

    def vgradient(self, x, y, w, h, top, bottom):
        for yy in range(h):
            t = yy / max(h - 1, 1)
            c = tuple(int(round(top[i] + (bottom[i] - top[i]) * t)) for i in range(4))
            self.rect(x, y + yy, w, 1, c)

    def shape(self, x, y, w, h, inside, c, samples=4):
        """Fills the points of the box for which inside(px, py) holds, with
        coverage from samples x samples points per pixel."""
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                n = 0
                for sy in range(samples):
                    for sx in range(samples):
                        if inside(xx + (sx + 0.5) / samples, yy + (sy + 0.5) / samples):
                            n += 1
                if n:
                    self.put(xx, yy, c, n / (samples * samples))

    def polygon(self, pts, c):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        x0, y0 = int(min(xs)), int(min(ys))
        self.shape(x0, y0, int(max(xs)) - x0 + 2, int(max(ys)) - y0 + 2, lambda px, py: _in_polygon(px, py, pts), c)

    def circle(self, cx, cy, r, c, ring=None):
        """A disc, or a ring of the given width."""
        def inside(px, py):
            d2 = (px - cx) ** 2 + (py - cy) ** 2
            if ring is None:
                return d2 <= r * r
            return (r - ring) ** 2 <= d2 <= r * r
        self.shape(int(cx - r) - 1, int(cy - r) - 1, int(2 * r) + 3, int(2 * r) + 3, inside, c)

    def line(self, x0, y0, x1, y1, c, width=1.5):
        def inside(px, py):
            dx, dy = x1 - x0, y1 - y0
            l2 = dx * dx + dy * dy
            t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / l2)) if l2 else 0.0
            qx, qy = x0 + t * dx, y0 + t * dy
            return (px - qx) ** 2 + (py - qy) ** 2 <= (width / 2) ** 2
        x = int(min(x0, x1) - width) - 1
        y = int(min(y0, y1) - width) - 1
        self.shape(x, y, int(abs(x1 - x0) + 2 * width) + 3, int(abs(y1 - y0) + 2 * width) + 3, inside, c)

    def paste(self, other, x, y):
        for yy in range(other.h):
            for xx in range(other.w):
                p = other.px[yy * other.w + xx]
                if p[3]:
                    self.put(x + xx, y + yy, p)


def _round_inside(px, py, x, y, w, h, r):
    if not (x <= px < x + w and y <= py < y + h):
        return False
    if r <= 0:
        return True
    cx = min(max(px, x + r), x + w - r)
    cy = min(max(py, y + r), y + h - r)
    return (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def _in_polygon(px, py, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        (xi, yi), (xj, yj) = pts[i], pts[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def strip(frames):
    """Frames side by side."""
    w = sum(f.w for f in frames)
    out = Canvas(w, max(f.h for f in frames))
    x = 0
    for f in frames:
        out.paste(f, x, 0)
        x += f.w
    return out


def stack(frames):
    """Frames one above the other."""
    out = Canvas(max(f.w for f in frames), sum(f.h for f in frames))
    y = 0
    for f in frames:
        out.paste(f, 0, y)
        y += f.h
    return out


# --- file formats ------------------------------------------------------------

def write_png(path, canvas):
    raw = bytearray()
    for y in range(canvas.h):
        raw.append(0)
        for x in range(canvas.w):
            raw.extend(canvas.px[y * canvas.w + x])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += chunk(b"IEND", b"")
    save(path, data)


def write_gif(path, frames, delays, palette):
    """An animated GIF of palette-index frames (lists of rows). Index 0 is
    transparent. The LZW stream sends a clear code before the code table
    would grow, so every code keeps the starting width."""
    w, h = len(frames[0][0]), len(frames[0])
    bits = 8
    pal = list(palette) + [(0, 0, 0)] * (256 - len(palette))
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", w, h, 0xF0 | (bits - 1), 0, 0)
    for r, g, b in pal:
        out += bytes((r, g, b))
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    clear, end = 1 << bits, (1 << bits) + 1
    width = bits + 1
    for pixels, delay in zip(frames, delays):
        out += b"\x21\xF9\x04" + struct.pack("<BHBB", 0x09, delay, 0, 0)  # restore background, transparent 0
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, w, h, 0)
        codes = [clear]
        run = 0
        for row in pixels:
            for index in row:
                if run == (1 << bits) - 2:
                    codes.append(clear)
                    run = 0
                codes.append(index)
                run += 1
        codes.append(end)
        acc = nbits = 0
        stream = bytearray()
        for code in codes:
            acc |= code << nbits
            nbits += width
            while nbits >= 8:
                stream.append(acc & 0xFF)
                acc >>= 8
                nbits -= 8
        if nbits:
            stream.append(acc & 0xFF)
        out.append(bits)
        for i in range(0, len(stream), 255):
            block = stream[i:i + 255]
            out.append(len(block))
            out += block
        out.append(0)
    out.append(0x3B)
    save(path, bytes(out))


def save(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return  # unchanged: keep the time stamp
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)


# --- the images --------------------------------------------------------------

def box_frames(w, h, states):
    frames = []
    for fill, border in states:
        c = Canvas(w, h)
        c.round_box(0, 0, w, h, fill, border, 3)
        frames.append(c)
    return frames


def edit_frames(states):
    """Boxes drawn nine-cell with source margins 8, 4, 4, 8 into 4-px ones:
    the left and bottom borders are 2 px, so that they stay 1 px on screen."""
    frames = box_frames(40, 24, states)
    for c, (_, border) in zip(frames, states):
        c.rect(1, 2, 1, 20, border)
        c.rect(2, 22, 36, 1, border)
    return frames


def arrow(c, cx, cy, size, direction, ink):
    s = size
    if direction == "down":
        pts = [(cx - s, cy - s / 2), (cx + s, cy - s / 2), (cx, cy + s / 2)]
    elif direction == "up":
        pts = [(cx - s, cy + s / 2), (cx + s, cy + s / 2), (cx, cy - s / 2)]
    elif direction == "right":
        pts = [(cx - s / 2, cy - s), (cx - s / 2, cy + s), (cx + s / 2, cy)]
    else:
        pts = [(cx + s / 2, cy - s), (cx + s / 2, cy + s), (cx - s / 2, cy)]
    c.polygon(pts, ink)


def arrow_button(w, h, direction, states):
    frames = []
    for face, border, ink in states:
        c = Canvas(w, h)
        if face:
            c.round_box(0, 0, w, h, face, border, 2)
        arrow(c, w / 2, h / 2, min(w, h) / 4.0, direction, ink)
        frames.append(c)
    return strip(frames)


def folder(open_):
    c = Canvas(16, 16)
    c.round_box(1, 3, 6, 3, FOLDER, FOLDER_DARK, 1)
    c.round_box(1, 4, 14, 10, FOLDER, FOLDER_DARK, 1)
    if open_:
        c.polygon([(3, 7), (16, 7), (14, 14), (1, 14)], (245, 212, 130, 255))
        c.line(3, 7, 15.5, 7, FOLDER_DARK, 1)
    return c


def check_mark(size, ink):
    c = Canvas(size, size)
    c.line(size * 0.2, size * 0.55, size * 0.42, size * 0.78, ink, 2)
    c.line(size * 0.42, size * 0.78, size * 0.82, size * 0.25, ink, 2)
    return c


def checkbox(checked, enabled=True):
    c = Canvas(13, 13)
    c.round_box(0, 0, 13, 13, WHITE if enabled else FACE_OFF, BORDER if enabled else BORDER_OFF, 1)
    if checked:
        c.paste(check_mark(13, ACCENT if enabled else INK_OFF), 0, 0)
    return c


def close_box(state):
    c = Canvas(12, 12)
    if state in (1, 2):
        c.round_box(0, 0, 12, 12, FACE_HOT if state == 1 else FACE_DOWN, BORDER_HOT, 2)
    ink = INK_OFF if state == 3 else (RED if state in (1, 2) else INK)
    c.line(3.5, 3.5, 8.5, 8.5, ink, 1.5)
    c.line(8.5, 3.5, 3.5, 8.5, ink, 1.5)
    return c


def reminder_close(state):
    """7 x 8, the size the reminder popup draws its close button at."""
    c = Canvas(7, 8)
    if state in (1, 2):
        c.round_box(0, 0, 7, 8, FACE_HOT if state == 1 else FACE_DOWN, BORDER_HOT, 1)
    ink = RED if state in (1, 2) else INK
    c.line(1.5, 2, 5.5, 6, ink, 1.2)
    c.line(5.5, 2, 1.5, 6, ink, 1.2)
    return c


def panel(w, h, fill, border, r=4, alpha=255):
    c = Canvas(w, h)
    f = fill[:3] + (alpha,)
    c.round_box(0, 0, w, h, f, border, r)
    return c


def main_menu_background():
    """80 x 90, drawn nine-cell with source margins 20, 30, 30, 30 and a
    110-px left margin on screen: the left 20 px are a plain band (no line
    in them that stretching would smear), the other sides have a border."""
    c = Canvas(80, 90, FACE)
    c.rect(0, 0, 20, 90, (222, 232, 246, 255))
    c.rect(0, 0, 80, 1, BORDER)
    c.rect(0, 89, 80, 1, BORDER)
    c.rect(79, 0, 1, 90, BORDER)
    return c


def header(pressed):
    c = Canvas(40, 24)
    top, bottom = ((236, 240, 246, 255), (214, 222, 234, 255)) if pressed else (WHITE, (232, 236, 242, 255))
    c.vgradient(0, 0, 40, 23, top, bottom)
    c.rect(0, 23, 40, 1, BORDER)
    return c


def gif_loading(size, frames):
    """A spinner: one bright dot moving round four grey ones."""
    palette = [(255, 0, 255), (200, 205, 215), ACCENT[:3]]
    out = []
    for k in range(frames):
        rows = [[0] * size for _ in range(size)]
        for i in range(frames):
            import math
            a = 2 * math.pi * i / frames
            cx = size / 2 + (size / 2 - 3) * math.cos(a)
            cy = size / 2 + (size / 2 - 3) * math.sin(a)
            for y in range(size):
                for x in range(size):
                    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= 2.6:
                        rows[y][x] = 2 if i == k else 1
        out.append(rows)
    return out, palette


def rating_star(fill):
    """16 x 16: a five-pointed star, its left `fill` share gold, the rest pale."""
    import math
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 7.5 if i % 2 == 0 else 3.2
        pts.append((8 + r * math.cos(a), 8.3 + r * math.sin(a)))
    c = Canvas(16, 16)
    split = 0.5 + 15 * fill
    c.shape(0, 0, 16, 16, lambda px, py: _in_polygon(px, py, pts), (214, 220, 230, 255))
    c.shape(0, 0, 16, 16, lambda px, py: px < split and _in_polygon(px, py, pts), (240, 170, 30, 255))
    return c


def grayed(canvas):
    """The canvas in gray levels of its own lightness, alpha kept."""
    out = Canvas(canvas.w, canvas.h)
    for i, (r, g, b, a) in enumerate(canvas.px):
        level = int(round(0.30 * r + 0.59 * g + 0.11 * b))
        out.px[i] = [level, level, level, a]
    return out


def gif_pulse(size):
    """Three frames of a growing dot, red, amber, then green."""
    palette = [(255, 0, 255), RED[:3], (240, 170, 30), GREEN[:3]]
    out = []
    for k in range(3):
        r2 = (3.5 + 2 * k) ** 2
        rows = [[k + 1 if (x + 0.5 - size / 2) ** 2 + (y + 0.5 - size / 2) ** 2 <= r2 else 0 for x in range(size)]
                for y in range(size)]
        out.append(rows)
    return out, palette


def images():
    """(relative path, canvas) of every PNG of the theme."""
    edit_states = [(WHITE, BORDER), (WHITE, BORDER_HOT), (FACE_OFF, BORDER_OFF)]
    arrow_states = [(None, None, INK), (FACE_HOT, BORDER_HOT, INK), (FACE_DOWN, BORDER_HOT, INK),
                    (FACE_HOT, BORDER_HOT, ACCENT), (None, None, INK_OFF)]
    button_states = [(FACE, BORDER), (FACE_HOT, BORDER_HOT), (FACE_DOWN, BORDER_HOT), (FACE_OFF, BORDER_OFF),
                     (FACE_HOT, ACCENT)]
    yield r"common\edit_bkgnd.png", strip(edit_frames(edit_states))
    yield r"common\searchinput_bkgnd.png", strip(edit_frames(edit_states))
    yield r"common\edit_dropdown.png", arrow_button(26, 22, "down", arrow_states)
    yield r"common\listviewheader.png", strip([header(False), header(True)])
    splitter = Canvas(2, 20)
    splitter.rect(0, 3, 1, 14, BORDER)
    splitter.rect(1, 3, 1, 14, WHITE)
    yield r"common\Splitter.png", splitter
    sort_up, sort_down = Canvas(9, 6), Canvas(9, 6)
    arrow(sort_up, 4.5, 3, 4, "up", INK)
    arrow(sort_down, 4.5, 3, 4, "down", INK)
    yield r"common\ListViewHeaderArrow.png", strip([sort_up, sort_down])
    yield r"common\folder.png", folder(False)
    yield r"common\folder_expand.png", folder(True)
    # The link list's arrows: frame 0 enabled, frame 1 disabled (the icon's
    # frames follow the enabled flag); its buttons' background (normal, hot,
    # pressed, disabled) and a few item icons (enabled, disabled).
    link_states = [(None, None, INK), (None, None, INK_OFF)]
    yield r"common\LinkList_UpArrow.png", arrow_button(16, 15, "up", link_states)
    yield r"common\LinkList_DownArrow.png", arrow_button(16, 15, "down", link_states)
    yield r"common\linklist_button_bk.png", strip(box_frames(40, 24, button_states[:4]))
    for name, colour in (("mail", ACCENT), ("calendar", RED), ("help", GREEN), ("notes", (232, 190, 90, 255))):
        frames = []
        for ink in (colour, INK_OFF):
            icon = Canvas(16, 16)
            icon.round_box(1, 1, 14, 14, ink, ink, 3)
            icon.rect(4, 4, 8, 8, WHITE)
            frames.append(icon)
        yield "common\\linklist_%s.png" % name, strip(frames)
    yield r"common\transmenu_bkgnd.png", panel(60, 60, WHITE, BORDER, 4, 235)
    yield r"mainframe\mainmenubk.png", main_menu_background()
    # The main-menu item's hot image: a strip of two frames (hot, pushed),
    # drawn stretched into the item, frame 0 while hot.
    yield r"mainframe\mainmenu_hot.png", strip([panel(24, 22, FACE_HOT, ACCENT, 3),
                                                 panel(24, 22, FACE_DOWN, ACCENT, 3)])
    portrait = Canvas(26, 26)
    portrait.circle(13, 13, 13, BORDER, ring=2)
    yield r"contactlist\portrait_frame_small.png", portrait
    # The cool menu button: main and arrow backgrounds (normal, hot, pressed,
    # disabled, latched) and an icon strip of four frames.
    yield r"common\coolmenubutton_main.png", strip(box_frames(40, 24, button_states))
    yield r"common\coolmenubutton_arrow.png", arrow_button(28, 24, "down", [
        (FACE, BORDER, INK), (FACE_HOT, BORDER_HOT, INK), (FACE_DOWN, BORDER_HOT, INK),
        (FACE_OFF, BORDER_OFF, INK_OFF), (FACE_HOT, ACCENT, ACCENT)])
    yield r"common\coolmenubutton_icon.png", strip([folder(False), folder(True), folder(False), folder(True)])
    sub_arrow = Canvas(5, 9)
    arrow(sub_arrow, 2.5, 4.5, 4, "right", INK)
    yield r"common\menu_arrow.png", sub_arrow
    yield r"common\menu_check.png", check_mark(12, INK)
    radio = Canvas(12, 12)
    radio.circle(6, 6, 3, INK)
    yield r"common\menu_radio.png", radio
    yield r"common\listview_checkbox.png", strip([checkbox(False), checkbox(True)])
    # The reminder-settings table: a check-box strip (unchecked, checked,
    # mixed), its play and browse icons (enabled, disabled) and the small
    # background of their buttons (normal, hot, pressed, disabled).
    mixed = checkbox(False)
    mixed.rect(3, 5, 7, 3, ACCENT)
    yield r"common\remind_checkbox.png", strip([checkbox(False), checkbox(True), mixed])
    play_frames, browse_frames = [], []
    for ink in (ACCENT, INK_OFF):
        play = Canvas(12, 12)
        play.polygon([(3, 1), (3, 11), (11, 6)], ink)
        play_frames.append(play)
        browse = Canvas(12, 12)
        browse.round_box(0, 3, 12, 8, WHITE, ink, 1)
        for x in (3, 6, 9):
            browse.rect(x - 1, 6, 2, 2, ink)
        browse_frames.append(browse)
    yield r"common\remind_play.png", strip(play_frames)
    yield r"common\remind_browse.png", strip(browse_frames)
    yield r"common\remind_button_bk.png", strip(box_frames(20, 16, button_states[:4]))
    # The super tab control's three child buttons (coolbuttons): one
    # background strip (normal, hot, pressed, disabled) and their icons.
    yield r"common\supertab_button.png", strip(box_frames(16, 24, button_states[:4]))
    for name, direction in (("prev", "left"), ("next", "right"), ("list", "down")):
        glyph = Canvas(9, 9)
        arrow(glyph, 4.5, 4.5, 4, direction, INK)
        yield "common\\supertab_%s.png" % name, glyph
    # The list box: the selection image, the three end pieces of a selected
    # item (left cap, centre, right cap) and a whole-client background.
    yield r"common\listbox_sel.png", panel(24, 20, FACE_DOWN, BORDER_HOT, 3)
    sel_left, sel_centre, sel_right = Canvas(6, 20), Canvas(4, 20), Canvas(6, 20)
    sel_left.round_box(0, 0, 12, 20, ACCENT_LIGHT, ACCENT, 4)
    sel_right.round_box(-6, 0, 12, 20, ACCENT_LIGHT, ACCENT, 4)
    sel_centre.rect(0, 0, 4, 20, ACCENT)
    sel_centre.rect(0, 1, 4, 18, ACCENT_LIGHT)
    yield r"common\listbox_sel_left.png", sel_left
    yield r"common\listbox_sel_center.png", sel_centre
    yield r"common\listbox_sel_right.png", sel_right
    # The list view's selected row (24 pixels high): a left cap, a centre
    # tiled along the row and a right cap, in a gradient of the accent.
    lv_left, lv_centre, lv_right = Canvas(6, 24), Canvas(4, 24), Canvas(6, 24)
    for piece in (lv_left, lv_centre, lv_right):
        piece.vgradient(0, 0, piece.w, 24, ACCENT_LIGHT, ACCENT)
    lv_left.rect(0, 1, 1, 22, ACCENT)
    lv_right.rect(5, 1, 1, 22, ACCENT)
    for piece in (lv_left, lv_centre, lv_right):
        piece.rect(0, 0, piece.w, 1, ACCENT)
        piece.rect(0, 23, piece.w, 1, ACCENT)
    yield r"common\listview_sel_left.png", lv_left
    yield r"common\listview_sel_center.png", lv_centre
    yield r"common\listview_sel_right.png", lv_right
    listbox_bk = Canvas(40, 40)
    listbox_bk.vgradient(0, 0, 40, 40, WHITE, FACE)
    yield r"common\listbox_bkgnd.png", listbox_bk
    yield r"common\tab_close.png", stack([close_box(s % 4) for s in range(8)])
    # The super tab's tab background (normal, hot, selected, flashing side by
    # side), its add button's icon and the splitter at a tab's left edge.
    yield r"common\supertab_item_bk.png", strip(box_frames(40, 28, [(FACE, BORDER), (FACE_HOT, BORDER_HOT),
                                                                      (WHITE, ACCENT), ((250, 220, 120, 255), RED)]))
    add = Canvas(16, 16)
    add.rect(7, 3, 2, 10, INK)
    add.rect(3, 7, 10, 2, INK)
    yield r"common\supertab_add.png", add
    tab_splitter = Canvas(1, 28)
    tab_splitter.rect(0, 4, 1, 20, BORDER)
    yield r"common\supertab_splitter.png", tab_splitter
    yield r"common\menuitem_hot.png", panel(24, 20, FACE_HOT, ACCENT_LIGHT, 3)
    yield r"common\menuitem_pushed.png", panel(24, 20, FACE_DOWN, BORDER_HOT, 3)
    for name, direction in (("UpLeft", "up"), ("DownRight", "down")):
        for state, (face, border, ink) in (("Down", (FACE_DOWN, BORDER_HOT, INK)), ("UnDown", (FACE, BORDER, INK)),
                                           ("Hot", (FACE_HOT, BORDER_HOT, ACCENT)),
                                           ("Disable", (FACE_OFF, BORDER_OFF, INK_OFF))):
            yield "common\\updown_%s_%s.png" % (name, state), arrow_button(15, 10, direction, [(face, border, ink)])
    # The progress bar: a track for the background, and a bar of a left
    # cap, a middle stretched between the caps and a right cap.
    track = Canvas(40, 14)
    track.round_box(0, 0, 40, 14, FACE, BORDER, 3)
    yield r"common\progress_bk.png", track
    bar_left, bar_middle, bar_right = Canvas(4, 14), Canvas(4, 14), Canvas(4, 14)
    bar_left.round_box(0, 0, 8, 14, ACCENT_LIGHT, ACCENT, 3)
    bar_right.round_box(-4, 0, 8, 14, ACCENT_LIGHT, ACCENT, 3)
    bar_middle.vgradient(0, 0, 4, 14, ACCENT_LIGHT, ACCENT)
    bar_middle.rect(0, 0, 4, 1, ACCENT)
    bar_middle.rect(0, 13, 4, 1, ACCENT)
    yield r"common\progress_left.png", bar_left
    yield r"common\progress_bar.png", bar_middle
    yield r"common\progress_right.png", bar_right
    # The toolbar button: four frames (normal, hot, pressed, disabled) of a
    # 24-pixel button with a page glyph.
    tool_frames = box_frames(24, 24, button_states[:4])
    for i, frame in enumerate(tool_frames):
        ink = INK_OFF if i == 3 else ACCENT
        frame.rect(7, 6, 10, 12, WHITE)
        frame.frame(7, 6, 10, 12, ink)
        frame.rect(9, 9, 6, 1, ink)
        frame.rect(9, 12, 6, 1, ink)
    yield r"common\toolbar_button.png", strip(tool_frames)
    # The volume bar: one image of two halves, the empty bar and the full one.
    # Each half is as wide as the bar it is drawn on (the filled part is taken
    # at the image's own horizontal scale).
    volume = Canvas(240, 10)
    volume.round_box(0, 0, 120, 10, FACE, BORDER, 2)
    volume.round_box(120, 0, 120, 10, ACCENT_LIGHT, ACCENT, 2)
    yield r"common\volume_bk.png", volume
    # The slider: a track of two caps and a middle (6 pixels thick), a thumb
    # of a top, a middle and a bottom (12 pixels wide), and state strips of
    # two frames (disabled, enabled) for the track and the thumb.
    track_left, track_mid, track_right = Canvas(3, 6), Canvas(4, 6), Canvas(3, 6)
    track_left.round_box(0, 0, 6, 6, FACE_OFF, BORDER, 2)
    track_right.round_box(-3, 0, 6, 6, FACE_OFF, BORDER, 2)
    track_mid.rect(0, 0, 4, 6, BORDER)
    track_mid.rect(0, 1, 4, 4, FACE_OFF)
    yield r"common\slider_track_left.png", track_left
    yield r"common\slider_track_mid.png", track_mid
    yield r"common\slider_track_right.png", track_right
    thumb_top, thumb_mid, thumb_bottom = Canvas(12, 4), Canvas(12, 8), Canvas(12, 4)
    thumb_top.round_box(0, 0, 12, 8, FACE_HOT, ACCENT, 3)
    thumb_bottom.round_box(0, -4, 12, 8, FACE_HOT, ACCENT, 3)
    thumb_mid.rect(0, 0, 12, 8, ACCENT)
    thumb_mid.rect(1, 0, 10, 8, FACE_HOT)
    yield r"common\slider_thumb_top.png", thumb_top
    yield r"common\slider_thumb_mid.png", thumb_mid
    yield r"common\slider_thumb_bottom.png", thumb_bottom
    slider_states = [(FACE_OFF, BORDER_OFF), (ACCENT_LIGHT, ACCENT)]
    yield r"common\slider_track_state.png", strip(box_frames(40, 6, slider_states))
    yield r"common\slider_thumb_state.png", strip(box_frames(16, 12, [(FACE_OFF, BORDER_OFF), (FACE_HOT, ACCENT)]))
    # The image thumbnail's close button, drawn at its own size at the
    # picture's top-right corner while the pointer is over the picture.
    thumb_close = Canvas(16, 16)
    thumb_close.circle(8, 8, 7.5, (40, 44, 52, 210))
    thumb_close.line(5, 5, 11, 11, WHITE, 1.5)
    thumb_close.line(11, 5, 5, 11, WHITE, 1.5)
    yield r"common\thumb_close.png", thumb_close
    # The multi-state image's strip: three states of a rating star (full,
    # half, empty) followed by their gray copies, for "StateCount" 3 with
    # "HasGrayImage" on. Its animated picture is common\multi_anim.gif.
    stars = [rating_star(fill) for fill in (1.0, 0.5, 0.0)]
    yield r"common\multi_state.png", strip(stars + [grayed(star) for star in stars])
    # Images the components of the panels, tooltips and simple controls use.
    yield r"common\button_small.png", strip(box_frames(30, 22, button_states))
    yield r"common\superTable_High_back.png", strip(box_frames(40, 24, button_states[:4]))
    yield r"common\date_bk.png", panel(40, 24, WHITE, BORDER, 3)
    yield r"common\multi_text_label_bk.png", panel(24, 20, FACE, BORDER, 3)
    for name, direction in (("PrevYear", "left"), ("PrevMonth", "left"), ("NextYear", "right"),
                            ("NextMonth", "right")):
        # One picture: the date picker draws it whole, centred in its button.
        yield "common\\DPCtrl_%s_Btn.png" % name, arrow_button(16, 16, direction, arrow_states[:1])
    yield r"TooltipCtrl\common_tooltip_bk.png", panel(30, 30, (255, 255, 240, 255), BORDER, 4)
    for direction, (w, h) in (("top", (12, 7)), ("bottom", (12, 7)), ("left", (7, 12)), ("right", (7, 12))):
        tip = Canvas(w, h)
        if direction == "top":
            tip.polygon([(0, h), (w, h), (w / 2, 0)], BORDER)
        elif direction == "bottom":
            tip.polygon([(0, 0), (w, 0), (w / 2, h)], BORDER)
        elif direction == "left":
            tip.polygon([(w, 0), (w, h), (0, h / 2)], BORDER)
        else:
            tip.polygon([(0, 0), (0, h), (w, h / 2)], BORDER)
        yield "TooltipCtrl\\arrow_direction_%s.png" % direction, tip
    # The tooltip draws its delete icon whole (one frame), on hot rows only.
    yield r"TooltipCtrl\delete_iocn.png", close_box(1)
    yield r"TMCtrl\button.png", strip(box_frames(40, 22, button_states[:4]))
    yield r"TMCtrl\button_small.png", strip(box_frames(24, 18, button_states[:4]))
    yield r"TMCtrl\folder.png", strip([folder(False), folder(True)])
    for name, colour in (("tradeorder", ACCENT), ("logistics", GREEN), ("discountshopIcon", RED)):
        icon = Canvas(16, 16)
        icon.round_box(1, 1, 14, 14, colour[:3] + (60,), colour, 3)
        icon.circle(8, 8, 3, colour)
        yield "TMCtrl\\%s.png" % name, icon
    # The arrow of a group's "more" button, normal and disabled: the 77 x 19
    # button draws one frame at (59, 8).
    more = []
    for ink in (INK, INK_OFF):
        arrow_frame = Canvas(9, 6)
        arrow_frame.polygon([(0, 0), (9, 0), (4.5, 5)], ink)
        more.append(arrow_frame)
    yield r"TMCtrl\more.png", strip(more)
    # A commodity picture for the gallery (82 x 82, the size a commodity shows).
    sample = Canvas(82, 82)
    sample.rect(0, 0, 82, 82, FACE)
    sample.round_box(16, 22, 50, 40, ACCENT_LIGHT, ACCENT, 4)
    sample.circle(41, 42, 10, WHITE)
    yield r"TMCtrl\commodity_sample.png", sample
    for name in ("app_digbk", "app_mobile"):
        badge = Canvas(16, 14)
        badge.round_box(0, 0, 16, 14, RED if name == "app_digbk" else GREEN, (255, 255, 255, 255), 6)
        yield "appcenter\\%s.png" % name, badge
    yield r"appcenter\app_hotlist_bkg.png", panel(40, 40, FACE, BORDER, 4)
    yield r"appcenter\app_hotlist_hotbkg.png", panel(40, 40, FACE_HOT, BORDER_HOT, 4)
    # The application-centre box: the images of its properties and a few
    # application icons.
    for name, fill, border in (("app_choose_bk", FACE_HOT, BORDER_HOT), ("app_hot_bk", FACE, ACCENT_LIGHT),
                               ("app_default_hot", FACE_HOT, ACCENT_LIGHT)):
        yield "appcenter\\%s.png" % name, panel(58, 76, fill, border, 5)
    for name, colour in (("app_delete", RED), ("app_delete_hot", (235, 100, 90, 255))):
        button = Canvas(19, 19)
        button.circle(9.5, 9.5, 9, colour, ring=None)
        button.line(6, 6, 13, 13, WHITE, 2)
        button.line(13, 6, 6, 13, WHITE, 2)
        yield "appcenter\\%s.png" % name, button
    edit = Canvas(19, 19)
    edit.circle(9.5, 9.5, 9, ACCENT)
    edit.line(6, 13, 13, 6, WHITE, 2.5)
    edit.rect(5, 13, 3, 2, WHITE)
    yield r"appcenter\app_edit.png", edit
    marker = Canvas(10, 52)
    marker.rect(4, 2, 2, 48, ACCENT)
    marker.polygon([(0, 0), (10, 0), (5, 5)], ACCENT)
    marker.polygon([(0, 52), (10, 52), (5, 47)], ACCENT)
    yield r"appcenter\app_insert_marker.png", marker
    new_mark = Canvas(20, 15)
    new_mark.round_box(0, 0, 20, 15, (240, 150, 30, 255), WHITE, 5)
    new_mark.rect(6, 4, 8, 2, WHITE)
    new_mark.rect(6, 9, 8, 2, WHITE)
    yield r"appcenter\app_new.png", new_mark
    for name, fill in (("app_scroll_thumb", (190, 198, 212, 255)), ("app_scroll_thumb_hot", ACCENT_LIGHT)):
        yield "appcenter\\%s.png" % name, panel(6, 20, fill, fill, 3)
    hot_line = Canvas(58, 2)
    hot_line.rect(0, 0, 58, 2, ACCENT_LIGHT)
    yield r"appcenter\app_hot_line.png", hot_line
    yield r"appcenter\app_close.png", close_box(0)
    yield r"appcenter\app_close_hot.png", close_box(1)
    for name, fill, border in (("app_store", FACE, BORDER), ("app_store_hot", FACE_HOT, BORDER_HOT)):
        store = panel(58, 22, fill, border, 4)
        store.rect(24, 6, 10, 10, ACCENT)
        yield "appcenter\\%s.png" % name, store
    for name, colour in (("mail", ACCENT), ("calendar", RED), ("notes", (232, 190, 90, 255)),
                         ("phone", GREEN), ("music", (150, 90, 200, 255)), ("photos", (40, 170, 190, 255))):
        icon = Canvas(44, 44)
        icon.round_box(0, 0, 44, 44, colour, colour, 9)
        icon.round_box(11, 11, 22, 22, WHITE, WHITE, 5)
        icon.circle(22, 22, 6, colour)
        yield "appcenter\\icon_%s.png" % name, icon
    yield r"appcenter\reminder_bk.png", panel(60, 60, (255, 255, 245, 255), BORDER, 5)
    # Frames at the sizes the popup draws its buttons at (7 x 8, 17 x 18).
    yield r"appcenter\reminder_close.png", strip([reminder_close(0), reminder_close(1), reminder_close(2)])
    yield r"appcenter\reminder_next.png", arrow_button(17, 18, "right", arrow_states[:3])
    bang = Canvas(24, 24)
    bang.circle(12, 12, 11, (240, 180, 40, 255))
    bang.rect(11, 6, 2, 8, WHITE)
    bang.rect(11, 16, 2, 2, WHITE)
    yield r"mainwnd\reminder_exclamation.png", bang
    # The side bar: group header backgrounds (normal, hot, selected), the
    # same for sub-items in SubGroup, and the groups' icons.
    for name, top, bottom in (("Def", FACE, (220, 226, 236, 255)), ("Focus", FACE_HOT, ACCENT_LIGHT),
                              ("Sel", ACCENT_LIGHT, ACCENT)):
        group_bk = Canvas(40, 40)
        group_bk.vgradient(0, 0, 40, 40, top, bottom)
        group_bk.rect(0, 39, 40, 1, BORDER)
        yield "SideBarConfig\\SystemSettings\\%s.png" % name, group_bk
    for name, fill in (("Def", WHITE), ("Focus", FACE_HOT), ("Sel", FACE_DOWN)):
        sub_bk = Canvas(40, 30)
        sub_bk.rect(0, 0, 40, 30, fill)
        sub_bk.rect(0, 29, 40, 1, FACE)
        yield "SideBarConfig\\SystemSettings\\SubGroup\\%s.png" % name, sub_bk
    for index, colour in enumerate((ACCENT, GREEN, (232, 190, 90, 255))):
        icon = Canvas(16, 16)
        icon.round_box(0, 0, 16, 16, colour, colour, 3)
        icon.rect(4, 4, 8, 8, WHITE)
        yield "SideBarConfig\\SystemSettings\\Group%d\\icon.png" % index, icon


def main():
    if len(sys.argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    root = sys.argv[1]
    for rel, canvas in images():
        write_png(os.path.join(root, *rel.split("\\")), canvas)
    frames, palette = gif_loading(16, 8)
    for name in ("TMCtrl\\wait.gif", "TMCtrl\\online.gif", "common\\loading.gif"):
        write_gif(os.path.join(root, *name.split("\\")), frames, [10] * len(frames), palette)
    offline = [[[1 if v else 0 for v in row] for row in frames[0]]]
    write_gif(os.path.join(root, "TMCtrl", "offline.gif"), offline, [0], palette)
    pulse, pulse_palette = gif_pulse(16)
    write_gif(os.path.join(root, "common", "multi_anim.gif"), pulse, [25] * len(pulse), pulse_palette)
    return 0


if __name__ == "__main__":
    sys.exit(main())
