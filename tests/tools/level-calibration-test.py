#!/usr/bin/env python3
"""The staged level plan's targets against the playing bot's figures of each level
(content/media/level-figures.json): the table is fresh and holds enough days, the targets are
what the plan's rule makes of it, the good player passes every day and reaches master on few
days of each act while the strong one reaches it on nearly every day, targets never
fall within an act and Easy never asks more than Hard, every award falls to a player somewhere
in the plan but those named as out of reach, and the timed mini-games are won about two times
in three by the good player, more by the strong one, and open about twice a day at most. It
reads files and plays nothing.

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
REFRESH = ("cmake --build build/release --target level-figures (a Release build, as ./run.sh "
           "makes) or tools/level-figures.py --bot build/release/tools/bot/velmora-bot, then "
           "commit content/media/level-figures.json")

# Awards no day of the plan can earn, with why; each is checked to stay out of reach, so the
# list shrinks when the plan changes. The bots' richest day is about $3,400: the money awards
# ask for three times that and more.
KNOWN_UNREACHABLE = {
    "Money10000": "no level pays $10,000",
    "Money12500": "no level pays $12,500",
    "Money15000": "no level pays $15,000",
    # Playing at a person's pace and by what the screen shows:
    "Colour9": "no day keeps a place's colour run going to 9",
}

# The shares of days, by act and difficulty, each player reaches a grade on.
SEEDS_AT_LEAST = 8
GOOD_PASSES = 0.95
STRONG_MASTERS = 0.90
GOOD_MASTERS_AT_MOST = {"hard": 0.35, "easy": 0.60}
# The timed mini-games' wins over the plan, for the good player; the others are played by sight.
TIMED_GAMES = ("dance", "roulette")
GOOD_WINS_TIMED = (0.55, 0.80)
GOOD_WINS_BY_SIGHT = 0.60
MINI_GAMES_A_DAY_AT_MOST = 2.25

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

    def test_the_table_holds_enough_days(self):
        for difficulty in LISTS:
            for level in range(1, LEVELS + 1):
                for strength in FIGURES.STRENGTHS:
                    days = self.figures(difficulty, level)[strength]["moneyBySeed"]
                    self.assertGreaterEqual(len(days), SEEDS_AT_LEAST,
                                            f"{difficulty} {level} {strength}")

    def test_the_bots_days_meet_the_targets(self):
        for difficulty in LISTS:
            for level in range(1, LEVELS + 1):
                with self.subTest(difficulty=difficulty, level=level):
                    target = self.targets[difficulty][level]
                    good = self.figures(difficulty, level)["good"]
                    strong = self.figures(difficulty, level)["strong"]
                    passed = sum(money >= target["TargetMoney"] for money in good["moneyBySeed"])
                    self.assertGreaterEqual(passed, GOOD_PASSES * len(good["moneyBySeed"]),
                                            "the good player fails")
                    self.assertGreaterEqual(strong["moneyBest"], target["TargetMasterMoney"],
                                            "the strong player misses master")
                    self.assertGreaterEqual(strong["heartsBest"], target["TargetExpertHearts"])
                    self.assertLess(target["TargetMoney"], target["TargetExpertMoney"])
                    self.assertLess(target["TargetExpertMoney"], target["TargetMasterMoney"])
                    self.assertLessEqual(target["TargetHearts"], target["TargetExpertHearts"])

    def master_share(self, difficulty, strength, act):
        days = reached = 0
        for level in range(act * ACT_LENGTH + 1, min(LEVELS, (act + 1) * ACT_LENGTH) + 1):
            target = self.targets[difficulty][level]["TargetMasterMoney"]
            money = self.figures(difficulty, level)[strength]["moneyBySeed"]
            days += len(money)
            reached += sum(value >= target for value in money)
        return reached / days

    def test_master_is_seldom_reached_by_the_good_player(self):
        for difficulty in LISTS:
            for act in range(LEVELS // ACT_LENGTH + 1):
                with self.subTest(difficulty=difficulty, act=act + 1):
                    self.assertLessEqual(self.master_share(difficulty, "good", act),
                                         GOOD_MASTERS_AT_MOST[difficulty])

    def test_master_is_reached_by_the_strong_player_on_nearly_every_day(self):
        for difficulty in LISTS:
            for act in range(LEVELS // ACT_LENGTH + 1):
                self.assertGreaterEqual(self.master_share(difficulty, "strong", act),
                                        STRONG_MASTERS, f"{difficulty} act {act + 1}")

    def mini_games(self, strength, kinds, levels):
        won = lost = 0
        for difficulty in LISTS:
            for level in levels:
                games = self.figures(difficulty, level)[strength]["miniGames"]
                won += sum(games[kind][0] for kind in kinds)
                lost += sum(games[kind][1] for kind in kinds)
        return won, lost

    def test_the_mini_games_are_won_as_a_person_wins_them(self):
        every = range(1, LEVELS + 1)
        for kinds in [(kind,) for kind in FIGURES.MINI_GAMES]:
            with self.subTest(game=kinds[0]):
                good_won, good_lost = self.mini_games("good", kinds, every)
                strong_won, strong_lost = self.mini_games("strong", kinds, every)
                self.assertGreater(good_won + good_lost, 0)
                good = good_won / (good_won + good_lost)
                strong = strong_won / max(1, strong_won + strong_lost)
                if kinds[0] in TIMED_GAMES:
                    self.assertGreaterEqual(good, GOOD_WINS_TIMED[0])
                    self.assertLessEqual(good, GOOD_WINS_TIMED[1])
                else:
                    self.assertGreaterEqual(good, GOOD_WINS_BY_SIGHT)
                self.assertGreaterEqual(strong, good)

    def test_no_level_opens_more_than_about_two_mini_games_a_day(self):
        for difficulty in LISTS:
            for level in range(1, LEVELS + 1):
                for strength in FIGURES.STRENGTHS:
                    figures = self.figures(difficulty, level)[strength]
                    games = sum(sum(pair) for pair in figures["miniGames"].values())
                    self.assertLessEqual(games / len(figures["moneyBySeed"]),
                                         MINI_GAMES_A_DAY_AT_MOST,
                                         f"{difficulty} {level} {strength}")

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

    def test_every_award_falls_to_a_player_somewhere_in_the_plan(self):
        earned = set()
        for difficulty in LISTS:
            earned |= set(self.table["awards"]["strong"][difficulty])
            earned |= self.graded_awards(difficulty, "strong")
            # The level's end counts a day for the expert award only when it is not a master
            # day: it falls to the good player.
            earned |= self.graded_awards(difficulty, "good")
        missing = set(FIGURES.AWARD_NAMES) - earned
        self.assertEqual(missing, set(KNOWN_UNREACHABLE),
                         "awards out of the players' reach besides the known ones")


if __name__ == "__main__":
    unittest.main()
