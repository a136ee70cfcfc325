#!/usr/bin/env python3
"""Replays recordings of record_session.py on a small terminal model and
compares what two of them show after each step of the script: every
character, its bold and colours (a blank only its background). Colours are
compared as what they look like: a palette colour as the PC's RGB value of
that colour, a direct colour as its RGB value.

usage: replay_compare.py BEFORE.json AFTER.json   (exit status 1 on a difference)
       replay_compare.py --show RECORDING.json STEP"""
import json, re, sys

PC = [0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
      0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF]
DEFAULT = "default"

def palette(n):
    return PC[n] if n < 16 else ("palette", n)

class Model:
    def __init__(self, rows, columns, xenl=True):
        self.rows, self.columns = rows, columns
        # Without xenl the cursor goes to the next line as soon as the last
        # column is written (and the bottom right cell scrolls).
        self.xenl = xenl
        self.top, self.bottom = 0, rows - 1
        self.fg, self.bg, self.bold = DEFAULT, DEFAULT, False
        self.main = self.blank_grid()
        self.alt = None
        self.row = self.col = 0
        self.wrap = False
        self.autowrap = True
        self.utf8 = b""

    def blank_grid(self):
        return [[(" ", DEFAULT, DEFAULT, False) for _ in range(self.columns)]
                for _ in range(self.rows)]

    @property
    def grid(self):
        return self.alt if self.alt is not None else self.main

    def resize(self, rows, columns):
        for name in ("main", "alt"):
            g = getattr(self, name)
            if g is None:
                continue
            g = [r[:columns] + [(" ", DEFAULT, DEFAULT, False)] * (columns - len(r)) for r in g[:rows]]
            g += [[(" ", DEFAULT, DEFAULT, False)] * columns for _ in range(rows - len(g))]
            setattr(self, name, g)
        self.rows, self.columns = rows, columns
        self.top, self.bottom = 0, rows - 1
        self.row, self.col = min(self.row, rows - 1), min(self.col, columns - 1)
        self.wrap = False

    def erase_cell(self):
        # Erased cells take the current background (bce), as xterm does.
        return (" ", DEFAULT, self.bg, False)

    def scroll_up(self):
        g = self.grid
        del g[self.top]
        g.insert(self.bottom, [self.erase_cell()] * self.columns)

    def put(self, ch):
        if self.wrap and self.autowrap:
            self.col = 0
            self.linefeed()
            self.wrap = False
        self.grid[self.row][self.col] = (ch, self.fg, self.bg, self.bold)
        if self.col + 1 < self.columns:
            self.col += 1
        elif self.xenl or not self.autowrap:
            self.wrap = True
        else:
            self.col = 0
            self.linefeed()

    def linefeed(self):
        if self.row == self.bottom:
            self.scroll_up()
        elif self.row + 1 < self.rows:
            self.row += 1

    def feed(self, data):
        i = 0
        n = len(data)
        while i < n:
            b = data[i]
            if b == 0x1b:
                i = self.escape(data, i)
                continue
            i += 1
            if b == 0x0d:
                self.col, self.wrap = 0, False
            elif b == 0x0a:
                self.linefeed()
                self.wrap = False
            elif b == 0x08:
                self.col, self.wrap = max(0, self.col - 1), False
            elif b == 0x09:
                self.col = min(self.columns - 1, (self.col // 8 + 1) * 8)
            elif b < 0x20 or b == 0x7f:
                pass
            elif b < 0x80:
                self.put(chr(b))
            else:
                # UTF-8 sequences; a stray byte stands for itself (Latin-1).
                length = 2 if b >= 0xc0 and b < 0xe0 else 3 if b >= 0xe0 and b < 0xf0 else 4 if b >= 0xf0 else 1
                chunk = data[i - 1:i - 1 + length]
                try:
                    self.put(chunk.decode("utf-8"))
                    i += length - 1
                except UnicodeDecodeError:
                    self.put(chr(b))

    def escape(self, data, i):
        if i + 1 >= len(data):
            return len(data)
        c = data[i + 1]
        if c == ord("["):
            m = re.compile(rb"\x1b\[([?>=!]?)([0-9;:]*)([ -/]*)([@-~])").match(data, i)
            if not m:
                return i + 2
            self.csi(m.group(1).decode(), m.group(2).decode(), m.group(4).decode())
            return m.end()
        if c == ord("]"):
            end = i + 2
            while end < len(data) and data[end] != 7 and data[end:end + 2] != b"\x1b\\":
                end += 1
            return end + (1 if end < len(data) and data[end] == 7 else 2)
        if c in b"()*+":
            return i + 3
        if c == ord("7"):
            self.saved = (self.row, self.col)
        elif c == ord("8"):
            self.row, self.col = getattr(self, "saved", (0, 0))
            self.wrap = False
        elif c == ord("D"):
            self.linefeed()
        elif c == ord("E"):
            self.col = 0
            self.linefeed()
        elif c == ord("M"):
            if self.row == self.top:
                del self.grid[self.bottom]
                self.grid.insert(self.top, [self.erase_cell()] * self.columns)
            elif self.row > 0:
                self.row -= 1
        elif c == ord("c"):
            self.__init__(self.rows, self.columns, self.xenl)
        return i + 2

    def sgr(self, params):
        parts = params.split(";") if params else ["0"]
        k = 0
        while k < len(parts):
            p = parts[k]
            if ":" in p:
                sub = [int(x) if x else 0 for x in p.split(":")]
                colour = None
                if sub[1] == 2:
                    rgb = sub[-3:]
                    colour = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2]
                elif sub[1] == 5:
                    colour = palette(sub[2])
                if sub[0] == 38:
                    self.fg = colour
                elif sub[0] == 48:
                    self.bg = colour
                k += 1
                continue
            v = int(p) if p else 0
            if v in (38, 48) and k + 1 < len(parts):
                if parts[k + 1] == "5":
                    colour = palette(int(parts[k + 2]))
                    k += 3
                else:
                    r, g, b = (int(x) for x in parts[k + 2:k + 5])
                    colour = (r << 16) | (g << 8) | b
                    k += 5
                if v == 38:
                    self.fg = colour
                else:
                    self.bg = colour
                continue
            if v == 0:
                self.fg, self.bg, self.bold = DEFAULT, DEFAULT, False
            elif v == 1:
                self.bold = True
            elif v == 22:
                self.bold = False
            elif 30 <= v <= 37:
                self.fg = PC[v - 30]
            elif v == 39:
                self.fg = DEFAULT
            elif 40 <= v <= 47:
                self.bg = PC[v - 40]
            elif v == 49:
                self.bg = DEFAULT
            elif 90 <= v <= 97:
                self.fg = PC[v - 90 + 8]
            elif 100 <= v <= 107:
                self.bg = PC[v - 100 + 8]
            k += 1

    def csi(self, private, params, final):
        nums = [int(x) if x.isdigit() else 0 for x in params.split(";")] if params else []
        def arg(k, default=1):
            return nums[k] if len(nums) > k and nums[k] else default
        g = self.grid
        if private:
            if final in "hl":
                on = final == "h"
                for mode in nums:
                    if mode in (1049, 47, 1047):
                        if on and self.alt is None:
                            self.saved_main = (self.row, self.col)
                            self.alt = self.blank_grid()
                        elif not on and self.alt is not None:
                            self.alt = None
                            self.row, self.col = getattr(self, "saved_main", (0, 0))
                    elif mode == 7:
                        self.autowrap = on
            return
        if final == "m":
            self.sgr(params)
            return
        self.wrap = False if final in "HfGdABCDJKr" else self.wrap
        if final in "Hf":
            self.row, self.col = min(arg(0) - 1, self.rows - 1), min(arg(1) - 1, self.columns - 1)
        elif final == "G" or final == "`":
            self.col = min(arg(0) - 1, self.columns - 1)
        elif final == "d":
            self.row = min(arg(0) - 1, self.rows - 1)
        elif final == "A":
            self.row = max(0, self.row - arg(0))
        elif final == "B":
            self.row = min(self.rows - 1, self.row + arg(0))
        elif final == "C":
            self.col = min(self.columns - 1, self.col + arg(0))
        elif final == "D":
            self.col = max(0, self.col - arg(0))
        elif final == "K":
            mode = arg(0, 0)
            span = range(self.col, self.columns) if mode == 0 else range(0, self.col + 1) if mode == 1 else range(self.columns)
            for c in span:
                g[self.row][c] = self.erase_cell()
        elif final == "J":
            mode = arg(0, 0)
            cells = []
            if mode == 0:
                cells = [(self.row, c) for c in range(self.col, self.columns)] + \
                        [(r, c) for r in range(self.row + 1, self.rows) for c in range(self.columns)]
            elif mode == 1:
                cells = [(r, c) for r in range(self.row) for c in range(self.columns)] + \
                        [(self.row, c) for c in range(self.col + 1)]
            else:
                cells = [(r, c) for r in range(self.rows) for c in range(self.columns)]
            for r, c in cells:
                g[r][c] = self.erase_cell()
        elif final == "X":
            for c in range(self.col, min(self.columns, self.col + arg(0))):
                g[self.row][c] = self.erase_cell()
        elif final == "@":
            for _ in range(arg(0)):
                g[self.row].insert(self.col, self.erase_cell())
                del g[self.row][-1]
        elif final == "P":
            for _ in range(arg(0)):
                del g[self.row][self.col]
                g[self.row].append(self.erase_cell())
        elif final == "L":
            for _ in range(arg(0)):
                g.insert(self.row, [self.erase_cell()] * self.columns)
                del g[-1]
        elif final == "M":
            for _ in range(arg(0)):
                del g[self.row]
                g.append([self.erase_cell()] * self.columns)
        elif final == "S":
            for _ in range(arg(0)):
                self.scroll_up()
        elif final == "b":
            last = g[self.row][self.col - 1] if self.col > 0 else (" ",)
            for _ in range(arg(0)):
                self.put(last[0])
        elif final == "r":
            self.top, self.bottom = arg(0) - 1, min(arg(1, self.rows), self.rows) - 1
            self.row = self.col = 0

def has_xenl(term):
    import subprocess
    described = subprocess.run(["infocmp", "-1", term], capture_output=True, text=True).stdout
    return "\txenl," in described or "\tam," not in described

def snapshots(recording):
    model = Model(recording["rows"], recording["columns"], has_xenl(recording["term"]))
    shots = []
    for frame in recording["frames"]:
        if frame.get("size"):
            model.resize(*frame["size"])
        model.feed(frame["bytes"].encode("latin-1"))
        shots.append((frame["step"], [list(r) for r in model.grid], model.rows, model.columns,
                      (model.row, model.col)))
    return shots

def same(a, b):
    if a[0] == " " and b[0] == " ":
        return a[2] == b[2]
    return a == b

def clock(step_row, ch_a, ch_b, row):
    return row == 22 and (ch_a.isdigit() or ch_a == ":") and (ch_b.isdigit() or ch_b == ":")

def compare(before, after):
    a, b = snapshots(before), snapshots(after)
    differences = 0
    for (step, ga, _, _, ca), (_, gb, _, _, cb) in zip(a[:-1], b[:-1]):
        cells = [(r, c) for r in range(len(ga)) for c in range(len(ga[0]))
                 if not same(ga[r][c], gb[r][c]) and not clock(step, ga[r][c][0], gb[r][c][0], r)]
        if cells:
            differences += 1
            r, c = cells[0]
            print(f"  step {step!r}: {len(cells)} cells differ, first row {r + 1} column {c + 1}: "
                  f"before {ga[r][c]!r} after {gb[r][c]!r}")
    return differences

def describe(cell):
    ch, fg, bg, bold = cell
    name = lambda v: v if isinstance(v, str) else (f"#{v:06X}" if isinstance(v, int) else str(v))
    return f"{ch!r} {name(fg)} on {name(bg)}{' bold' if bold else ''}"

if __name__ == "__main__":
    if sys.argv[1] == "--show":
        rec = json.load(open(sys.argv[2]))
        for step, grid, rows, columns, cursor in snapshots(rec):
            if step == sys.argv[3]:
                for r, line in enumerate(grid):
                    print("".join(c[0] for c in line))
        sys.exit(0)
    before, after = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
    sys.exit(1 if compare(before, after) else 0)
