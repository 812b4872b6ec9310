#!/usr/bin/env python3
"""How well the screen texts read: OCR of the texts the program draws.

Writes a demo program directory, runs the program headless on eight screens
(main screen, register menu, centre pop-up, month list, a hover hint, record
editor, monthly closing screen, print dialog; then the worker list, the DBF
structure editor and the password keypad for the title fonts) with the drawing log on
(DOCHAZKA_DRAW_LOG), takes every text still visible in each snapshot, crops
it, scales it up by whole pixels (softened by half a pixel), reads it with tesseract (--psm 7, --psm 10
for a single character) and prints the character error rate against the
texts drawn, per font and size.

    python3 tools/ocr_legibility.py [BUILD_DIR] [--keep DIR] [--lines] [--zoom PX]

BUILD_DIR holds dochazka and dochazka_demo (default: build). --keep writes
the demo directory, snapshots, log and crops there instead of a temporary
folder; --lines prints every line read with what OCR made of it; --zoom
sets the height in pixels a text line is scaled up to, to the nearest whole
factor (default 64: the small font eight or nine times, the 8 x 8 font eight
times). Each text counts once per font and size, however many screens show it.
Needs python3 (standard library only) and Debian's tesseract-ocr.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

FONT_NAMES = {0: "8x8 bitmap", 1: "triplex", 2: "small", 3: "sans-serif", 4: "gothic"}


def click_code(digits):
    out = ""
    for c in digits:
        d = int(c)
        out += "click %d %d\n" % (60 + 20 * (d % 5), 280 if d < 5 else 300)
    return out


# Each screen: the keys that reach it from the start; "snap" ends each script.
SCREENS = [
    ("main", "wait 300\n"),
    ("register_menu", "wait 300\nkey e\nwait 300\n"),
    ("centre_popup", "wait 300\nkey s\nwait 300\n"),
    ("month_list", "wait 300\nkey m\nwait 300\n"),
    ("hint", "wait 300\nmove 21 6\nwait 300\n"),
    ("record_editor", "wait 300\nkey u\nwait 500\nkey enter\nwait 500\n"),
    ("closing", "wait 300\nkey u\nwait 500\n"),
    ("print_dialog", "wait 300\nkey u\nwait 500\nkey t\nwait 300\n"),
    # Further screens for the title fonts: triplex at sizes 4 and 2, sans-serif at 1.
    ("worker_list", "wait 300\nkey e\nwait 300\nkey p\nwait 400\n"),
    ("dbf_structure", "wait 300\nkey e\nwait 300\nkey K\nwait 400\n"),
    ("password", "wait 300\nkey u\nwait 500\nkey enter\nwait 500\nkey h\nwait 300\n"),
]


EIGHT = [name for name, _ in SCREENS[:8]]


# ---- PNG (palette-index snapshots in, grey crops out) ----

def read_png_indexes(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    p, idat, width, height, depth, ctype = 8, b"", 0, 0, 8, 3
    while p < len(data):
        n, kind = struct.unpack(">I4s", data[p:p + 8])
        body = data[p + 8:p + 8 + n]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        p += 12 + n
    raw = zlib.decompress(idat)
    bpp_bits = depth * {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    stride = (width * bpp_bits + 7) // 8
    bpp = max(1, bpp_bits // 8)
    rows, prev, q = [], bytearray(stride), 0
    for _ in range(height):
        f = raw[q]
        line = bytearray(raw[q + 1:q + 1 + stride])
        q += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pr) & 255
        prev = line
        if depth == 8:
            rows.append(bytes(line))
        else:
            per = 8 // depth
            mask = (1 << depth) - 1
            rows.append(bytes((line[x // per] >> (8 - depth * (x % per + 1))) & mask for x in range(width)))
    return width, height, rows


def write_grey_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw)))
        f.write(chunk(b"IEND", b""))


# ---- the drawing log ----

def read_texts(log_path):
    texts = []
    for line in open(log_path, encoding="latin-1"):
        if not line.startswith("text "):
            continue
        head, _, string = line.rstrip("\n").partition("|")
        f = head.split()
        x, y, w, h, font, size, colour, ix, iy, iw, ih = map(int, f[1:12])
        texts.append(dict(x=x, y=y, w=w, h=h, font=font, size=size, colour=colour, ix=ix, iy=iy, iw=iw, ih=ih,
                          mask=f[12], text=string))
    return texts


def mask_pixels(t):
    if t["mask"] == "-":
        return []
    row = (t["iw"] + 7) // 8
    bits = bytes.fromhex(t["mask"])
    out = []
    for py in range(t["ih"]):
        for px in range(t["iw"]):
            if bits[py * row + px // 8] & (0x80 >> (px % 8)):
                out.append((t["ix"] + px, t["iy"] + py))
    return out


def visible_texts(texts, rows):
    """The texts whose every pixel still shows in its colour, the latest of each place."""
    seen, out = set(), []
    for t in reversed(texts):
        key = (t["x"], t["y"], t["font"], t["size"])
        if key in seen or not t["text"].strip():
            continue
        pix = mask_pixels(t)
        if not pix or any(rows[y][x] != t["colour"] for x, y in pix):
            continue
        seen.add(key)
        t["pixels"] = pix
        out.append(t)
    return list(reversed(out))


# ---- OCR and the error rate ----

def normalise(s):
    return " ".join(s.split())


def edit_distance(a, b):
    prev = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        cur = [i]
        for j, cb in enumerate(b, 1):
            cur.append(min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (ca != cb)))
        prev = cur
    return prev[-1]


def box_blur(rows, w, h, r):
    def blur_line(v):
        out, acc, n = [], 0, 2 * r + 1
        pad = [v[0]] * r + list(v) + [v[-1]] * r
        acc = sum(pad[:n])
        for i in range(len(v)):
            out.append(acc // n)
            if i + n < len(pad):
                acc += pad[i + n] - pad[i]
        return out
    rows = [blur_line(r_) for r_ in rows]
    cols = [blur_line([rows[y][x] for y in range(h)]) for x in range(w)]
    return [bytes(cols[x][y] for x in range(w)) for y in range(h)]


def ocr(t, crop_path, zoom):
    margin = 4
    scale = max(1, round(zoom / max(1, t["h"])))
    w, h = t["iw"] + 2 * margin, t["ih"] + 2 * margin
    grid = [[255] * w for _ in range(h)]
    for x, y in t["pixels"]:
        grid[y - t["iy"] + margin][x - t["ix"] + margin] = 0
    big = []
    for r in grid:
        line = bytearray()
        for v in r:
            line += bytes([v]) * scale
        for _ in range(scale):
            big.append(line)
    # Softened by a box half a screen pixel wide: the hard steps of a whole-pixel
    # zoom read worse than the screen does, for every font alike.
    radius = scale // 2
    if radius:
        big = box_blur(big, w * scale, h * scale, radius)
    write_grey_png(crop_path, w * scale, h * scale, big)
    psm = "10" if len(t["text"].strip()) == 1 else "7"
    r = subprocess.run(["tesseract", crop_path, "stdout", "--psm", psm, "-l", "eng"], capture_output=True, text=True)
    return normalise(r.stdout)


def main():
    args = sys.argv[1:]
    keep = None
    zoom = 64
    if "--zoom" in args:
        i = args.index("--zoom")
        zoom = int(args[i + 1])
        del args[i:i + 2]
    show_lines = "--lines" in args
    args = [a for a in args if a != "--lines"]
    if "--keep" in args:
        i = args.index("--keep")
        keep = os.path.abspath(args[i + 1])
        del args[i:i + 2]
    build = os.path.abspath(args[0] if args else "build")
    exe, demo = os.path.join(build, "dochazka"), os.path.join(build, "dochazka_demo")
    work = keep or tempfile.mkdtemp(prefix="ocr-legibility-")
    os.makedirs(work, exist_ok=True)
    done = set()  # each text once per font and size, however many screens show it
    lines_out = []
    for name, keys in SCREENS:
        prog = os.path.join(work, name)
        if not os.path.isdir(prog):
            subprocess.run([demo, prog], check=True, capture_output=True)
        script = os.path.join(work, name + ".script")
        with open(script, "w") as f:
            f.write(keys + "snap " + name + "\n")
        log = os.path.join(work, name + ".log")
        env = {k: v for k, v in os.environ.items() if not k.startswith("DOCHAZKA_")}
        env.update(DOCHAZKA_BACKEND="headless", DOCHAZKA_SCRIPT=script, DOCHAZKA_SNAPSHOTS=work,
                   DOCHAZKA_CLOCK="2026-12-27 10:00:00", DOCHAZKA_DRAW_LOG=log)
        subprocess.run([exe], cwd=prog, env=env, capture_output=True)
        _, _, rows = read_png_indexes(os.path.join(work, name + ".png"))
        for k, t in enumerate(visible_texts(read_texts(log), rows)):
            truth = normalise("".join(c for c in t["text"] if 32 <= ord(c) < 127))
            if not truth or (truth, t["font"], t["size"]) in done:
                continue
            done.add((truth, t["font"], t["size"]))
            got = ocr(t, os.path.join(work, "%s-%03d.png" % (name, k)), zoom)
            e = edit_distance(got, truth)
            lines_out.append((name, t["font"], t["size"], truth, got, e))
    if show_lines:
        for name, font, size, truth, got, e in lines_out:
            print("%-14s %-10s %2d  %-40r -> %-40r %d" % (name, FONT_NAMES.get(font, font), size, truth, got, e))
        print()
    for title, group in (("the eight screens", EIGHT), ("all screens", None)):
        sums = {}
        for name, font, size, truth, got, e in lines_out:
            if group is None or name in group:
                s = sums.setdefault((font, size), [0, 0, 0])
                s[0] += e
                s[1] += len(truth)
                s[2] += 1
        print(title)
        print("%-12s %4s %6s %6s %6s" % ("font", "size", "lines", "chars", "CER"))
        for (font, size), (e, n, c) in sorted(sums.items()):
            print("%-12s %4d %6d %6d %5.1f%%" % (FONT_NAMES.get(font, font), size, c, n, 100.0 * e / n))
    if not keep:
        subprocess.run(["rm", "-rf", work])


if __name__ == "__main__":
    main()
