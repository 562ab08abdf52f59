#!/usr/bin/env python3
"""Draws the level plan's money curve: for each difficulty, level by level, the three money
targets that tools/make-levels.py sets and the money of the playing bot's days (the good
player's lowest and average, the strong player's lowest and average), from
content/media/level-figures.json.

Usage: tools/plot-level-figures.py [OUTPUT.png]   (default docs/level-curve.png)
"""
import json
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

from tool_modules import load_tool

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
WIDTH, PANEL, MARGIN, TOP = 1100, 360, 70, 40
MAKE_LEVELS = load_tool("make-levels.py")
LEVELS, ACT_LENGTH = MAKE_LEVELS.LEVELS, MAKE_LEVELS.ACT_LENGTH
PANELS = (("hard", "LevelConfigs.xml", "Hard"), ("easy", "LevelConfigsEasy.xml", "Easy"))
# (label, colour, line width, dashed)
TARGETS = (("TargetMoney", "pass", (90, 150, 90), 2, False),
           ("TargetExpertMoney", "expert", (60, 110, 200), 2, False),
           ("TargetMasterMoney", "master", (200, 150, 30), 2, False))
DAYS = (("good", min, "good lowest", (120, 120, 120), 1, True),
        ("good", "moneyAvg", "good average", (40, 40, 40), 2, True),
        ("strong", min, "strong lowest", (230, 140, 140), 1, True),
        ("strong", "moneyAvg", "strong average", (190, 50, 50), 2, True))


def series(table, targets):
    """Per panel, each line's points by level."""
    lines = {}
    for name, file_name, _ in PANELS:
        figures = table["levels"][name]
        panel = [(label, colour, width, dashed,
                  {level: targets[file_name][level][field] for level in range(1, LEVELS + 1)})
                 for field, label, colour, width, dashed in TARGETS]
        panel += [(label, colour, width, dashed,
                   {int(level): of(days[strength], field) for level, days in figures.items()})
                  for strength, field, label, colour, width, dashed in DAYS]
        lines[name] = panel
    return lines


def of(days, field):
    """A field of a player's figures, or a pick over its days' money."""
    return days[field] if isinstance(field, str) else field(days["moneyBySeed"])


def draw_line(draw, points, colour, width, dashed):
    """A polyline; a dashed one in dashes of 6 pixels."""
    for start, end in zip(points, points[1:]):
        if not dashed:
            draw.line([start, end], fill=colour, width=width)
            continue
        length = math.hypot(end[0] - start[0], end[1] - start[1])
        pieces = max(1, int(length // 6))
        for piece in range(0, pieces, 2):
            a, b = piece / pieces, min(1.0, (piece + 1) / pieces)
            draw.line([(start[0] + (end[0] - start[0]) * a, start[1] + (end[1] - start[1]) * a),
                       (start[0] + (end[0] - start[0]) * b, start[1] + (end[1] - start[1]) * b)],
                      fill=colour, width=width)


def draw_panel(draw, font, top, title, panel, ceiling):
    left, right, bottom = MARGIN, WIDTH - 20, top + PANEL

    def x(level):
        return left + (level - 1) * (right - left) / (LEVELS - 1)

    def y(money):
        return bottom - money * PANEL / ceiling

    step = 500 if ceiling <= 5000 else 1000
    for money in range(0, int(ceiling) + 1, step):
        draw.line([(left, y(money)), (right, y(money))], fill=(225, 225, 225))
        draw.text((left - 8, y(money)), f"{money:,}", font=font, fill=(90, 90, 90), anchor="rm")
    for act in range(1, LEVELS // ACT_LENGTH + 1):
        edge = x(act * ACT_LENGTH + 0.5)
        draw.line([(edge, top), (edge, bottom)], fill=(200, 200, 200))
    for level in range(1, LEVELS + 1, 2):
        draw.text((x(level), bottom + 4), str(level), font=font, fill=(90, 90, 90), anchor="mt")
    draw.text((left, top - 24), title, font=font, fill=(0, 0, 0))
    for label, colour, width, dashed, values in panel:
        # Each act on its own: its first level starts a new line.
        for act in range(0, LEVELS, ACT_LENGTH):
            points = [(x(level), y(values[level])) for level in range(act + 1, act + ACT_LENGTH + 1)
                      if level in values]
            draw_line(draw, points, colour, width, dashed)


def draw_legend(draw, font, top, panel):
    """Targets drawn whole, the bot's days dashed."""
    at = MARGIN
    for label, colour, width, dashed, _ in panel:
        text = label if dashed else label + " target"
        draw_line(draw, [(at, top + 8), (at + 30, top + 8)], colour, width + 1, dashed)
        draw.text((at + 36, top + 8), text, font=font, fill=(0, 0, 0), anchor="lm")
        at += 56 + draw.textlength(text, font=font)


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "docs", "level-curve.png")
    figures_tool = load_tool("level-figures.py")
    table = figures_tool.read_table()
    if table is None:
        sys.exit("plot-level-figures: no content/media/level-figures.json yet")
    with open(figures_tool.DESCRIPTION, encoding="utf-8") as source:
        plan = json.load(source)
    targets = MAKE_LEVELS.plan_targets(plan, table)
    lines = series(table, targets)
    ceiling = max(value for panel in lines.values() for *_, values in panel
                  for value in values.values())
    ceiling = (int(ceiling) // 1000 + 1) * 1000
    height = TOP + len(PANELS) * (PANEL + 70) + 30
    image = Image.new("RGB", (WIDTH, height), (255, 255, 255))
    draw = ImageDraw.Draw(image)
    font = ImageFont.truetype(FONT, 13)
    for index, (name, _, title) in enumerate(PANELS):
        top = TOP + index * (PANEL + 70)
        draw_panel(draw, font, top, f"{title}: money by level (acts of 11 levels)", lines[name],
                   ceiling)
    draw_legend(draw, font, height - 26, lines["hard"])
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    image.save(output, optimize=True)


if __name__ == "__main__":
    main()
