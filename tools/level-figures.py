#!/usr/bin/env python3
"""Measures the level plan with the playing bot and writes the figures the targets follow.

The bot ("velmora-bot", built as <build>/tools/bot/velmora-bot) plays every level of both
difficulties as a good and as a strong player, on the seeds 1 to K (8), and prints one JSON line
per day. This tool reads those days (from the bot, or from a file of them with "--from") and
writes content/media/level-figures.json: for each difficulty ("hard", "easy") and level, the
good player's lowest and average money and hearts, the strong player's best and average, the
money of each seed, each mini-game's wins and losses over the seeds, and the awards the strong player
earns there; then, for each strength and difficulty, the first level where each award falls to that player playing the whole plan in
order, each award counted as the game counts it (those that follow the targets, such as the
master grade in 30 levels, are left to the calibration test, which knows the targets).

The table's "key" is a hash of everything the days depend on except the targets themselves:
the generated level lists with their Target fields left out, the description minus its target
rules, the levels' content (content/assets/levels, the walk grids' description and the
mini-games' scenes) and the sources of game/config, game/level, game/minigames and tools/bot.
tools/make-levels.py sets the targets from the table; the calibration test fails while the
key is stale.

Usage: tools/level-figures.py [--bot PROGRAM | --from DAYS.jsonl] [--seeds K] [--jobs N]
                              [--save DAYS.jsonl] [--if-stale] [--then COMMAND...]
       tools/level-figures.py --key
"--jobs" plays that many levels side by side (2), "--save" keeps the days played in a file;
"--if-stale" does nothing when the table's key is fresh; "--then" runs a command after the
table was written (the content build, so the archive gets the new targets).
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import subprocess
import sys

from tool_modules import load_tool

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "content", "media", "level-figures.json")
DESCRIPTION = os.path.join(ROOT, "content", "media", "levels.json")
# The content generator's count of the levels, the one the plan is written with.
LEVELS = load_tool("make-levels.py").LEVELS
DIFFICULTIES = {0: "hard", 1: "easy"}
STRENGTHS = ("good", "strong")
SOURCE_FOLDERS = ("game/config", "game/level", "game/minigames", "tools/bot")
CONTENT_FOLDERS = ("content/assets/levels",)
CONTENT_FILES = ("content/media/walkgrids.json",)
CONTENT_EXTENSIONS = (".xml", ".qscn")
MINI_GAME_SCENES = "content/assets/scenes"
TARGET_RULES = ("first", "moneyPerClient", "heartsPerClient")
# The mini-games as the bot names them.
MINI_GAMES = ("balls", "dance", "roulette", "drink")
# Days of each level, difficulty and strength: enough that a share of days means something.
SEEDS = 8

# The seventeen awards in the game's order, with what earns each from the days alone: a day's
# best (chain, colour match, money), a count over the plan, or a run of days. None: the award
# follows the targets.
AWARDS = [
    ("LastLevel", None), ("Master30", None), ("Expert30", None),
    ("Chain8", ("best", "maxChain", 8)), ("Chain6", ("best", "maxChain", 6)),
    ("Chain5", ("best", "maxChain", 5)),
    ("Colour9", ("reported",)), ("Colour7", ("reported",)), ("Colour5", ("reported",)),
    ("Money10000", ("best", "moneyTotal", 10000)), ("Money12500", ("best", "moneyTotal", 12500)),
    ("Money15000", ("best", "moneyTotal", 15000)),
    ("SuperPad20", ("count", "superPadWins", 20)), ("FiveHearts30", ("count", "fiveHeartServices", 30)),
    ("NoLostClient10", ("days", "noLostClient", 10)), ("Swaps15", ("count", "swaps", 15)),
    ("NoLostMoney5", ("run", "noLostMoney", 5)),
]
AWARD_NAMES = [name for name, _ in AWARDS]


def award_name(reported):
    """The bot names the awards as the game numbers them, "Award1" to "Award17"."""
    if reported.startswith("Award") and reported[5:].isdigit():
        index = int(reported[5:]) - 1
        if 0 <= index < len(AWARD_NAMES):
            return AWARD_NAMES[index]
    return reported


def files_under(folder, extensions=None):
    found = []
    for root, _, files in os.walk(os.path.join(ROOT, folder)):
        found += [os.path.relpath(os.path.join(root, name), ROOT) for name in files
                  if extensions is None or name.endswith(extensions)]
    return found


def without_targets(plan):
    plan = json.loads(json.dumps(plan))
    for difficulty in plan["difficulties"].values():
        for rule in TARGET_RULES:
            difficulty.pop(rule, None)
    return plan


def content_files():
    """The level content the bot's days depend on, besides the description."""
    names = list(CONTENT_FILES)
    for folder in CONTENT_FOLDERS:
        names += files_under(folder, CONTENT_EXTENSIONS)
    return names + [name for name in files_under(MINI_GAME_SCENES, CONTENT_EXTENSIONS)
                    if os.path.basename(name).startswith("MiniGame")]


