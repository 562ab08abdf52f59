#!/usr/bin/env python3
"""tools/make-font.py with a rim against the same font without one: every glyph's pen
position, advance, line height and kerning stay, the rim lies dark and opaque around the ink
and under it, and the same input makes the same files.

Usage: make-font-test.py
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "tools", "make-font.py")
TRUETYPE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
CHARACTERS = "AVTo .,1$x"
RIM = 2
RIM_COLOR = (0x1a, 0x12, 0x30)
GLYPH = re.compile(r'<c c="(.)" i="0" r="(-?\d+),(-?\d+),(-?\d+),(-?\d+)" '
                   r'b="(-?\d+);(-?\d+)" a="(-?\d+);(-?\d+)"/>')


def make_font(folder, *options):
    output = os.path.join(folder, "Font.qfnt")
    subprocess.run([sys.executable, TOOL, "--size", "22", "--page-size", "128", "--chars",
                    CHARACTERS, *options, TRUETYPE, output], check=True,
                   stdout=subprocess.DEVNULL)
    with open(output, encoding="utf-8-sig") as source:
        text = source.read()
    glyphs = {m.group(1): [int(n) for n in m.groups()[1:]] for m in GLYPH.finditer(text)}
    kerning = re.findall(r'<k [^>]*/>', text)
    with open(os.path.join(folder, "Font_0.png"), "rb") as source:
        png = source.read()
    page = Image.open(os.path.join(folder, "Font_0.png")).convert("RGBA")
    return text, glyphs, kerning, page, png


class RimmedFontTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        plain, rimmed, again = (os.path.join(cls.folder.name, name)
                                for name in ("plain", "rimmed", "again"))
        rim = ("--outline", str(RIM), "--outline-color", "1a1230")
        cls.plain = make_font(plain)
        cls.rimmed = make_font(rimmed, *rim)
        cls.again = make_font(again, *rim)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_the_text_lays_out_as_without_the_rim(self):
        _, plain, plain_kerning, _, _ = self.plain
        _, rimmed, rimmed_kerning, _, _ = self.rimmed
        self.assertEqual(sorted(plain), sorted(rimmed))
        self.assertEqual(plain_kerning, rimmed_kerning)
        self.assertTrue(plain_kerning, "the characters hold kerned pairs")
        for ch, (x1, y1, x2, y2, bx, by, ax, ay) in plain.items():
            with self.subTest(ch=ch):
                rx1, ry1, rx2, ry2, rbx, rby, rax, ray = rimmed[ch]
                grown = RIM if x2 > x1 else 0
                # The rectangle's place on the screen and the pen's steps around it.
                self.assertEqual((rbx, rby), (bx - grown, by - grown))
                self.assertEqual((rx2 - rx1, ry2 - ry1), (x2 - x1 + 2 * grown, y2 - y1 + 2 * grown))
                self.assertEqual(rbx + (rx2 - rx1) + rax, bx + (x2 - x1) + ax)
                self.assertEqual(rby + (ry2 - ry1) + ray, by + (y2 - y1) + ay)

    def test_the_rim_lies_dark_and_opaque_around_the_white_ink(self):
        _, plain, _, plain_page, _ = self.plain
        _, rimmed, _, rimmed_page, _ = self.rimmed
        for ch in "AVo1$x":
            with self.subTest(ch=ch):
                x1, y1, x2, y2 = plain[ch][:4]
                rx1, ry1 = rimmed[ch][:2]
                ink = plain_page.crop((x1, y1, x2, y2))
                glyph = rimmed_page.crop((rx1 + RIM, ry1 + RIM, rx1 + RIM + ink.width,
                                          ry1 + RIM + ink.height))
                rim = 0
                for y in range(ink.height):
                    for x in range(ink.width):
                        covered = ink.getpixel((x, y))[3]
                        r, g, b, a = glyph.getpixel((x, y))
                        if covered == 255:
                            self.assertEqual((r, g, b, a), (255, 255, 255, 255), (x, y))
                        elif covered == 0 and a == 255:
                            rim += 1
                            self.assertEqual((r, g, b), RIM_COLOR, (x, y))
                # Above the ink's top row, where nothing but the rim lies.
                for x in range(ink.width):
                    if ink.getpixel((x, 0))[3] == 255:
                        above = rimmed_page.getpixel((rx1 + RIM + x, ry1 + RIM - 1))
                        self.assertEqual(above, (*RIM_COLOR, 255), x)
                        rim += 1
                self.assertGreater(rim, 0)

    def test_the_same_input_makes_the_same_files(self):
        self.assertEqual(self.rimmed[0], self.again[0])
        self.assertEqual(self.rimmed[4], self.again[4])


if __name__ == "__main__":
    unittest.main()
