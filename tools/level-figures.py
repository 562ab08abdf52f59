#!/usr/bin/env python3
"""Measures the level plan with the playing bot and writes the figures the targets follow.

The bot ("velmora-bot", built as <build>/tools/bot/velmora-bot) plays every level of both
difficulties as three players: a newcomer, a good player and a strong one, and prints one JSON
line per day. The strong player is the best of its ways of playing ("hunter", "colour",
"speed"): for each level and difficulty it keeps the one that earns the most on the trial seeds
(the first eight fitted ones). Each player plays the fitted seeds 1 to 24, which the targets
follow, and the held-out seeds 101 to 108, which the fit never sees and on which the calibration
test checks the targets. This tool reads those days (from the bot, or from a file of them with
"--from") and writes content/media/level-figures.json: for each difficulty ("hard", "easy"),
level and player, the lowest, best and average money and hearts of the fitted days, the money of
each seed, each mini-game's wins and losses, and the same of the held-out days; the strong
player's way and its trial average of each way; and for each player, and for the strong
player keeping one of its ways, for each difficulty and held-out seed, the awards earned playing
the whole plan in order, each counted as the game counts it (those that follow the targets, such
as the master grade in 30 levels, are left to the calibration test, which knows the targets).

The table's "key" is a hash of everything the days depend on except the targets themselves:
the generated level lists with their Target fields left out, the description minus its target
rules, the levels' content (content/assets/levels, the walk grids' description and the
mini-games' scenes) and the sources of game/config, game/level, game/minigames and tools/bot.
tools/make-levels.py sets the targets from the table; the calibration test fails while the
key is stale.

Usage: tools/level-figures.py [--bot PROGRAM | --from DAYS.jsonl] [--jobs N]
                              [--save DAYS.jsonl] [--if-stale] [--then COMMAND...]
       tools/level-figures.py --key
       tools/level-figures.py --summary
"--jobs" plays that many levels side by side (2), "--save" keeps the days played in a file;
"--if-stale" does nothing when the table's key is fresh; "--then" runs a command after the
table was written (the content build, so the archive gets the new targets). "--summary" prints
the held-out days' shares of pass, expert and master by act, difficulty and player against the
targets the table gives, their mini-games and the awards of each seed.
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
# The players, from the least practised.
STRENGTHS = ("newcomer", "good", "strong")
# The strong player's ways of playing, in the order a tie is settled.
POLICIES = ("colour", "hunter", "speed")
SOURCE_FOLDERS = ("game/config", "game/level", "game/minigames", "tools/bot")
CONTENT_FOLDERS = ("content/assets/levels",)
CONTENT_FILES = ("content/media/walkgrids.json",)
CONTENT_EXTENSIONS = (".xml", ".qscn")
MINI_GAME_SCENES = "content/assets/scenes"
TARGET_RULES = ("first", "moneyPerClient", "heartsPerClient")
# The mini-games as the bot names them.
MINI_GAMES = ("balls", "dance", "roulette", "drink")
# The seeds of each level, difficulty and player: those the targets are fitted to, the first
# of them the strong player's trials of its ways, and those they are checked on.
FIT_SEEDS = tuple(range(1, 25))
TRIAL_SEEDS = FIT_SEEDS[:8]
HELD_OUT_SEEDS = tuple(range(101, 109))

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


def run_bot(bot, level, difficulty, strengths, policies, seeds):
    command = [bot, "--level", str(level), "--difficulty", str(difficulty), "--strength",
               ",".join(strengths), "--policy", ",".join(policies), "--seed-list",
               ",".join(str(seed) for seed in seeds)]
    return subprocess.run(command, stdout=subprocess.PIPE, check=True, text=True).stdout.splitlines()


def best_policy(days):
    """The strong player's way that earns the most on the trial seeds, and each way's average."""
    averages = {}
    for policy in POLICIES:
        money = [day["moneyTotal"] for day in days if day.get("policy") == policy and
                 day["seed"] in TRIAL_SEEDS]
        if money:
            averages[policy] = rounded(sum(money) / len(money))
    return max(averages, key=lambda policy: (averages[policy], -POLICIES.index(policy))), averages


def play(bot, jobs):
    """Every level's days, the levels and difficulties shared among a few bot processes: the
    newcomer's and the good player's, and the strong player's ways on the trial and held-out
    seeds and then its best way on the other fitted ones."""
    seeds = FIT_SEEDS + HELD_OUT_SEEDS

    def everyday(level, difficulty):
        return run_bot(bot, level, difficulty, STRENGTHS[:2], POLICIES[:1], seeds)

    def strong(level, difficulty):
        trials = run_bot(bot, level, difficulty, ("strong",), POLICIES,
                         TRIAL_SEEDS + HELD_OUT_SEEDS)
        chosen, _ = best_policy([json.loads(line) for line in trials])
        rest = [seed for seed in FIT_SEEDS if seed not in TRIAL_SEEDS]
        return trials + run_bot(bot, level, difficulty, ("strong",), (chosen,), rest)

    tasks = [(task, level, difficulty) for level in range(LEVELS, 0, -1)
             for difficulty in DIFFICULTIES for task in (strong, everyday)]

    def played(task):
        lines = task[0](*task[1:])
        print(f"level-figures: level {task[1]} ({DIFFICULTIES[task[2]]}) played by the "
              f"{task[0].__name__} players", file=sys.stderr)
        return lines

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        return [line for lines in pool.map(played, tasks) for line in lines]


def read_days(lines):
    """The days by (strength, policy, difficulty, level, seed); a day given twice counts once."""
    days = {}
    for line in lines:
        if line.strip():
            day = json.loads(line)
            key = (day["strength"], day.get("policy", ""), day["difficulty"], day["level"],
                   day["seed"])
            days[key] = day
    return days


def players(days):
    """Each player's days by (player, difficulty, level, seed): the strong player's in the way
    it keeps for the level and difficulty, and each of its ways by the way's name; and the ways
    kept with their trial averages."""
    kept = {}
    ways = {}
    for (strength, policy, difficulty, level, seed), day in days.items():
        kept[(policy or strength, difficulty, level, seed)] = day
    for difficulty in DIFFICULTIES:
        for level in sorted({key[3] for key in days if key[2] == difficulty}):
            trials = [day for key, day in days.items()
                      if key[0] == "strong" and key[2:4] == (difficulty, level)]
            if not trials:
                continue
            chosen, averages = best_policy(trials)
            ways[(difficulty, level)] = {"policy": chosen, "trials": averages}
            for day in trials:
                if day["policy"] == chosen:
                    kept[("strong", difficulty, level, day["seed"])] = day
    return kept, ways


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


def seed_awards(kept, strength, difficulty, levels, seeds, swap_bonus):
    """For each seed whose whole plan was played, the awards and the level each falls at."""
    runs = {}
    for seed in seeds:
        if all((strength, difficulty, level, seed) in kept for level in levels):
            runs[seed] = award_levels({level: kept[(strength, difficulty, level, seed)]
                                       for level in levels}, levels, swap_bonus)
    return runs


def table(days, swap_bonus, played_key):
    """The table of the days, which were played on what the key names."""
    kept, ways = players(days)
    levels = {name: {} for name in DIFFICULTIES.values()}
    awards = {player: {name: {} for name in DIFFICULTIES.values()}
              for player in STRENGTHS + POLICIES}
    for difficulty, name in DIFFICULTIES.items():
        numbers = sorted({level for (_, d, level, _) in kept if d == difficulty})
        for strength in STRENGTHS + POLICIES:
            held = seed_awards(kept, strength, difficulty, numbers, HELD_OUT_SEEDS, swap_bonus)
            awards[strength][name] = {str(seed): run for seed, run in held.items()}
        for level in numbers:
            entry = {}
            for strength in STRENGTHS:
                fitted = [kept[key] for key in sorted(kept)
                          if key[:3] == (strength, difficulty, level) and key[3] in FIT_SEEDS]
                held = [kept[key] for key in sorted(kept)
                        if key[:3] == (strength, difficulty, level) and key[3] in HELD_OUT_SEEDS]
                if fitted and held:
                    entry[strength] = dict(figures_of(fitted), heldOut=figures_of(held))
            if len(entry) == len(STRENGTHS):
                entry["strong"].update(ways[(difficulty, level)])
                levels[name][str(level)] = entry
    return {"key": played_key, "seeds": {"fit": list(FIT_SEEDS), "trial": list(TRIAL_SEEDS),
                                    "heldOut": list(HELD_OUT_SEEDS)},
            "levels": levels, "awards": awards}


def figures_of(days):
    money = [day["moneyTotal"] for day in days]
    hearts = [day["hearts"] for day in days]
    return {"moneyMin": rounded(min(money)), "moneyBest": rounded(max(money)),
            "moneyAvg": rounded(sum(money) / len(money)),
            "heartsMin": rounded(min(hearts)), "heartsBest": rounded(max(hearts)),
            "heartsAvg": rounded(sum(hearts) / len(hearts)),
            "moneyBySeed": [rounded(day["moneyTotal"]) for day in days],
            "served": min(day["served"] for day in days),
            "lost": max(day["lost"] for day in days),
            "miniGames": {kind: [sum(day.get("miniGames", {}).get(kind, [0, 0])[result]
                                     for day in days) for result in (0, 1)]
                          for kind in MINI_GAMES}}


def graded_awards(figures, targets, name, strength, index):
    """The awards that follow the targets, earned on the held-out seed of that index."""
    grades = [sum(figures["levels"][name][str(level)][strength]["heldOut"]["moneyBySeed"][index]
                  >= targets[level][target]
                  for target in ("TargetMoney", "TargetExpertMoney", "TargetMasterMoney"))
              for level in range(1, LEVELS + 1)]
    earned = {award for award, grade in (("Master30", 3), ("Expert30", 2))
              if grades.count(grade) >= 30}
    return earned | ({"LastLevel"} if grades[-1] >= 1 else set())


def summary(figures):
    """The held-out days against the targets made from the table, as Markdown tables."""
    levels_tool = load_tool("make-levels.py")
    with open(DESCRIPTION, encoding="utf-8") as source:
        targets = levels_tool.plan_targets(json.load(source), figures)
    files = {name: file_name for file_name, name in levels_tool.DIFFICULTY_NAMES.items()}
    grades = ("TargetMoney", "TargetExpertMoney", "TargetMasterMoney")
    lines = ["| difficulty, act | player | pass | expert | master | mini-games a day | won |",
             "|---|---|---|---|---|---|---|"]
    for name in DIFFICULTIES.values():
        for first in range(1, LEVELS + 1, levels_tool.ACT_LENGTH):
            act = range(first, min(LEVELS, first + levels_tool.ACT_LENGTH - 1) + 1)
            for strength in STRENGTHS:
                reached, days, games, won = [0, 0, 0], 0, 0, 0
                for level in act:
                    held = figures["levels"][name][str(level)][strength]["heldOut"]
                    goal = targets[files[name]][level]
                    days += len(held["moneyBySeed"])
                    for grade, target in enumerate(grades):
                        reached[grade] += sum(money >= goal[target]
                                              for money in held["moneyBySeed"])
                    games += sum(sum(pair) for pair in held["miniGames"].values())
                    won += sum(pair[0] for pair in held["miniGames"].values())
                shares = " | ".join(f"{100 * count / days:.0f}%" for count in reached)
                lines.append(f"| {name} {first // levels_tool.ACT_LENGTH + 1} | {strength} | "
                             f"{shares} | {games / days:.2f} | "
                             f"{f'{100 * won / games:.0f}%' if games else '-'} |")
    lines += ["", "| difficulty | player (or the strong one's way all through) | awards earned "
              "on the held-out seeds (seeds of "
              f"{len(figures['seeds']['heldOut'])}) |", "|---|---|---|"]
    for name in DIFFICULTIES.values():
        for strength in STRENGTHS + POLICIES:
            held = figures["awards"][strength][name]
            runs = [set(held[str(seed)]) |
                    (graded_awards(figures, targets[files[name]], name, strength, index)
                     if strength in STRENGTHS else set())
                    for index, seed in enumerate(figures["seeds"]["heldOut"])]
            counts = {award: sum(award in run for run in runs) for award in AWARD_NAMES}
            earned = ", ".join(f"{award} {count}" for award, count in counts.items() if count)
            lines.append(f"| {name} | {strength} | {earned or '-'} |")
    return "\n".join(lines) + "\n"


def write_table(figures, path=TABLE):
    with open(path + ".part", "w", encoding="utf-8") as out:
        json.dump(figures, out, indent=1, sort_keys=True)
        out.write("\n")
    os.replace(path + ".part", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bot", help="the velmora-bot program to play the days with")
    parser.add_argument("--from", dest="source", help="a file of the bot's days (JSON lines)")
    parser.add_argument("--jobs", type=int, default=2, help="bot processes side by side")
    parser.add_argument("--save", help="a file to keep the days played in")
    parser.add_argument("--if-stale", action="store_true")
    parser.add_argument("--key", action="store_true", help="print the plan's key")
    parser.add_argument("--summary", action="store_true",
                        help="print the held-out days' shares of the grades and their awards")
    parser.add_argument("--then", nargs=argparse.REMAINDER, default=[])
    options = parser.parse_args()
    if options.key:
        print(key())
        return
    if options.summary:
        sys.stdout.write(summary(read_table()))
        return
    if options.if_stale:
        current = read_table()
        if current is not None and current.get("key") == key():
            print(f"level-figures: {os.path.relpath(TABLE, ROOT)} is fresh", file=sys.stderr)
            return
    if bool(options.bot) == bool(options.source):
        sys.exit("level-figures: give either --bot or --from")
    # Taken before the days are played: a source changed meanwhile leaves the table stale.
    played_key = key()
    if options.source:
        with open(options.source, encoding="utf-8") as source:
            days = read_days(source)
    else:
        stale = built_before_sources(options.bot)
        if stale:
            sys.exit("level-figures: built before their sources changed, build them first: " +
                     ", ".join(stale))
        lines = play(options.bot, options.jobs)
        if options.save:
            with open(options.save, "w", encoding="utf-8") as out:
                out.write("\n".join(lines) + "\n")
        days = read_days(lines)
    with open(DESCRIPTION, encoding="utf-8") as source:
        swap_bonus = json.load(source)["swapBonus"]
    write_table(table(days, swap_bonus, played_key))
    print(f"level-figures: wrote {os.path.relpath(TABLE, ROOT)} from {len(days)} days",
          file=sys.stderr)
    if options.then:
        subprocess.run(options.then, check=True)


if __name__ == "__main__":
    main()
