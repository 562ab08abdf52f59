#!/usr/bin/env python3
"""Writes the game's level plan into the staged content from its description.

The description (content/media/levels.json) gives level 1 as it is played, and the rules that
grow the other levels of the four acts of eleven from it: each act's setting, hero and colours
(the second number from the place "morePlacesFrom" of the act on), the day's length and the
number of clients by place and act (and the act's "extraClients", and a level's own in
"levelExtraClients"; never fewer than the level before in the act), who come within the first
"lastArrival" of the day (or the act's own), the client types as they are introduced, and from
which place of an act friends come in pairs, and the locations and staff that come in at their
levels. The clients of a level are drawn from the types known by then, each with one of its type's wish lists ("clientWishLists", else "wishLists") whose
places the level builds ("wishListNeeds") and whose first level it has reached
("wishListFrom"); friends who come as two take wish lists that start on the dance pads
("friendsWishLists"), the one kind of place every level builds side by side, so that a
player can always drop them together. All is drawn with a generator seeded by the level's number, so the plan is the same at
every build. From the level "writtenPairs" names, a level with the super pad has some pairs of
friends whose orders are written out ("Pair", with harder super-pad challenges from
"hardFrom"); from the level "armedAfter" names, some clients (never the last) count their
delay only from when the one before them has gone to its first place, whichever of the
services it asks for (as the game's "ClientWishListConfigs.xml" lists them) that is. Every
level list pays the "chainBonuses". Every location a level builds is among its
"LocationTypes", the pads and the services in their colours, the others with none.

Written into the content folder:
- "levels/common/LevelConfigs.xml" and "LevelConfigsEasy.xml": both difficulties' level lists,
  which differ in their targets and the length of their days;
- the briefing texts "Briefing<act>.<place>" of every level, added to "strings/Dictionary.xml":
  the level's own text where the description has one, else the new client's introduction or a
  text of the day, "#n" standing for the clients, "#m" the minutes, "#k" the colours and "#c"
  the new client type;
- the settings after the first ("levels/setting<N>/Level.qscn" and "TemplateCollection.qscn"):
  setting 1's files with the replacements the description lists for each (every text replaced
  must occur once), and the pictures of setting 1's "images" folder that the setting does not
  draw itself. So the content folder must already hold setting 1's files and pictures;
- each setting's upgrade catalogues "Upgrades.xml" and "UpgradesEasy.xml": the free upgrades
  that build, at the act's first level, its hero and what came before the act, and what comes
  within the act at its level (unbuilt until then: a first item without type); then the
  priced offers of the shop on sale by the act's end, each from its level or the act's first
  (locations, staff and the environment parts "Up1" to "Up6", whose types are states of the
  level's background), some with the level from which the shop recommends them, and some only
  up to the act their "lastAct" names (from 1). A slot holds each type once, as the shop makes
  current a slot's first upgrade of the type bought: the tool refuses a plan that would put a
  type twice in one slot (an act selling what it gives), before it writes anything.

The targets follow the playing bot's figures of the level and difficulty on the seeds fitted
("level-figures.json" beside the description, written by tools/level-figures.py): pass is 0.70
of the good player's lowest money (on Easy also at most 0.90 of the newcomer's lowest), expert
0.95 of the good player's lowest but at most 0.95 of the strong player's lowest; the hearts
targets 0.70 and 0.95 of the good player's lowest hearts. Then, act by act, each run of levels
where a target falls is set to its average, so that targets never fall within an act; a level
is lowered to the next one's target where that left them falling. Easy asks at most 0.85 of
Hard; its targets are made to rise alike. Master is set act by act: of the rising runs of
amounts as shown, each at most the strong player's best day of its level (and for Easy what
Hard asks there), the one the most strong days reach with 3% to spare while at most 28% of the
act's good days reach it (Easy: 50%); the highest of equals. Last, each is rounded down for
display (hearts whole, money in tens), and a grade the figures leave no higher than the one
below it is put a step (10, one heart) above it (expert lowered under master where it can be).
A level the bot has not measured keeps the flat rule: the difficulty's "moneyPerClient" and
"heartsPerClient" times its clients, level 1 its "first".

Places 10 and 11 end an act: from either, the next level is the next act's first, so a place
11 is met only by a player who goes back to the map for it. It may only repeat what its act
taught: the tool refuses a description that brings anything new there.

"--report" prints, act by act, what each level brings that no level before it had, with its
clients and their number per pad and minute.

Usage: tools/make-levels.py DESCRIPTION.json CONTENT-FOLDER
       tools/make-levels.py --report DESCRIPTION.json
"""
import functools
import json
import math
import os
import random
import shutil
import sys
from xml.etree import ElementTree
from xml.sax.saxutils import escape, quoteattr

