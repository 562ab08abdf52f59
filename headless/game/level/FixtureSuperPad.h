#pragma once

#include <string>

#include "engine/scene/NodeState.h"
#include "game/level/machines/SuperPadNode.h"
#include "headless/game/level/FixtureClients.h"

// The clients' level of setting 3 on a field of 1024 by 768 with a super pad "SuperPad" in the
// middle, taking up to three clients, and three queue slots on the left. Its template's panel
// "Buttons" holds the four pad buttons 100 apart, 200 above the pad, each lit through the states
// "MakeActive" and "MakeNormal" of its "Hit" area, and the pie "Progress"; "Answers" has three
// slots showing the letters; "Lights" and "Pads" one part each; "Mini" shows "MiniAppear" and the
// count of right answers, "Fade" "MiniDisappear". "SuperPadWithoutButtons" has a panel with
// only its pie. "SuperDance" is self-served in 1000 ms, boosts
// hearts by 1 and pays 30.
namespace fixture_super_pad {

using fixture_clients::states;
using fixture_levels::at;
using fixture_levels::element;
using fixture_levels::named;
using fixture_levels::nodeNamed;

inline std::string hitArea(float width, float height, const std::string& inside = "") {
    return element("NineGridSpriteNode", inside,
                   "<string Name=\"Name\" Value=\"Hit\"/>" + at(-width / 2, -height / 2, 0) +
                       "<vector3d Name=\"Bounds\" Value=\"" + std::to_string(width) + ";" +
                       std::to_string(height) + ";0\"/>");
}

inline std::string levelScene() {
    const std::string bounds = "<vector3d Name=\"Bounds\" Value=\"1024;768;0\"/>";
    const std::string pad = "<SceneNode Type=\"ControlNode\" ClassOverride=\"GSuperPadNode\">"
                            "<Properties><string Name=\"Name\" Value=\"SuperPad\"/>" +
                            at(500, 500, 3) + "</Properties>" + hitArea(120, 80) + "</SceneNode>";
    std::string appear = fixture_levels::location("Hero");
    for (int32_t k = 1; k <= 3; ++k)
        appear += fixture_levels::clickableLocation("Queue" + std::to_string(k), 60,
                                                    250.f + 120.f * float(k));
    return "<SceneNode Type=\"SceneNode\" ClassOverride=\"GGameLevelScene\"><Properties>" + bounds +
           "</Properties>" + nodeNamed("BaseNode", "Bg") +
           nodeNamed("ControlNode", "AppearLocations", appear, bounds) +
           nodeNamed("ControlNode", "CharactersNode", "", bounds) +
           nodeNamed("ControlNode", "LocationsNode", pad, bounds) +
           nodeNamed("BaseNode", "EffectsHolder") + "</SceneNode>";
}

inline std::string padTemplate() {
    std::string buttons;
    for (int32_t i = 0; i < 4; ++i)
        buttons += nodeNamed("ControlNode", "Arrow" + std::to_string(i),
                             hitArea(40, 40, states({"MakeActive", "MakeNormal"})),
                             at(-150.f + 100.f * float(i), 0, 0));
    buttons += nodeNamed("GEllipseSectorNode", "Progress", "",
                         at(200, 0, 0) + "<vector3d Name=\"Bounds\" Value=\"40;40;0\"/>");
    std::string answers;
    for (int32_t i = 0; i < 3; ++i)
        answers += element("BaseNode", states({"Q", "U", "R", "D", "L", "W"}));
    return nodeNamed(
        "BaseNode", "SuperPad",
        nodeNamed("BaseNode", "Buttons", buttons, at(0, -200, 0)) +
            nodeNamed("BaseNode", "Answers", answers) +
            nodeNamed("BaseNode", "Lights", element("BaseNode", states({"Idle", "Action"}))) +
            nodeNamed("BaseNode", "Pads", element("BaseNode", states({"Off", "Action"}))) +
            nodeNamed("BaseNode", "Mini", states({"MiniAppear", "0", "1", "2", "3"})) +
            nodeNamed("BaseNode", "Fade", states({"MiniDisappear"})));
}

inline std::string templates() {
    std::string collection = fixture_clients::templates();
    const std::string bare =
        nodeNamed("BaseNode", "SuperPadWithoutButtons",
                  nodeNamed("BaseNode", "Buttons", nodeNamed("GEllipseSectorNode", "Progress")));
    collection.insert(collection.rfind("</SceneNode>"), padTemplate() + bare);
    return collection;
}

inline std::string locationConfigs() {
    std::string configs = fixture_clients::locationConfigs();
    configs.insert(configs.rfind("</ObjectConfigurations>"),
                   fixture_clients::locationConfig("SuperPad", "SuperDance",
                                                   "<MaxServingClients Value=\"3\"/>"));
    return configs;
}

inline std::string resourceConfigs() {
    std::string configs = fixture_clients::resourceConfigs();
    const std::string plain = fixture_clients::resource("SuperDance", "");
    configs.replace(configs.find(plain), plain.size(),
                    fixture_clients::resource("SuperDance", "<HeartsBoost Value=\"1\"/>"
                                                            "<MoneyBoost Value=\"30\"/>"));
    return configs;
}

const char kUpgrades[] = "<Upgrades><Level Index=\"1\"><Locations>"
                         "<U Name=\"SuperPad\" Type=\"SuperPad\" Price=\"0\"/>"
                         "</Locations><Staff></Staff><Env></Env></Level></Upgrades>";

} // namespace fixture_super_pad
