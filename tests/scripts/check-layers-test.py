#!/usr/bin/env python3
"""scripts/check-layers against faults planted in a scratch tree beside the rules' homes: each
plant, added to a copy of a screen's source or written in a file of its own room, is refused,
while the screen as it is and a copy with plants in its comments pass. The award count follows
the awards' enumeration.

Usage: check-layers-test.py
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCREEN = "game/screens/MapScene.cpp"
COMMENTED = "game/screens/Commented.cpp"
HOMES = tuple("game/config/" + name for name in (
    "LevelNumbering.h", "Award.h", "ClientBoostType.h", "MoneyComponent.h", "ResourceItemType.h",
    "SceneKinds.h"))

def award_count():
    """The members of the awards' enumeration, so a new award needs no edit here."""
    with open(os.path.join(ROOT, "game/config/Award.h"), encoding="utf-8") as f:
        body = re.search(r"\benum\s+class\s+GAward\b[^{]*\{([^}]*)\}", f.read()).group(1)
    body = re.sub(r"//[^\n]*", "", body)
    return len([member for member in body.split(",") if member.strip()])


AWARDS = award_count()

PLANTS = (
    ("the act length", "constexpr int32_t kActLength = 11;"),
    ("the act length under another name", "constexpr int32_t kChapterSize = 11;"),
    ("the act length as a macro", "#define LEVELS_PER_ACT 11"),
    ("the last level", "static constexpr int32_t kLastLevel = 43;"),
    ("the last level in an enumeration", "enum { kLevelCount = 43 };"),
    ("an act by division", "int32_t actOf(int32_t level) { return (level - 1) / 11; }"),
    ("a place by modulo", "int32_t placeOf(int32_t level) { return (level - 1) % 11 + 1; }"),
    ("the last level worked out", "const int32_t last = 4 * 11 - 1;"),
    ("a comparison with the last level", "bool inPlay(int32_t level) { return level <= 43; }"),
    ("the last level compared the other way", "bool beyond(int32_t n) { return 43 < n; }"),
    ("the award count", f"constexpr int32_t kAwardCount = {AWARDS};"),
    ("an award by number", "constexpr int32_t kChainAward = 3;"),
    ("the last award counted against",
     f"bool all(int32_t awards) {{ return awards > {AWARDS - 1}; }}"),
    ("an award counted against the count",
     f"bool all(int32_t awards) {{ return awards >= {AWARDS}; }}"),
    ("a loop over the awards", f"void each() {{ for (int32_t i = 0; i < {AWARDS}; ++i) {{}} }}"),
    ("an award from a number", "const GAward award = GAward(3);"),
    ("an award cast from a number", "const GAward award = static_cast<GAward>(3);"),
    ("a boost type", "constexpr int32_t kBoostTypeSpeedUp = 3;"),
    ("a boost type from a number", "const auto boost = GClientBoostType(2);"),
    ("a boost type cast from a number", "const auto boost = static_cast<GClientBoostType>(2);"),
    ("a money component from a number", "const auto part = MoneyComponent(5);"),
    ("a money component cast from a number", "const auto part = static_cast<MoneyComponent>(5);"),
    ("the money component count", "constexpr int32_t kMoneyComponentCount = 6;"),
    ("an item type", "constexpr int32_t kCheckOutItemType = 6;"),
    ("an item type from a number", "const auto type = GResourceItemType(6);"),
    ("the place that ends an act", "constexpr int32_t kLastMainPlace = 10;"),
    ("the end of an act told by number",
     "bool ends(int32_t level) { return GLevelNumbering::placeOf(level) >= 10; }"),
    ("the end of an act told the other way", "bool ends(int32_t place) { return 10 <= place; }"),
    ("a scene kind", "constexpr uint32_t kMapKind = 1108;"),
    ("a scene told by number", "bool isMap(BaseNode& scene) { return scene.isKindOf(1108); }"),
    ("a mini-game", '#include "game/minigames/MiniGameBallScene.h"'),
    ("a higher room", '#include "game/app/GameApplication.h"'),
    ("SDL", "#include <SDL2/SDL.h>"),
    ("a host header that brings SDL", '#include "engine/platform/host/HostSdl.h"'),
    ("a test's file", '#include "tests/game/level/LevelFixtures.h"'),
    ("a higher room by a detour", '#include "engine/../game/app/GameApplication.h"'),
)
# Files the plants below name, so that an include beside the including file finds them.
TARGETS = {
    "engine/platform/host/HostSdl.h": "#pragma once\n#include <SDL2/SDL.h>\n",
    "game/screens/GamePlayScene.h": "#pragma once\n",
    "game/minigames/MiniGameBallScene.h": "#pragma once\n",
    "tests/support/GoldenImage.h": "#pragma once\n",
}
# Plants in a file of their own room, each including by a path from its own folder.
PLACED = (
    ("the game from the engine", "engine/core/Planted.cpp",
     '#include "../../game/config/Award.h"'),
    ("a screen from the level", "game/level/Planted.cpp",
     '#include "../screens/GamePlayScene.h"'),
    ("a mini-game from the tutorial", "game/tutorial/Planted.cpp",
     '#include "../minigames/MiniGameBallScene.h"'),
    ("the tests from a tool", "tools/bot/Planted.cpp",
     '#include "../../tests/support/GoldenImage.h"'),
    ("SDL through a host header beside", "engine/platform/Planted.cpp",
     '#include "host/HostSdl.h"'),
)


