/*
 * Builds, as XML strings, the scene, upgrades, location and resource configurations, templates and
 * staff of the machines' test level, on top of the helpers of fixture_levels and fixture_clients.
 * The table kMachines feeds both levelScene and upgrades, so each scene node's name, its class and
 * the location type its slot gets stay in step. Each type in that table is defined by
 * locationConfigs, and most machine types also have a template of the same name in templates.
 * Every function returns a fresh string and keeps no state, so they can be called in any order.
 */
#pragma once

#include <string>

#include "engine/scene/NodeState.h"
#include "game/level/machines/ConverterNode.h"
#include "game/level/machines/DrinksMachineNode.h"
#include "game/level/machines/RecycleNode.h"
#include "game/level/machines/SandwichMachineNode.h"
#include "headless/game/level/FixtureClients.h"

// A level of the tests' own in setting 4 for the machines, all at one point with the hero's
// place: a converter ("Blender": a "Smoothie" of 1 from "Juice", 1000 ms of staff and 1000 of
// its own), a trash can, a drinks machine ("Drink" with two variants "Drink1" and "Drink2",
// made by the configuration), a tea machine ("Tea" without variants), two sandwich machines
// ("Sandwich", 3 left and 2 right variants; the first with a background), and a dance pad and
// a check-out desk for the clients of "Dancer", and a bar offering juice without end. The day
// lasts 30 s. The smoothie gives a client a heart.
// "Juice" is penalised 5 in the trash can, "Smoothie" 2, each drink 1.
namespace fixture_machines {

using fixture_clients::states;
using fixture_levels::at;
using fixture_levels::element;
using fixture_levels::named;
using fixture_levels::nodeNamed;

// Columns are the scene node's name, its class override and the location type its upgrade slot
// gets; levelScene reads columns 0 and 1, upgrades reads columns 0 and 2.
const char* const kMachines[][3] = {
    {"Converter", "GConverterNode", "Blender"},
    {"Trash", "GRecycleNode", "TrashCan"},
    {"Drinks", "GDrinksMachineNode", "DrinksMachine"},
    {"Teas", "GDrinksMachineNode", "TeaMachine"},
    {"SandwichMachine", "GSandwichMachineNode", "SandwichMachine"},
    {"SandwichMachine2", "GSandwichMachineNode", "SandwichMachine2"},
    {"DancePad1", "GLocationNode", "Pad"},
    {"Desk", "GLocationNode", "Desk"},
    {"JuiceBar", "GLocationNode", "JuiceBar"},
};

// Places every machine at (0, 0, 3), the same point fixture_levels::location uses, with kind as
// the class override.
inline std::string machine(const char* name, const char* kind) {
    return std::string("<SceneNode Type=\"ControlNode\" ClassOverride=\"") + kind +
           "\"><Properties><string Name=\"Name\" Value=\"" + name + "\"/>" + at(0, 0, 3) +
           "</Properties></SceneNode>";
}

inline std::string levelScene() {
    std::string locations;
    // Row order sets the order of the children under "LocationsNode".
    for (const auto& slot : kMachines)
        locations += machine(slot[0], slot[1]);
    return "<SceneNode Type=\"SceneNode\" ClassOverride=\"GGameLevelScene\">" +
           nodeNamed("BaseNode", "Bg") +
           nodeNamed("ControlNode", "AppearLocations",
                     fixture_clients::located("Hero", 0) + fixture_clients::located("Queue1", 0)) +
           nodeNamed("ControlNode", "CharactersNode") +
           nodeNamed("ControlNode", "LocationsNode", locations) +
           nodeNamed("BaseNode", "EffectsHolder") + "</SceneNode>";
}

inline std::string upgrades() {
    std::string locations;
    // Each row is offered at price 0 on level index 1, e.g. {"Trash", "GRecycleNode", "TrashCan"}
    // gives <U Name="Trash" Type="TrashCan" Price="0"/>.
    for (const auto& slot : kMachines)
        locations +=
            std::string("<U Name=\"") + slot[0] + "\" Type=\"" + slot[2] + "\" Price=\"0\"/>";
    // No staff or environment upgrades are offered.
    return "<Upgrades><Level Index=\"1\"><Locations>" + locations +
           "</Locations><Staff></Staff><Env></Env></Level></Upgrades>";
}

// The extra elements in more come after Name and before ProvidedResources; an empty provided still
// writes an empty ProvidedResources element, as TrashCan does.
inline std::string config(const char* name, const std::string& provided,
                          const std::string& more = "") {
    return std::string("<Location><Name Value=\"") + name + "\"/>" + more + "<ProvidedResources>" +
           provided + "</ProvidedResources></Location>";
}

inline std::string locationConfigs() {
    // Blender and both sandwich machines start at 0 of a maximum of 1, so they must recharge
    // before their first use, while the drinks and tea machines start full at 3 of 3; the sandwich
    // machines recharge by themselves in 500 ms and take 0 ms of staff.
    return "<ObjectConfigurations>" +
           config("Blender", "<Resource Name=\"Smoothie\" InitialAmount=\"0\" MaxAmount=\"1\"/>",
                  "<StaffRechargeTime Value=\"1000\"/><SelfRechargeTime Value=\"1000\"/>") +
           config("TrashCan", "") +
           config("DrinksMachine",
                  "<Resource Name=\"Drink\" InitialAmount=\"3\" MaxAmount=\"3\"/>") +
           config("TeaMachine", "<Resource Name=\"Tea\" InitialAmount=\"3\" MaxAmount=\"3\"/>") +
           config("SandwichMachine",
                  "<Resource Name=\"Sandwich\" InitialAmount=\"0\" MaxAmount=\"1\"/>",
                  "<StaffRechargeTime Value=\"0\"/><SelfRechargeTime Value=\"500\"/>") +
           config("SandwichMachine2",
                  "<Resource Name=\"Sandwich\" InitialAmount=\"0\" MaxAmount=\"1\"/>",
                  "<StaffRechargeTime Value=\"0\"/><SelfRechargeTime Value=\"500\"/>") +
           config("Pad", "<Resource Name=\"Dance\"/>") +
           config("Desk", "<Resource Name=\"CheckOut\"/>") +
           config("JuiceBar", "<Resource Name=\"Juice\"/>") + "</ObjectConfigurations>";
}

// Marks the resource as an item with ItemType 1, then appends more.
inline std::string item(const char* name, const std::string& more = "") {
    return fixture_clients::resource(name, "<ItemType Value=\"1\"/>" + more);
}

inline std::string resourceConfigs() {
    // "Dance" adds a money boost of 20 and lists "Smoothie" as an additional item, and "CheckOut"
    // takes ItemType 6 instead of the item type; "Sandwich" gives its two counts as one string
    // split by a semicolon.
    return "<ObjectConfigurations>" +
           fixture_clients::resource("Dance", "<MoneyBoost Value=\"20\"/><AdditionalItems>"
                                              "<Item Name=\"Smoothie\"/></AdditionalItems>") +
           fixture_clients::resource("CheckOut", "<ItemType Value=\"6\"/>") +
           item("Juice", "<RecycleMoneyPenalty Value=\"5\"/>") +
           item("Smoothie", "<ConvertsFrom Value=\"Juice\"/><RecycleMoneyPenalty Value=\"2\"/>"
                            "<ClientBoostType Value=\"1\"/><HeartsBoost Value=\"1\"/>") +
           item("Drink", "<ModificationsCount Value=\"2\"/>") +
           item("Drink1", "<RecycleMoneyPenalty Value=\"1\"/>") +
           item("Drink2", "<RecycleMoneyPenalty Value=\"1\"/>") + item("Tea") +
           item("Sandwich", "<ModificationsCount Value=\"3;2\"/>") + "</ObjectConfigurations>";
}

// The single level's target money is 1000.
const char kLevels[] =
    "<LevelsConfiguration><Level><SettingIndex Value=\"4\"/><LevelTime Value=\"30\"/>"
    "<TargetMoney Value=\"1000\"/></Level></LevelsConfiguration>";

inline std::string control(const std::string& name, const std::string& inside = "") {
    return nodeNamed("ControlNode", name, inside);
}

// A state whose Move key takes the marker somewhere.
inline std::string moveState(const std::string& name) {
    // Both the animator's starting position and its only key, at t = 0, hold 0;0;0.
    return "<State Name=\"" + name +
           "\"><Animator Type=\"KeyFrame\" Name=\"Move\"><Properties><vector3d Name=\"Position\" "
           "Value=\"0;0;0\"/></Properties><KeyFrame t=\"0\" Value0=\"0;0;0\"/></Animator></State>";
}

inline std::string marker(const char* name, char side) {
    // State "0" carries no animator and comes first, e.g. marker("Glass", 'L') gives the states 0,
    // Sandwich1L, Sandwich2L and Sandwich3L.
    std::string inside = "<State Name=\"0\"/>";
    for (int32_t i = 1; i <= 3; ++i)
        inside += moveState("Sandwich" + std::to_string(i) + side);
    return nodeNamed("BaseNode", name, "<States>" + inside + "</States>");
}

inline std::string setVisible(const char* state, bool visible) {
    // The change of visibility is made by a SetProps start animator, so it applies when the state
    // is entered.
    return std::string("<State Name=\"") + state +
           "\"><StartAnimator Type=\"SetProps\"><bool Name=\"Visible\" Value=\"" +
           (visible ? "true" : "false") + "\"/></StartAnimator></State>";
}

// The panel with looks that show "Select" and "UnSelect", the cursor over an area of 100 by 100
// at the machine's point, hidden at first.
inline std::string sandwichMachine(const char* name, bool withBackground) {
    std::string buttons;
    // Gives six buttons, Sandwich1L to Sandwich3L and then Sandwich1R to Sandwich3R, each with a
    // "Look" child.
    for (const char side : {'L', 'R'}) {
        for (int32_t i = 1; i <= 3; ++i)
            buttons += control("Sandwich" + std::to_string(i) + side,
                               nodeNamed("BaseNode", "Look", states({"Select", "UnSelect"})));
    }
    // "SandwichMake" comes after the six choice buttons and has no look.
    buttons += control("SandwichMake");
    // The cursor carries the "Glass" marker for the left choices and the "Fruit" marker for the
    // right ones.
    const std::string cursor =
        "<SceneNode Type=\"BaseNode\"><Properties><string Name=\"Name\" Value=\"Cursor\"/>"
        "<bool Name=\"Visible\" Value=\"false\"/></Properties><States>" +
        setVisible("OnAppear", true) + setVisible("OnDisappear", false) + "</States>" +
        marker("Glass", 'L') + marker("Fruit", 'R') + "</SceneNode>";
    const std::string area = element("BaseNode", "",
                                     "<string Name=\"Name\" Value=\"CursorArea\"/>" + at(0, 0, 0) +
                                         "<vector3d Name=\"Bounds\" Value=\"100;100;0\"/>");
    // The children come in the order Bg (only when withBackground is set), Body, Buttons, Icon,
    // Selector, CursorArea, Cursor.
    return nodeNamed("BaseNode", name,
                     (withBackground ? nodeNamed("BaseNode", "Bg") : "") +
                         nodeNamed("BaseNode", "Body") + control("Buttons", buttons) +
                         nodeNamed("SpriteNode", "Icon") + nodeNamed("BaseNode", "Selector") +
                         area + cursor);
}

inline std::string drinksMachine(const char* name) {
    // The panel holds the buttons Drink1 to Drink3 and a "Selector" beside it.
    return nodeNamed("BaseNode", name,
                     control("Buttons", control("Drink1") + control("Drink2") + control("Drink3")) +
                         nodeNamed("BaseNode", "Selector"));
}

inline std::string templates() {
    // One sprite for each carried item, "L" and "R".
    const std::string hands = nodeNamed("SpriteNode", "L") + nodeNamed("SpriteNode", "R");
    // The template names match the location types given in upgrades, and "Hero" matches the
    // Template named in kStaffConfigs; the trash can's "Look" has the four states TrashOff and
    // Trash0 to Trash2.
    return "<SceneNode Type=\"TemplateCollectionNode\">" + drinksMachine("DrinksMachine") +
           drinksMachine("TeaMachine") + sandwichMachine("SandwichMachine", true) +
           sandwichMachine("SandwichMachine2", false) +
           nodeNamed(
               "BaseNode", "TrashCan",
               nodeNamed("BaseNode", "Look", states({"TrashOff", "Trash0", "Trash1", "Trash2"}))) +
           nodeNamed("GHeroNode", "Hero", nodeNamed("BaseNode", "CarriedIcons", hands)) +
           nodeNamed("GClientNode", "Dancer", nodeNamed("BaseNode", "Body")) + "</SceneNode>";
}

// The hero carries two items and walks fast; "Dancer" wishes are given by the tests.
const char kStaffConfigs[] =
    "<ObjectConfigurations><Staff><Name Value=\"Hero1\"/><Template Value=\"Hero\"/>"
    "<Velocity Value=\"5000\"/><ProvidedResources><Resource Name=\"CheckOut\"/>"
    "</ProvidedResources></Staff></ObjectConfigurations>";

} // namespace fixture_machines
