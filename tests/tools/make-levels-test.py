#!/usr/bin/env python3
"""tools/make-levels.py's shop catalogues: from the shipped plan every slot of every setting's
catalogue holds each type once (an act sells nothing it gives for free), and a plan that would
put a type twice in one slot is refused with the slot, the type and the levels named, before
anything is written.

Usage: make-levels-test.py
"""
import copy
import json
import os
import subprocess
import sys
import tempfile
import unittest
from xml.etree import ElementTree

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "tools", "make-levels.py")
PLAN = os.path.join(ROOT, "content", "media", "levels.json")
CATALOGUES = ("Upgrades.xml", "UpgradesEasy.xml")


def shipped_plan():
    with open(PLAN, encoding="utf-8") as source:
        return json.load(source)


def make_levels(folder, plan):
    """The tool run on the plan in a content folder of its own that holds the least it reads:
    the dictionary and setting 1's two scene files. Its exit code and error text."""
    description = os.path.join(folder, "levels.json")
    with open(description, "w", encoding="utf-8") as out:
        json.dump(plan, out)
    stage = os.path.join(folder, "stage")
    os.makedirs(os.path.join(stage, "strings"))
    os.makedirs(os.path.join(stage, "levels", "setting1"))
    with open(os.path.join(stage, "strings", "Dictionary.xml"), "w", encoding="utf-8") as out:
        out.write("<Dictionary>\n</Dictionary>\n")
    for name in ("Level.qscn", "TemplateCollection.qscn"):
        with open(os.path.join(stage, "levels", "setting1", name), "w", encoding="utf-8") as out:
            out.write("<SceneNode />\n")
    done = subprocess.run([sys.executable, TOOL, description, stage], capture_output=True,
                          text=True)
    return done.returncode, done.stderr, stage


def slots_of(path):
    """Each slot's upgrades in the catalogue: (type or None, price, level), in order."""
    slots = {}
    for level in ElementTree.parse(path).getroot().iter("Level"):
        for item in level.iter("U"):
            slots.setdefault(item.get("Name"), []).append(
                (item.get("Type"), int(item.get("Price")), int(level.get("Index"))))
    return slots


class ShopCatalogueTest(unittest.TestCase):
    def test_the_shipped_plan_puts_each_type_once_in_a_slot(self):
        with tempfile.TemporaryDirectory() as folder:
            code, errors, stage = make_levels(folder, shipped_plan())
            self.assertEqual(code, 0, errors)
            for setting in range(1, 5):
                for name in CATALOGUES:
                    path = os.path.join(stage, "levels", f"setting{setting}", name)
                    for slot, items in slots_of(path).items():
                        types = [kind for kind, _, _ in items if kind]
                        with self.subTest(setting=setting, catalogue=name, slot=slot):
                            self.assertEqual(len(types), len(set(types)), items)
            # Act 3 sells the second sandwich counter from 3.8; act 4 gives it and sells none.
            act3 = slots_of(os.path.join(stage, "levels", "setting3", "Upgrades.xml"))
            act4 = slots_of(os.path.join(stage, "levels", "setting4", "Upgrades.xml"))
            self.assertEqual(act3["SandwichMachine2"],
                             [(None, 0, 23), ("SandwichMachine2", 3500, 30)])
            self.assertEqual(act4["SandwichMachine2"], [("SandwichMachine2", 0, 34)])

    def test_a_plan_with_a_type_twice_in_a_slot_is_refused(self):
        sold_on = shipped_plan()
        for offer in sold_on["offers"]:
            offer.pop("lastAct", None)
        twice = shipped_plan()
        plants = next(offer for offer in twice["offers"] if offer["type"] == "Plants1")
        again = copy.deepcopy(plants)
        again["level"] = 5
        twice["offers"].append(again)
        cases = [
            ("an act sells what it gives", sold_on,
             ["SandwichMachine2 twice in the slot SandwichMachine2", "act 4",
              "free from level 34", "$3500 from level 30"]),
            ("an offer made twice", twice,
             ["Plants1 twice in the slot Up1", "act 1", "$750 from level 3",
              "$750 from level 5"]),
        ]
        for what, plan, named in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                code, errors, stage = make_levels(folder, plan)
                self.assertNotEqual(code, 0, errors)
                for words in named:
                    self.assertIn(words, errors)
                self.assertFalse(os.path.exists(os.path.join(stage, "levels", "common")),
                                 "nothing is written")


if __name__ == "__main__":
    unittest.main()