def planted(index):
    return f"game/screens/Planted{index}.cpp"


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def check(files):
    """The check's exit code and the files it refuses, in a scratch tree of the rules' homes and
    the files given, which replace a home of the same name."""
    files = {**{home: read(home) for home in HOMES}, **files}
    with tempfile.TemporaryDirectory(prefix="check-layers-") as folder:
        for path, text in files.items():
            os.makedirs(os.path.join(folder, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(folder, path), "w", encoding="utf-8") as f:
                f.write(text)
        os.makedirs(os.path.join(folder, "scripts"))
        shutil.copy2(os.path.join(ROOT, "scripts/check-layers"), os.path.join(folder, "scripts"))
        subprocess.run(["git", "init", "-q"], cwd=folder, check=True)
        subprocess.run(["git", "add", "."], cwd=folder, check=True)
        result = subprocess.run([sys.executable, "scripts/check-layers"], cwd=folder,
                                capture_output=True, text=True)
    return result.returncode, {line.split(":")[0] for line in result.stdout.splitlines()}


class CheckLayersTest(unittest.TestCase):
    """One run over the screen as it is, a copy of it for each plant, each plant at the end of
    its own copy, and each placed plant in a file of its own."""

    @classmethod
    def setUpClass(cls):
        screen = read(SCREEN)
        files = {SCREEN: screen, COMMENTED: screen + "// 4 * 11 - 1 levels; GAward(3)\n"
                 "/* level <= 43;\n   constexpr int32_t kLastLevel = 43; */\n", **TARGETS}
        for index, (_, plant) in enumerate(PLANTS):
            files[planted(index)] = screen + plant + "\n"
        for _, path, plant in PLACED:
            files[path] = plant + "\n"
        cls.returncode, cls.refused = check(files)

    def test_each_plant_is_refused(self):
        self.assertEqual(self.returncode, 1)
        for index, (name, plant) in enumerate(PLANTS):
            with self.subTest(name):
                self.assertIn(planted(index), self.refused, plant)
        for name, path, plant in PLACED:
            with self.subTest(name):
                self.assertIn(path, self.refused, plant)

    def test_the_screen_as_it_is_and_plants_in_comments_pass(self):
        self.assertNotIn(SCREEN, self.refused)
        self.assertNotIn(COMMENTED, self.refused)


class AwardCountTest(unittest.TestCase):
    def test_the_count_follows_the_enumeration(self):
        more = AWARDS + 1
        awards = "".join(f"    Award{index},\n" for index in range(more))
        plants = (f"constexpr int32_t kAwardCount = {more};",
                  f"bool all(int32_t awards) {{ return awards >= {more}; }}")
        files = {"game/config/Award.h": f"enum class GAward : int32_t {{\n{awards}}};\n"}
        for index, plant in enumerate(plants):
            files[planted(index)] = plant + "\n"
        _, refused = check(files)
        for index, plant in enumerate(plants):
            with self.subTest(plant):
                self.assertIn(planted(index), refused)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