def source_files():
    """The code the bot's days depend on."""
    return [name for folder in SOURCE_FOLDERS for name in files_under(folder)]


def built_before_sources(bot):
    """The bot program and its content archive (<build>/game/app/assets.qca), where one was
    built before a source of it changed: days played with it are not the plan's."""
    build = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(bot))))
    archive = os.path.join(build, "game", "app", "assets.qca")
    content = content_files() + [os.path.relpath(DESCRIPTION, ROOT), "tools/make-levels.py"]
    stale = []
    for built, sources in ((bot, source_files()), (archive, content)):
        newest = max(os.path.getmtime(os.path.join(ROOT, name)) for name in sources)
        if not os.path.exists(built) or os.path.getmtime(built) < newest:
            stale.append(built)
    return stale


def key():
    """The hash of what the bot's days depend on, targets left out."""
    levels = load_tool("make-levels.py")
    with open(DESCRIPTION, encoding="utf-8") as source:
        plan = json.load(source)
    # Generated without the bot's figures, then every Target line left out.
    targets = levels.plan_targets(plan, None)
    parts = [("levels.json", json.dumps(without_targets(plan), sort_keys=True).encode())]
    for file_name, difficulty in sorted(plan["difficulties"].items()):
        lines = levels.level_list(plan, difficulty, targets[file_name]).splitlines()
        kept = "\n".join(line for line in lines if not line.lstrip().startswith("<Target"))
        parts.append((file_name, kept.encode()))
    for name in sorted(set(content_files() + source_files())):
        with open(os.path.join(ROOT, name), "rb") as source:
            parts.append((name.replace(os.sep, "/"), source.read()))
    digest = hashlib.sha256()
    for name, data in parts:
        digest.update(name.encode() + b"\0" + str(len(data)).encode() + b"\0" + data)
    return digest.hexdigest()[:20]


def read_table(path=TABLE):
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as source:
        return json.load(source)


def play(bot, seeds, jobs):
    """Every level's days, the levels shared among a few bot processes."""
    def level_days(level):
        command = [bot, "--level", str(level), "--difficulty", "both", "--strength", "both",
                   "--seeds", str(seeds)]
        result = subprocess.run(command, stdout=subprocess.PIPE, check=True, text=True)
        print(f"level-figures: level {level} played", file=sys.stderr)
        return result.stdout.splitlines()

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        return [line for lines in pool.map(level_days, range(LEVELS, 0, -1)) for line in lines]


def read_days(lines):
    """The days by (strength, difficulty, level, seed); a day given twice counts once."""
    days = {}
    for line in lines:
        if line.strip():
            day = json.loads(line)
            days[(day["strength"], day["difficulty"], day["level"], day["seed"])] = day
    return days


def rounded(value):
    return round(float(value), 1)


def day_facts(day, swap_bonus):
    """What the awards count in a day."""
    money = day.get("money", {})
    return {"maxChain": day.get("maxChain", 0), "moneyTotal": day.get("moneyTotal", 0),
            "superPadWins": day.get("superPadWins", 0),
            "fiveHeartServices": day.get("fiveHeartServices", 0),
            "swaps": int(round(money.get("swapBonus", 0) / swap_bonus)) if swap_bonus else 0,
            "noLostClient": day.get("lost", 0) == 0, "noLostMoney": money.get("recycling", 0) == 0}


def award_levels(days, levels, swap_bonus):
    """The level where each award falls to a player who plays the plan's days in order, counted
    from no progress; the awards the bot reported count where it reported them."""
    earned = {}
    totals = {name: 0 for name in AWARD_NAMES}
    for level in levels:
        day = days[level]
        facts = day_facts(day, swap_bonus)
        for name, rule in AWARDS:
            if rule is None or name in earned:
                continue
            if rule[0] == "reported":
                reached = False
            elif rule[0] == "best":
                reached = facts[rule[1]] >= rule[2]
            elif rule[0] == "run":
                totals[name] = totals[name] + 1 if facts[rule[1]] else 0
                reached = totals[name] >= rule[2]
            else:
                totals[name] += int(facts[rule[1]])
                reached = totals[name] >= rule[2]
            if reached:
                earned[name] = level
        for name in day.get("awards", []):
            earned.setdefault(award_name(name), level)
    return earned


