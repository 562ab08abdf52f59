#!/usr/bin/env python3
"""The staged level plan's targets against the playing bot's figures of each level
(content/media/level-figures.json): the table is fresh, the targets are what the plan's rule
makes of it, the good player passes every level and the strong one reaches master, targets never
fall within an act and Easy never asks more than Hard, and every award falls to the strong player
somewhere in the plan. It reads files and plays nothing.

Usage: level-calibration-test.py STAGED-CONTENT-FOLDER
"""
import json
import os
import re
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from tool_modules import load_tool  # noqa: E402

LISTS = {"hard": "LevelConfigs.xml", "easy": "LevelConfigsEasy.xml"}
MONEY = ("TargetMoney", "TargetExpertMoney", "TargetMasterMoney")
HEARTS = ("TargetHearts", "TargetExpertHearts")
REFRESH = ("cmake --build build/rel (a Release build with the tests) or "
           "tools/level-figures.py --bot build/rel/tools/bot/velmora-bot, then commit "
           "content/media/level-figures.json")

# Awards no day of the plan can earn, with why; each is checked to stay out of reach, so the
# list shrinks when the plan changes. With every bonus at its best (each client checked out at
# five hearts for 1.2 times its services' money, each on its colour's pad in one unbroken run,
# all check-outs of the day in one chain) the richest level, 42, pays about $8,400; the bots'
# richest day is about $2,800.
KNOWN_UNREACHABLE = {
    "Money10000": "no level pays $10,000",
    "Money12500": "no level pays $12,500",
    "Money15000": "no level pays $15,000",
}


FIGURES = load_tool("level-figures.py")
MAKE_LEVELS = load_tool("make-levels.py")
LEVELS = MAKE_LEVELS.LEVELS
ACT_LENGTH = MAKE_LEVELS.ACT_LENGTH
STAGE = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(ROOT, "build", "test", "content")


def staged_targets(difficulty):
    """Each level's targets as the staged level list has them."""
    with open(os.path.join(STAGE, "levels", "common", LISTS[difficulty]), encoding="utf-8") as source:
        text = source.read()
    targets = {}
    for record in re.findall(r"<Level>.*?</Level>", text, re.S):
        values = dict(re.findall(r'<(LevelIndex|Target\w+) Value="(-?[\d.]+)"', record))
        level = int(values.pop("LevelIndex"))
        targets[level] = {name: float(value) for name, value in values.items()}
    return targets


class LevelCalibrationTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.table = FIGURES.read_table()
        cls.targets = {difficulty: staged_targets(difficulty) for difficulty in LISTS}

    def figures(self, difficulty, level):
        return self.table["levels"][difficulty][str(level)]

    def test_the_table_is_fresh_and_the_plan_follows_it(self):
        self.assertIsNotNone(self.table, f"no level figures: make them with {REFRESH}")
        self.assertEqual(self.table["key"], FIGURES.key(),
                         f"the level figures are stale: refresh them with {REFRESH}")
        with open(FIGURES.DESCRIPTION, encoding="utf-8") as source:
            plan = json.load(source)
        made = MAKE_LEVELS.plan_targets(plan, self.table)
        for difficulty, file_name in LISTS.items():
            self.assertEqual(set(self.table["levels"][difficulty]),
                             {str(level) for level in range(1, LEVELS + 1)}, difficulty)
            for level in range(1, LEVELS + 1):
                self.assertEqual(self.targets[difficulty][level], made[file_name][level],
                                 f"{difficulty} {level}: the staged plan was not made from "
                                 "the table; build the content again")

    def test_the_bots_days_meet_the_targets(self):
        for difficulty in LISTS:
            for level in range(1, LEVELS + 1):
                with self.subTest(difficulty=difficulty, level=level):
                    target = self.targets[difficulty][level]
                    good = self.figures(difficulty, level)["good"]
                    strong = self.figures(difficulty, level)["strong"]
                    self.assertGreaterEqual(good["moneyMin"], target["TargetMoney"],
                                            "the good player fails")
                    self.assertGreaterEqual(strong["moneyBest"], target["TargetMasterMoney"],
                                            "the strong player misses master")
                    self.assertGreaterEqual(strong["heartsBest"], target["TargetExpertHearts"])
                    self.assertLess(target["TargetMoney"], target["TargetExpertMoney"])
                    self.assertLess(target["TargetExpertMoney"], target["TargetMasterMoney"])
                    self.assertLessEqual(target["TargetHearts"], target["TargetExpertHearts"])

    def test_targets_never_fall_within_an_act_and_easy_asks_no_more(self):
        for difficulty in LISTS:
            for level in range(1, LEVELS):
                if level % ACT_LENGTH == 0:
                    continue
                for name in MONEY + HEARTS:
                    self.assertLessEqual(self.targets[difficulty][level][name],
                                         self.targets[difficulty][level + 1][name],
                                         f"{difficulty} {name} falls after level {level}")
        for level in range(1, LEVELS + 1):
            for name in MONEY + HEARTS:
                self.assertLessEqual(self.targets["easy"][level][name],
                                     self.targets["hard"][level][name], f"{name} of level {level}")

    def grades(self, difficulty, strength):
        """For each seed, the grade of each level's day: 0 failed, 1 pass, 2 expert, 3 master."""
        by_seed = {}
        for level in range(1, LEVELS + 1):
            target = self.targets[difficulty][level]
            days = self.figures(difficulty, level)[strength]["moneyBySeed"]
            for seed, money in enumerate(days):
                grade = sum(money >= target[name] for name in MONEY)
                by_seed.setdefault(seed, []).append(grade)
        return by_seed.values()

    def graded_awards(self, difficulty, strength):
        """The awards that follow the targets, as the level's end counts them."""
        earned = set()
        for grades in self.grades(difficulty, strength):
            if grades[-1] >= 1:
                earned.add("LastLevel")
            if grades.count(3) >= 30:
                earned.add("Master30")
            if grades.count(2) >= 30:
                earned.add("Expert30")
        return earned

    def expert_everywhere(self, difficulty):
        """The levels where the good player's worst day reaches expert."""
        return sum(self.figures(difficulty, level)["good"]["moneyMin"] >=
                   self.targets[difficulty][level]["TargetExpertMoney"]
                   for level in range(1, LEVELS + 1))

    def test_every_award_falls_to_the_strong_player_somewhere_in_the_plan(self):
        earned = set()
        for difficulty in LISTS:
            earned |= set(self.table["awards"]["strong"][difficulty])
            earned |= self.graded_awards(difficulty, "strong")
            # The level's end counts a day for the expert award only when it is not a master
            # day, so it falls to a player a little below the bots: one whose every day lands
            # at expert where even the good player's worst day reaches it.
            if self.expert_everywhere(difficulty) >= 30:
                earned.add("Expert30")
        missing = set(FIGURES.AWARD_NAMES) - earned
        self.assertEqual(missing, set(KNOWN_UNREACHABLE),
                         "awards out of the strong player's reach besides the known ones")


if __name__ == "__main__":
    unittest.main()