LEVELS = 43
WISH_LISTS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "content",
                          "assets", "levels", "common", "ClientWishListConfigs.xml")
ACT_LENGTH = 11
DANCE_PADS = "DancePad{}"
FIGURES = "level-figures.json"
HARD = "LevelConfigs.xml"
DIFFICULTY_NAMES = {HARD: "hard", "LevelConfigsEasy.xml": "easy"}
# The target rule (see the module's text).
PASS_OF_GOOD_LOWEST = 0.70
# Easy's pass leaves the newcomer room too.
PASS_OF_NEWCOMER_LOWEST = 0.90
EXPERT_OF_GOOD_LOWEST = 0.95
EXPERT_CAP_OF_STRONG_LOWEST = 0.95
# The share of the good player's days of an act that may reach master, by difficulty: well
# under the goals of 35% and 60%, so that days the fit never saw keep to them, and on Hard a
# good player's run holds 30 levels at expert.
GOOD_MASTER_SHARE = {"hard": 0.28, "easy": 0.50}
# A strong day counts as reaching master only this far above it, for the same reason.
MASTER_ROOM = 0.03
MONEY_STEP = 10
EASY_SHARE_OF_HARD = 0.85
# Master asks of Easy what it asks of Hard at most: a lower share would hand it to every player.
EASY_MASTER_SHARE_OF_HARD = 1.0
PAD_TEMPLATE = "DancePad1"


def act_and_place(level):
    return (level - 1) // ACT_LENGTH, (level - 1) % ACT_LENGTH + 1


def colours_of(plan, level):
    if level == 1:
        return 2
    act, place = act_and_place(level)
    low, high = plan["acts"][act]["colours"]
    return high if place >= plan["morePlacesFrom"] else low


def day_seconds(plan, level):
    if level == 1:
        return plan["first"]["time"]
    act, place = act_and_place(level)
    rule = plan["time"]
    return rule["base"] + rule["perPlace"] * (place - 1) + rule["perAct"] * act