def table(days, seeds_run, swap_bonus):
    levels = {name: {} for name in DIFFICULTIES.values()}
    firsts = {strength: {name: {} for name in DIFFICULTIES.values()} for strength in STRENGTHS}
    for difficulty, name in DIFFICULTIES.items():
        numbers = sorted({level for (_, d, level, _) in days if d == difficulty})
        seeds = sorted({seed for (_, d, _, seed) in days if d == difficulty})
        by_strength = {}
        for strength in STRENGTHS:
            complete = [seed for seed in seeds
                        if all((strength, difficulty, level, seed) in days for level in numbers)]
            runs = [award_levels({level: days[(strength, difficulty, level, seed)]
                                  for level in numbers}, numbers, swap_bonus)
                    for seed in complete]
            found = {}
            for run in runs:
                for award, level in run.items():
                    found[award] = min(found.get(award, level), level)
            firsts[strength][name] = {award: found[award] for award in AWARD_NAMES
                                      if award in found}
            by_strength[strength] = runs
        for level in numbers:
            good = [days[key] for key in sorted(days)
                    if key[:3] == ("good", difficulty, level)]
            strong = [days[key] for key in sorted(days)
                      if key[:3] == ("strong", difficulty, level)]
            if not good or not strong:
                continue
            awards = sorted({award for run in by_strength["strong"]
                             for award, at in run.items() if at == level})
            levels[name][str(level)] = {
                "good": figures_of(good, min, "Min"),
                "strong": dict(figures_of(strong, max, "Best"), awards=awards)}
    return {"key": key(), "seeds": seeds_run, "levels": levels, "awards": firsts}


def figures_of(days, pick, label):
    money = [day["moneyTotal"] for day in days]
    hearts = [day["hearts"] for day in days]
    return {"money" + label: rounded(pick(money)), "moneyAvg": rounded(sum(money) / len(money)),
            "hearts" + label: rounded(pick(hearts)),
            "heartsAvg": rounded(sum(hearts) / len(hearts)),
            "moneyBySeed": [rounded(day["moneyTotal"]) for day in days],
            "served": min(day["served"] for day in days),
            "lost": max(day["lost"] for day in days),
            "miniGames": {kind: [sum(day.get("miniGames", {}).get(kind, [0, 0])[result]
                                     for day in days) for result in (0, 1)]
                          for kind in MINI_GAMES}}


def write_table(figures, path=TABLE):
    with open(path + ".part", "w", encoding="utf-8") as out:
        json.dump(figures, out, indent=1, sort_keys=True)
        out.write("\n")
    os.replace(path + ".part", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bot", help="the velmora-bot program to play the days with")
    parser.add_argument("--from", dest="source", help="a file of the bot's days (JSON lines)")
    parser.add_argument("--seeds", type=int, default=SEEDS)
    parser.add_argument("--jobs", type=int, default=2, help="bot processes side by side")
    parser.add_argument("--save", help="a file to keep the days played in")
    parser.add_argument("--if-stale", action="store_true")
    parser.add_argument("--key", action="store_true", help="print the plan's key")
    parser.add_argument("--then", nargs=argparse.REMAINDER, default=[])
    options = parser.parse_args()
    if options.key:
        print(key())
        return
    if options.if_stale:
        current = read_table()
        if current is not None and current.get("key") == key():
            print(f"level-figures: {os.path.relpath(TABLE, ROOT)} is fresh", file=sys.stderr)
            return
    if bool(options.bot) == bool(options.source):
        sys.exit("level-figures: give either --bot or --from")
    if options.source:
        with open(options.source, encoding="utf-8") as source:
            days = read_days(source)
    else:
        stale = built_before_sources(options.bot)
        if stale:
            sys.exit("level-figures: built before their sources changed, build them first: " +
                     ", ".join(stale))
        lines = play(options.bot, options.seeds, options.jobs)
        if options.save:
            with open(options.save, "w", encoding="utf-8") as out:
                out.write("\n".join(lines) + "\n")
        days = read_days(lines)
    with open(DESCRIPTION, encoding="utf-8") as source:
        swap_bonus = json.load(source)["swapBonus"]
    seeds = len({day[3] for day in days})
    write_table(table(days, seeds, swap_bonus))
    print(f"level-figures: wrote {os.path.relpath(TABLE, ROOT)} from {len(days)} days",
          file=sys.stderr)
    if options.then:
        subprocess.run(options.then, check=True)


if __name__ == "__main__":
    main()
