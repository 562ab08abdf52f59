#!/usr/bin/env python3
"""The staged level plan's targets against the playing bot's figures of each level
(content/media/level-figures.json), on the held-out seeds that the targets were not fitted to:
the table is fresh and holds enough days of both sets, the targets are what the plan's rule
makes of it, the good player passes nearly every day and a newcomer most days on Easy, the
strong player reaches master on nearly every day of an act while the good one reaches it on few,
targets never fall within an act and Easy never asks more than Hard, every award falls to a
player or to the strong one keeping one of its ways through the plan (the expert, colour and
money awards to the players they are meant for), and the timed
mini-games are won about two times in three by the good player, more by the strong one, and
open about twice a day at most on every day played. It reads files and plays nothing.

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

FIT_SEEDS_AT_LEAST = 24
HELD_OUT_SEEDS_AT_LEAST = 8
# The shares of an act's held-out days, by difficulty, each player reaches a grade on.
GOOD_PASSES = 0.95
NEWCOMER_PASSES_ON_EASY = (0.90, 0.90, 0.75, 0.75)
STRONG_MASTERS = 0.90
GOOD_MASTERS_AT_MOST = {"hard": 0.35, "easy": 0.60}
# Awards and the player each must fall to on most held-out seeds, on either difficulty, and
# the act by which it falls.
MEANT_FOR = {"Expert30": ("good", 4), "Colour9": ("strong", 4), "Money10000": ("strong", 4),
             "Money12500": ("strong", 4), "Money15000": ("strong", 4)}
# The timed mini-games' wins over the plan, for the good player; the others are played by sight.
TIMED_GAMES = ("dance", "roulette")
GOOD_WINS_TIMED = (0.55, 0.80)
GOOD_WINS_BY_SIGHT = 0.60
MINI_GAMES_A_DAY_AT_MOST = 2.25

FIGURES = load_tool("level-figures.py")
MAKE_LEVELS = load_tool("make-levels.py")
LEVELS = MAKE_LEVELS.LEVELS
ACT_LENGTH = MAKE_LEVELS.ACT_LENGTH
ACTS = [range(first, min(LEVELS, first + ACT_LENGTH - 1) + 1)
        for first in range(1, LEVELS + 1, ACT_LENGTH)]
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

    def held_out(self, difficulty, level, strength):
        return self.table["levels"][difficulty][str(level)][strength]["heldOut"]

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

    def test_the_table_holds_enough_days_on_seeds_the_fit_never_saw(self):
        seeds = self.table["seeds"]
        self.assertFalse(set(seeds["fit"]) & set(seeds["heldOut"]))
        self.assertGreaterEqual(len(seeds["fit"]), FIT_SEEDS_AT_LEAST)
        self.assertGreaterEqual(len(seeds["heldOut"]), HELD_OUT_SEEDS_AT_LEAST)
        for difficulty in LISTS:
            for level in range(1, LEVELS + 1):
                for strength in FIGURES.STRENGTHS:
                    figures = self.table["levels"][difficulty][str(level)][strength]
                    where = f"{difficulty} {level} {strength}"
                    self.assertEqual(len(figures["moneyBySeed"]), len(seeds["fit"]), where)
                    self.assertEqual(len(figures["heldOut"]["moneyBySeed"]),
                                     len(seeds["heldOut"]), where)

    def share(self, difficulty, strength, levels, target):
        """The share of the player's held-out days of the levels that reach the target."""
        days = reached = 0
        for level in levels:
            money = self.held_out(difficulty, level, strength)["moneyBySeed"]
            days += len(money)
            reached += sum(value >= self.targets[difficulty][level][target] for value in money)
        return reached / days

    def test_each_player_reaches_the_grades_meant_for_it(self):
        for difficulty in LISTS:
            for act, levels in enumerate(ACTS):
                with self.subTest(difficulty=difficulty, act=act + 1):
                    for level in levels:
                        self.assertGreaterEqual(
                            self.share(difficulty, "good", [level], "TargetMoney"), GOOD_PASSES,
                            f"the good player fails level {level}")
                    if difficulty == "easy":
                        self.assertGreaterEqual(
                            self.share(difficulty, "newcomer", levels, "TargetMoney"),
                            NEWCOMER_PASSES_ON_EASY[act], "the newcomer fails")
                    self.assertGreaterEqual(
                        self.share(difficulty, "strong", levels, "TargetMasterMoney"),
                        STRONG_MASTERS, "the strong player misses master")
                    self.assertLessEqual(
                        self.share(difficulty, "good", levels, "TargetMasterMoney"),
                        GOOD_MASTERS_AT_MOST[difficulty], "the good player reaches master")

    def test_targets_rise_by_grade_and_through_an_act_and_easy_asks_no_more(self):
        for difficulty in LISTS:
            for level in range(1, LEVELS + 1):
                target = self.targets[difficulty][level]
                self.assertLess(target["TargetMoney"], target["TargetExpertMoney"])
                self.assertLess(target["TargetExpertMoney"], target["TargetMasterMoney"])
                self.assertLessEqual(target["TargetHearts"], target["TargetExpertHearts"])
                if level % ACT_LENGTH == 0 or level == LEVELS:
                    continue
                for name in MONEY + HEARTS:
                    self.assertLessEqual(target[name], self.targets[difficulty][level + 1][name],
                                         f"{difficulty} {name} falls after level {level}")
        for level in range(1, LEVELS + 1):
            for name in MONEY + HEARTS:
                self.assertLessEqual(self.targets["easy"][level][name],
                                     self.targets["hard"][level][name], f"{name} of level {level}")

    def graded_awards(self, difficulty, strength, seed_index):
        """The awards that follow the targets, as the level's end counts them, with the level
        each falls at."""
        grades = []
        for level in range(1, LEVELS + 1):
            money = self.held_out(difficulty, level, strength)["moneyBySeed"][seed_index]
            grades.append(sum(money >= self.targets[difficulty][level][name] for name in MONEY))
        earned = {}
        for name, grade in (("Master30", 3), ("Expert30", 2)):
            # The level's end counts a day for the expert award only when it is not a master day.
            at = [level for level, reached in enumerate(grades, 1) if reached == grade]
            if len(at) >= 30:
                earned[name] = at[29]
        if grades[-1] >= 1:
            earned["LastLevel"] = LEVELS
        return earned

    def awards_by_seed(self, difficulty, player):
        """Each held-out seed's awards of the player (or of the strong one keeping a way)
        playing the whole plan, with their levels."""
        runs = self.table["awards"][player][difficulty]
        return [dict(runs[str(seed)], **(self.graded_awards(difficulty, player, index)
                                         if player in FIGURES.STRENGTHS else {}))
                for index, seed in enumerate(self.table["seeds"]["heldOut"])]

    def test_every_award_falls_to_the_player_it_is_meant_for(self):
        earned = set()
        for difficulty in LISTS:
            for player in FIGURES.STRENGTHS + FIGURES.POLICIES:
                for run in self.awards_by_seed(difficulty, player):
                    earned |= set(run)
        self.assertEqual(set(FIGURES.AWARD_NAMES) - earned, set(), "awards out of reach")
        for award, (strength, act) in MEANT_FOR.items():
            with self.subTest(award=award):
                most = max(sum(award in run and run[award] <= act * ACT_LENGTH
                               for run in self.awards_by_seed(difficulty, strength))
                           for difficulty in LISTS)
                self.assertGreater(most, len(self.table["seeds"]["heldOut"]) / 2,
                                   f"the {strength} player earns it on too few seeds")

    def mini_games(self, strength, kind, fitted_too=False):
        won = lost = 0
        for difficulty in LISTS:
            for level in range(1, LEVELS + 1):
                figures = self.table["levels"][difficulty][str(level)][strength]
                for days in [figures["heldOut"]] + ([figures] if fitted_too else []):
                    won += days["miniGames"][kind][0]
                    lost += days["miniGames"][kind][1]
        return won, lost

    def test_the_mini_games_are_won_as_a_person_wins_them(self):
        for kind in FIGURES.MINI_GAMES:
            with self.subTest(game=kind):
                good_won, good_lost = self.mini_games("good", kind)
                self.assertGreater(good_won + good_lost, 0)
                good = good_won / (good_won + good_lost)
                if kind in TIMED_GAMES:
                    self.assertGreaterEqual(good, GOOD_WINS_TIMED[0])
                    self.assertLessEqual(good, GOOD_WINS_TIMED[1])
                else:
                    self.assertGreaterEqual(good, GOOD_WINS_BY_SIGHT)
                # Over every day played: the held-out days draw some forty games of a kind, where
                # two games more lost tell nothing of the players.
                shares = []
                for strength in ("good", "strong"):
                    won, lost = self.mini_games(strength, kind, fitted_too=True)
                    shares.append(won / max(1, won + lost))
                self.assertGreaterEqual(shares[1], shares[0])

    # The level's own rate, over every day played there: eight days alone draw too few games.
    def test_no_level_opens_more_than_about_two_mini_games_a_day(self):
        for difficulty in LISTS:
            for level in range(1, LEVELS + 1):
                for strength in FIGURES.STRENGTHS:
                    fitted = self.table["levels"][difficulty][str(level)][strength]
                    days = games = 0
                    for figures in (fitted, fitted["heldOut"]):
                        days += len(figures["moneyBySeed"])
                        games += sum(sum(pair) for pair in figures["miniGames"].values())
                    self.assertLessEqual(games / days, MINI_GAMES_A_DAY_AT_MOST,
                                         f"{difficulty} {level} {strength}")


if __name__ == "__main__":
    unittest.main()