def clients_count(plan, level):
    """The level's clients by the rule, and never fewer than the level before it in its act."""
    act, place = act_and_place(level)
    rule = plan["clientsCount"]
    count = (rule["base"] + rule["perPlace"] * place + rule["perAct"] * act +
             rule["everyThirdPlace"] * (place // 3) + plan["acts"][act]["extraClients"] +
             plan.get("levelExtraClients", {}).get(str(level), 0))
    return max(count, clients_count(plan, level - 1)) if place > 1 else count


def client_pool(plan, level):
    """The client types known by the level, in the order they came in."""
    pool = [plan["first"]["newClient"]]
    pool += [name for first, name in sorted(plan["newClients"].items(), key=lambda e: int(e[0]))
             if int(first) <= level]
    return pool


def location_slots(plan):
    """Every location the plan builds: the dance pads, each from the first level with its
    colour, then the other kinds; each with its place, type, first level and colour."""
    pads = []
    for pad in range(1, 6):
        first = next(level for level in range(1, LEVELS + 1) if colours_of(plan, level) >= pad)
        pads.append({"place": DANCE_PADS.format(pad), "type": PAD_TEMPLATE, "from": first,
                     "color": pad})
    return pads + plan["locations"]


def built(slots, level):
    return [slot for slot in slots if slot["from"] <= level]


def new_client(plan, level):
    if level == 1:
        return plan["first"]["newClient"]
    return plan["newClients"].get(str(level))


def offered_wish_lists(plan, level, name):
    """The wish lists a client of that type may have at the level: those whose places the
    level builds and whose first level it has reached."""
    places = {slot["place"] for slot in built(location_slots(plan), level)}
    return [wish for wish in plan["clientWishLists"].get(name, plan["wishLists"])
            if places.issuperset(plan["wishListNeeds"].get(wish, []))
            and plan["wishListFrom"].get(wish, 1) <= level]


def written_pair(plan, level, name, colours):
    """A pair whose orders are written out: both friends ask for the same, and from the hard
    level on the super pad asks them for more arrows."""
    rule = plan["writtenPairs"]
    hard = level >= rule["hardFrom"]
    friends = []
    for colour in colours:
        orders = [(order, rule["items"].get(order)) for order in rule["orders"]]
        friends.append({"C": colour, "SD": "0" if hard else "1",
                        "S": rule["hardHearts"] if hard else 0, "ClD": "0" if hard else "1",
                        "Cl": rule["hardClicks"] if hard else 3, "orders": orders})
    return {"kind": "Pair", "Name": name, "friends": friends}


def queue(plan, level):
    """The level's "ClientsQueue" entries, in order: "Client" entries with their attributes,
    and "Pair" entries with their friends' orders written out."""
    if level == 1:
        return [dict(entry, kind="Client") for entry in plan["first"]["clients"]]
    random_source = random.Random(level)
    act, place = act_and_place(level)
    pool = client_pool(plan, level)
    introduced = new_client(plan, level)
    colours = colours_of(plan, level)
    pairs_from = plan["acts"][act]["pairsFrom"]
    pair_rule = plan["writtenPairs"]
    armed_rule = plan["armedAfter"]
    super_pad = "SuperPad" in {slot["place"] for slot in built(location_slots(plan), level)}

    entries = []
    left = clients_count(plan, level)
    while left > 0:
        index = len(entries)
        name = introduced if introduced and index % 3 == 1 else random_source.choice(pool)
        size = 2 if pairs_from and place >= pairs_from and index % 4 == 3 and left > 1 else 1
        picked = [str(random_source.randint(1, colours)) for _ in range(size)]
        offered = offered_wish_lists(plan, level, name)
        if (super_pad and level >= pair_rule["from"] and index % pair_rule["every"] == 2 and
                left > 1 and "Dance" in offered):
            picked.append(str(random_source.randint(1, colours)))
            entries.append(written_pair(plan, level, name, picked[-2:]))
            left -= 2
            continue
        if size == 2:
            offered = [wish for wish in offered if wish in plan["friendsWishLists"]]
        entries.append({"kind": "Client", "Name": name,
                        "WishLists": ";".join(random_source.choice(offered) for _ in range(size)),
                        "Colors": ";".join(picked)})
        left -= size
    # Spread over the first part of the day, each delay counted from the entry before.
    share = plan["acts"][act].get("lastArrival", plan["lastArrival"])
    last = share * day_seconds(plan, level) * 1000
    spacing = (last - 2000) / max(1, len(entries) - 1)
    for index, entry in enumerate(entries):
        delay = 2000 if index == 0 else spacing * random_source.uniform(0.7, 1.3)
        entry["Time"] = int(round(delay / 100.0)) * 100
        # Some friends come, after the usual delay, only once the client before them has gone
        # to its first place, whichever of its services that is. The rest of the queue comes
        # after them, so they wait for nothing that may come late or never (the end of a
        # service that needs an item, a service the client does not ask for), nor come last.
        if (level >= armed_rule["from"] and 0 < index < len(entries) - 1 and
                index % armed_rule["every"] == 5 and entry["kind"] == "Client"):
            entry["RefClient"] = index
            entry["RefClientStartActions"] = ";".join(services_of(entries[index - 1]))
    return entries


@functools.lru_cache(maxsize=None)
def wish_list_services():
    """The services each wish list of the game's content asks for, by wish list."""
    tree = ElementTree.parse(WISH_LISTS)
    return {wish.get("Name"): [resource.get("Name") for resource in wish.iter("Resource")]
            for wish in tree.getroot().iter("ClientWishList")}


def services_of(entry):
    """The services of an entry's first client, the one a later entry waits for."""
    if entry["kind"] == "Pair":
        return [order for order, _ in entry["friends"][0]["orders"]]
    return wish_list_services()[entry["WishLists"].split(";")[0]]


def client_line(entry):
    keys = ("Name", "Time", "RefClient", "RefClientStartActions", "WishLists", "Colors")
    attributes = " ".join(f"{key}={quoteattr(str(entry[key]))}" for key in keys if key in entry)
    return [f"\t\t\t<Client {attributes} />"]


def pair_lines(entry):
    lines = [f"\t\t\t<Pair CI={quoteattr(entry['Name'])} AT=\"{entry['Time']}\">"]
    for friend in entry["friends"]:
        attributes = " ".join(f"{key}=\"{friend[key]}\"" for key in ("C", "SD", "S", "ClD", "Cl"))
        lines.append(f"\t\t\t\t<Client {attributes}>")
        for order, item in friend["orders"]:
            if item:
                lines.append(f"\t\t\t\t\t<Order Res=\"{order}\"><Item R=\"{item}\" A=\"1\" "
                             f"D=\"1\" /></Order>")
            else:
                lines.append(f"\t\t\t\t\t<Order Res=\"{order}\" />")
        lines.append("\t\t\t\t</Client>")
    lines.append("\t\t\t</Pair>")
    return lines


def flat_targets(plan, difficulty, level):
    """The rule for a level the bot has not measured: a flat rate per client."""
    if level == 1:
        return dict(difficulty["first"])
    people = clients_count(plan, level)
    money = difficulty["moneyPerClient"]
    hearts = difficulty["heartsPerClient"]
    return {"TargetMoney": people * money[0], "TargetExpertMoney": people * money[1],
            "TargetMasterMoney": people * money[2], "TargetHearts": people * hearts[0],
            "TargetExpertHearts": people * hearts[1]}


def measured_targets(days, difficulty_name):
    """A level's targets from the bot's figures of one difficulty (see the module's text)."""
    good, strong = days["good"], days["strong"]
    passing = PASS_OF_GOOD_LOWEST * good["moneyMin"]
    if difficulty_name != "hard":
        passing = min(passing, PASS_OF_NEWCOMER_LOWEST * days["newcomer"]["moneyMin"])
    # Master is set act by act (rising_masters); until then, the strong player's worst day.
    master = min(strong["moneyBySeed"])
    expert = min(EXPERT_OF_GOOD_LOWEST * good["moneyMin"],
                 EXPERT_CAP_OF_STRONG_LOWEST * master)
    return {"TargetMoney": passing,
            "TargetExpertMoney": expert,
            "TargetMasterMoney": master,
            "TargetHearts": PASS_OF_GOOD_LOWEST * good["heartsMin"],
            "TargetExpertHearts": min(EXPERT_OF_GOOD_LOWEST * good["heartsMin"],
                                      strong["heartsBest"])}


def pooled(values):
    """The closest rising run of values: each run of levels that falls is set to its average."""
    blocks = []
    for value in values:
        blocks.append([value, 1])
        while len(blocks) > 1 and blocks[-2][0] > blocks[-1][0]:
            value, count = blocks.pop()
            blocks[-1] = [(blocks[-1][0] * blocks[-1][1] + value * count) / (blocks[-1][1] + count),
                          blocks[-1][1] + count]
    return [value for value, count in blocks for _ in range(count)]


def act_levels():
    for first in range(1, LEVELS + 1, ACT_LENGTH):
        yield list(range(first, min(LEVELS, first + ACT_LENGTH - 1) + 1))


def pool_within_acts(by_level):
    """Each target made to rise through its act: a level asking more than a later one shares
    their average with it."""
    for levels in act_levels():
        for name in by_level[levels[0]]:
            for level, value in zip(levels, pooled([by_level[level][name] for level in levels])):
                by_level[level][name] = value
    return by_level


def within_acts(by_level):
    """Each target at most the same target of every later level of its act, so that none
    falls within an act; lowering never asks more than before."""
    for level in range(LEVELS, 0, -1):
        act, place = act_and_place(level)
        if place < ACT_LENGTH and level + 1 <= LEVELS:
            for name, value in by_level[level + 1].items():
                by_level[level][name] = min(by_level[level][name], value)
    return by_level


def shown(name, value):
    """Rounded down for display: hearts whole, money in tens."""
    if "Hearts" in name:
        return int(math.floor(value + 1e-6))
    return int(math.floor(value / MONEY_STEP + 1e-6)) * MONEY_STEP


def plan_targets(plan, figures):
    """Every level's targets by difficulty file: from the bot's figures where it measured the
    level in that difficulty, else by the flat rule; Easy never above its share of Hard."""
    measured = (figures or {}).get("levels", {})
    raw = {}
    best = {}
    for file_name, difficulty in plan["difficulties"].items():
        days = measured.get(DIFFICULTY_NAMES[file_name], {})
        raw[file_name] = {
            level: (measured_targets(days[str(level)], DIFFICULTY_NAMES[file_name])
                    if str(level) in days else flat_targets(plan, difficulty, level))
            for level in range(1, LEVELS + 1)}
        best[file_name] = {level: days[str(level)]["strong"]["moneyBest"]
                           for level in range(1, LEVELS + 1) if str(level) in days}
    hard = within_acts(reachable(pool_within_acts(raw[HARD]), best[HARD]))
    rising_masters(hard, measured.get("hard", {}), "hard")
    for file_name, by_level in raw.items():
        if file_name == HARD:
            continue
        pool_within_acts(capped(by_level, hard))
        within_acts(reachable(capped(by_level, hard), best[file_name]))
        rising_masters(by_level, measured.get(DIFFICULTY_NAMES[file_name], {}),
                       DIFFICULTY_NAMES[file_name], hard)
    return {file_name: {level: apart({name: shown(name, value) for name, value in values.items()})
                        for level, values in by_level.items()}
            for file_name, by_level in raw.items()}


def rising_masters(by_level, days, difficulty_name, hard=None):
    """Master through each act the bot measured whole: of the rising runs of amounts, each at
    most the strong player's best day of its level (and what Hard asks there), the one the most
    strong days reach with room while at most the act's share of good days reach it (else the
    fewest good days a run can have); the highest of equals."""
    for levels in act_levels():
        if not all(str(level) in days for level in levels):
            continue
        figures = [days[str(level)] for level in levels]
        limits = [min(days[str(level)]["strong"]["moneyBest"],
                      hard[level]["TargetMasterMoney"] if hard else math.inf)
                  for level in levels]
        # As shown: rounded down to the step, so the shares counted are those of the game; the
        # amounts where a strong day stops reaching with room.
        amounts = sorted({shown("TargetMasterMoney", money / (1 + MASTER_ROOM))
                          for one in figures for money in one["strong"]["moneyBySeed"]} |
                         {shown("TargetMasterMoney", limit) for limit in limits})
        good_days = sum(len(one["good"]["moneyBySeed"]) for one in figures)
        most = int(GOOD_MASTER_SHARE[difficulty_name] * good_days + 1e-9)
        for level, amount in zip(levels, best_rising_run(figures, limits, amounts, most)):
            by_level[level]["TargetMasterMoney"] = amount
    return by_level


def reach(figures, money):
    """The strong days that reach the amount with room, and the good days that reach it."""
    return (sum(day >= money * (1 + MASTER_ROOM) for day in figures["strong"]["moneyBySeed"]),
            sum(day >= money for day in figures["good"]["moneyBySeed"]))


def best_rising_run(levels, limits, amounts, most_good):
    """The rising run of amounts, one a level within its limit, that the most strong days
    reach with room while at most most_good good days reach, else the fewest good days; the
    highest of equals."""
    width = len(amounts)
    worst = -1
    top = sum(len(one["good"]["moneyBySeed"]) for one in levels)
    # best[good][i]: the most strong days reaching the levels so far, the last asking
    # amounts[i] or less, with that many good days reaching them; picks to trace it back.
    best = [[0] * width] + [[worst] * width for _ in range(top)]
    picks = []
    for figures, limit in zip(levels, limits):
        reached = [reach(figures, money) for money in amounts]
        after = [[worst] * width for _ in range(top + 1)]
        pick = [[None] * width for _ in range(top + 1)]
        for good in range(top + 1):
            value, at = worst, None
            for i, money in enumerate(amounts):
                strong, good_here = reached[i]
                before = good - good_here
                if money <= limit and before >= 0 and best[before][i] > worst:
                    if best[before][i] + strong >= value:
                        value, at = best[before][i] + strong, (i, before)
                after[good][i], pick[good][i] = value, at
        best = after
        picks.append(pick)
    counts = [good for good in range(top + 1) if best[good][-1] > worst]
    allowed = [good for good in counts if good <= most_good] or counts[:1]
    good = max(allowed, key=lambda count: (best[count][-1], -count))
    chosen, index = [], width - 1
    for pick in reversed(picks):
        index, good = pick[good][index]
        chosen.append(amounts[index])
    return list(reversed(chosen))


def capped(by_level, hard):
    """Easy's targets at most their share of Hard's."""
    for level, values in by_level.items():
        for name in values:
            share = EASY_MASTER_SHARE_OF_HARD if name == "TargetMasterMoney" else EASY_SHARE_OF_HARD
            values[name] = min(values[name], share * hard[level][name])
    return by_level


def reachable(by_level, best):
    """Master at most what the strong player earned on its best day of the level."""
    for level, money in best.items():
        by_level[level]["TargetMasterMoney"] = min(by_level[level]["TargetMasterMoney"], money)
    return by_level


def apart(targets):
    """Each grade a display step above the one below it, where the figures left them equal:
    expert lowered below master, else master raised above expert."""
    def above(value):
        return value + MONEY_STEP

    targets["TargetExpertMoney"] = max(min(targets["TargetExpertMoney"],
                                           targets["TargetMasterMoney"] - MONEY_STEP),
                                       above(targets["TargetMoney"]))
    targets["TargetMasterMoney"] = max(targets["TargetMasterMoney"],
                                       above(targets["TargetExpertMoney"]))
    targets["TargetExpertHearts"] = max(targets["TargetExpertHearts"], targets["TargetHearts"] + 1)
    return targets


def level_record(plan, difficulty, level, targets):
    act, _ = act_and_place(level)
    seconds = day_seconds(plan, level)
    if level != 1:
        seconds = int(round(seconds * difficulty["timeScale"]))
    colours = colours_of(plan, level)
    lines = ["\t<Level>"]

    def value(name, text):
        lines.append(f"\t\t<{name} Value={quoteattr(str(text))} />")

    value("LevelIndex", level)
    value("SettingIndex", plan["acts"][act]["setting"])
    value("HeroType", plan["acts"][act]["hero"])
    value("ColorsCount", colours)
    value("LevelTime", seconds)
    for name, target in targets.items():
        value(name, target)
    for staff in built(plan["staff"], level):
        value(staff["field"], staff["type"])
    if new_client(plan, level):
        value("NewClientName", new_client(plan, level))
    lines.append("\t\t<LocationTypes>")
    for slot in built(location_slots(plan), level):
        lines.append(f"\t\t\t<Location Place=\"{slot['place']}\" Template=\"{slot['type']}\" "
                     f"Color=\"{slot.get('color', 0)}\" />")
    lines.append("\t\t</LocationTypes>")
    lines.append("\t\t<ClientsQueue>")
    for entry in queue(plan, level):
        lines += pair_lines(entry) if entry["kind"] == "Pair" else client_line(entry)
    lines.append("\t\t</ClientsQueue>")
    lines.append("\t</Level>")
    return lines


def level_list(plan, difficulty, targets):
    """The level list of a difficulty, with its targets by level."""
    lines = ["<?xml version=\"1.0\" encoding=\"utf-8\"?>",
             f"<LevelsConfiguration SwapBonus=\"{plan['swapBonus']}\" "
             f"SuperDanceClickWaitTime=\"{plan['superDanceClickWaitTime']}\">"]
    for level in range(1, LEVELS + 1):
        lines += level_record(plan, difficulty, level, targets[level])
    lines.append("\t<ChainBonuses>")
    for chain in plan["chainBonuses"]:
        attributes = " ".join(f"{key}={quoteattr(str(text))}" for key, text in chain.items())
        lines.append(f"\t\t<Chain {attributes} />")
    lines.append("\t</ChainBonuses>")
    lines.append("\t<NextClientPlaceBoosts>")
    for boost in plan["nextClientPlaceBoosts"]:
        attributes = " ".join(f"{key}={quoteattr(text)}" for key, text in boost.items())
        lines.append(f"\t\t<Client {attributes} />")
    lines.append("\t</NextClientPlaceBoosts>")
    lines.append("</LevelsConfiguration>")
    return "\n".join(lines) + "\n"


def briefing(plan, level):
    act, place = act_and_place(level)
    own = plan["briefings"].get(f"{act + 1}.{place}")
    if own:
        return own
    if new_client(plan, level):
        return plan["newClientBriefing"].replace("#c", new_client(plan, level))
    text = plan["dayBriefings"][level % len(plan["dayBriefings"])]
    minutes = max(1, round(day_seconds(plan, level) / 60))
    return (text.replace("#n", str(clients_count(plan, level))).replace("#m", str(minutes))
            .replace("#k", str(colours_of(plan, level))))


def add_briefings(plan, dictionary):
    with open(dictionary, encoding="utf-8") as source:
        text = source.read()
    end = text.rindex("</Dictionary>")
    entries = "".join(
        f"\t<s n=\"Briefing{act + 1}.{place}\">{escape(briefing(plan, level))}</s>\n"
        for level in range(1, LEVELS + 1) for act, place in [act_and_place(level)])
    with open(dictionary, "w", encoding="utf-8") as out:
        out.write(text[:end] + entries + text[end:])


def write_settings(plan, stage):
    base = os.path.join(stage, "levels", "setting1")
    for number, variant in plan["settings"].items():
        folder = os.path.join(stage, "levels", f"setting{number}")
        for file_name in ("Level.qscn", "TemplateCollection.qscn"):
            with open(os.path.join(base, file_name), encoding="utf-8") as source:
                text = source.read()
            for old, new in variant.get(file_name, []):
                if text.count(old) != 1:
                    sys.exit(f"setting {number}: {old!r} is not once in setting 1's {file_name}")
                text = text.replace(old, new)
            write(os.path.join(folder, file_name), text)
        # Setting 1's pictures, in their folders, where the variant has none of its own.
        source_pictures = os.path.join(base, "images")
        for root, _, files in os.walk(source_pictures):
            target = os.path.join(folder, "images", os.path.relpath(root, source_pictures))
            os.makedirs(target, exist_ok=True)
            for picture in files:
                if not os.path.exists(os.path.join(target, picture)):
                    shutil.copyfile(os.path.join(root, picture), os.path.join(target, picture))


def group_upgrades(slots, first, last):
    """A group's free upgrades by level: a slot built before the act is there at its first
    level; one that comes within the act is unbuilt until its level. Each is a slot, a type
    (none: unbuilt), a price, a recommended level and the level the plan names for it."""
    levels = {first: []}
    for slot in slots:
        if slot["from"] > last:
            continue
        if slot["from"] <= first:
            levels[first].append((slot["place"], slot["type"], 0, None, first))
        else:
            levels[first].append((slot["place"], None, 0, None, first))
            levels.setdefault(slot["from"], []).append(
                (slot["place"], slot["type"], 0, None, slot["from"]))
    return levels


def add_offers(plan, group, levels, first, last):
    """The priced upgrades of the group on offer by the act's end, each from its level (or the
    act's first) up to the act its "lastAct" names; a slot that nothing builds for free starts
    unbuilt."""
    act = act_and_place(first)[0] + 1
    free = {item[0] for items in levels.values() for item in items}
    for offer in plan["offers"]:
        if (offer["group"] != group or offer["level"] > last or
                act > offer.get("lastAct", len(plan["acts"]))):
            continue
        if offer["slot"] not in free:
            levels[first].append((offer["slot"], None, 0, None, first))
            free.add(offer["slot"])
        recommended = offer.get("recommended")
        levels.setdefault(max(offer["level"], first), []).append(
            (offer["slot"], offer["type"], offer["price"],
             max(recommended, first) if recommended else None, offer["level"]))
    return levels


def upgrade_line(name, kind, price, recommended, _since):
    typed = f" Type=\"{kind}\"" if kind else ""
    advised = f" RecommendedLevel=\"{recommended}\"" if recommended else ""
    return f"\t\t\t<U Name=\"{name}\"{typed} Price=\"{price}\"{advised} />"


def catalogue(plan, act):
    """The act's upgrades by group, each group's by level."""
    first = act * ACT_LENGTH + 1
    last = first + ACT_LENGTH - 1
    staff = [{"place": "Hero", "type": plan["acts"][act]["hero"], "from": first}]
    staff += [{"place": member["slot"], "type": member["type"], "from": member["from"]}
              for member in plan["staff"]]
    groups = {"Locations": group_upgrades(location_slots(plan), first, last),
              "Staff": group_upgrades(staff, first, last), "Env": group_upgrades([], first, last)}
    for group, levels in groups.items():
        add_offers(plan, group, levels, first, last)
    return groups


def upgrades(plan, act):
    groups = catalogue(plan, act)
    lines = ["<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<Upgrades>"]
    for index in sorted(set().union(*groups.values())):
        lines.append(f"\t<Level Index=\"{index}\">")
        for group, levels in groups.items():
            lines.append(f"\t\t<{group}>")
            lines += [upgrade_line(*item) for item in levels.get(index, [])]
            lines.append(f"\t\t</{group}>")
        lines.append("\t</Level>")
    lines.append("</Upgrades>")
    return "\n".join(lines) + "\n"


def check_slots(plan):
    """Stops when an act's catalogue would hold a type twice in one slot: the shop makes the
    slot's first upgrade of a type current, so buying the second would bring nothing."""
    for act, rules in enumerate(plan["acts"]):
        held = {}
        for levels in catalogue(plan, act).values():
            for index in sorted(levels):
                for name, kind, price, _, since in levels[index]:
                    if kind:
                        held.setdefault((name, kind), []).append((price, since))
        for (name, kind), entries in held.items():
            if len(entries) < 2:
                continue
            where = " and ".join(f"for ${price} from level {since}" if price else
                                 f"free from level {since}" for price, since in entries)
            sys.exit(f"act {act + 1} (setting {rules['setting']}) would hold {kind} twice in "
                     f"the slot {name}: {where}. A slot holds each type once: an act sells "
                     f"nothing it gives, and an offer ends with the act its \"lastAct\" names")


def write_upgrades(plan, stage):
    for act, rules in enumerate(plan["acts"]):
        text = upgrades(plan, act)
        for file_name in ("Upgrades.xml", "UpgradesEasy.xml"):
            write(os.path.join(stage, "levels", f"setting{rules['setting']}", file_name), text)


def read_figures(folder):
    """The bot's figures beside the description, or None before it has measured the plan."""
    path = os.path.join(folder, FIGURES)
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as source:
        return json.load(source)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def introductions(plan):
    """What each level brings that no level before it had, by level."""
    def found(at):
        things = {f"location {slot['type']}" for slot in built(location_slots(plan), at)}
        things |= {f"staff {member['type']}" for member in built(plan["staff"], at)}
        things |= {f"client {name}" for name in client_pool(plan, at)}
        things.add(f"{colours_of(plan, at)} colours")
        for entry in queue(plan, at):
            if entry["kind"] == "Pair":
                things.add("pairs with written orders" + (
                    ", longer super-pad sequences" if at >= plan["writtenPairs"]["hardFrom"] else ""))
            else:
                things |= {f"wish list {wish}" for wish in entry["WishLists"].split(";")}
                if ";" in entry["WishLists"]:
                    things.add("friends in twos")
                if "RefClient" in entry:
                    things.add("clients waiting for a friend's service")
        return things

    known = set()
    brought = {}
    for level in range(1, LEVELS + 1):
        things = found(level)
        brought[level] = sorted(things - known)
        known |= things
    return brought


def check_main_line(plan):
    """Stops when a place 11, off the way through the acts, brings anything new."""
    for level, brought in introductions(plan).items():
        act, place = act_and_place(level)
        if place == ACT_LENGTH and brought:
            sys.exit(f"level {act + 1}.{place} is off the way through its act but brings "
                     f"{', '.join(brought)}: introduce it on places 1 to 10")


def report(plan):
    lines = []
    brought = introductions(plan)
    for level in range(1, LEVELS + 1):
        act, place = act_and_place(level)
        if place == 1:
            lines.append(f"Act {act + 1} (setting {plan['acts'][act]['setting']})")
        people = clients_count(plan, level)
        pace = people / colours_of(plan, level) / (day_seconds(plan, level) / 60.0)
        new = ", ".join(brought[level]) or "-"
        lines.append(f"  {level:2} ({act + 1}.{place}): {people} clients, {pace:.2f} per pad and "
                     f"minute; new: {new}")
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--report":
        with open(sys.argv[2], encoding="utf-8") as source:
            sys.stdout.write(report(json.load(source)))
        return
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    description, stage = sys.argv[1:]
    with open(description, encoding="utf-8") as source:
        plan = json.load(source)
    check_main_line(plan)
    check_slots(plan)
    targets = plan_targets(plan, read_figures(os.path.dirname(description)))
    for file_name, difficulty in plan["difficulties"].items():
        write(os.path.join(stage, "levels", "common", file_name),
              level_list(plan, difficulty, targets[file_name]))
    add_briefings(plan, os.path.join(stage, "strings", "Dictionary.xml"))
    write_settings(plan, stage)
    write_upgrades(plan, stage)


if __name__ == "__main__":
    main()
