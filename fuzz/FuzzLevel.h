/*
 * Produces the level's scene files, templates, records, upgrades and client queue as XML text from
 * small string builders, and plays that level in memory. FuzzLevel loads the templates, the level
 * and a bare screen when constructed, puts the screen on its own scheduler and hands the templates
 * to its scene manager; further records may be laid over the fixture's with addConfigs. start must
 * come before play: it gives the level its configuration, fills and opens it, applies the upgrades
 * and arms the queue on request. play then interleaves synthetic clicks, scheduler ticks and
 * manager updates in fixed steps, and the destructor detaches the scheduler and closes the scene.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "engine/core/Logger.h"
#include "engine/core/RefPointer.h"
#include "engine/core/Scheduler.h"
#include "engine/io/MemoryBlockFile.h"
#include "engine/io/XmlTextReader.h"
#include "engine/platform/InputEvents.h"
#include "engine/scene/Drawable.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TemplateCollectionNode.h"
#include "fuzz/GameNodeFactory.h"
#include "game/config/LevelsConfiguration.h"
#include "game/config/ObjectConfigurations.h"
#include "game/config/UpgradeCatalog.h"
#include "game/level/GameLevelScene.h"
#include "headless/scene/SceneFileFixtures.h"

// A level built in memory as the loading and in-level screens build one, with a location of
// every kind the level plays on a field of 1024 by 768: two dance pads, a super pad, a
// converter, a trash can, a drinks machine, a sandwich machine, a massage table, a juice bar and
// a check-out desk, three queue slots, and the hero, a masseur and a fitness trainer. Its
// configurations serve them all; a document under test may add its own before start. play()
// runs the level's clock and clicks the queue and the locations in turn, as a player who drags
// clients to their places and sends the hero around.
namespace fuzz_level {

// Writes the Type attribute, then a Properties block that always begins with the Name string, then
// the raw properties text, then the children text; nothing is escaped, so every argument must
// already be well-formed XML. node("BaseNode", "Bg") gives <SceneNode
// Type="BaseNode"><Properties><string Name="Name" Value="Bg"/></Properties></SceneNode>.
inline std::string node(const char* type, const std::string& name, const std::string& inside = "",
                        const std::string& properties = "") {
    return std::string("<SceneNode Type=\"") + type +
           "\"><Properties><string Name=\"Name\" Value=\"" + name + "\"/>" + properties +
           "</Properties>" + inside + "</SceneNode>";
}

// std::to_string prints floats with six decimals, so at(300, 200) gives
// Value="300.000000;200.000000;3"; the third coordinate is always 3.
inline std::string at(float x, float y) {
    return "<vector3d Name=\"Position\" Value=\"" + std::to_string(x) + ";" + std::to_string(y) +
           ";3\"/>";
}

// One State element per name inside a single States block; an empty list still yields an empty
// "<States></States>".
inline std::string states(std::initializer_list<const char*> names) {
    std::string inside;
    for (const char* name : names)
        inside += std::string("<State Name=\"") + name + "\"/>";
    return "<States>" + inside + "</States>";
}

// A location of that class with a click area of 80 by 80 around its point.
inline std::string place(const char* name, const char* kind, float x, float y) {
    // Placed at -40;-40 with bounds 80;80, so the area runs from 40 left and above the location's
    // point to 40 right and below it.
    const std::string area = node("NineGridSpriteNode", "ClickArea", "",
                                  "<vector3d Name=\"Position\" Value=\"-40;-40;0\"/>"
                                  "<vector3d Name=\"Bounds\" Value=\"80;80;0\"/>");
    // Unlike node(), the class goes into a ClassOverride attribute on a ControlNode, and the
    // Position from at() follows the name.
    return std::string("<SceneNode Type=\"ControlNode\" ClassOverride=\"") + kind +
           "\"><Properties><string Name=\"Name\" Value=\"" + name + "\"/>" + at(x, y) +
           "</Properties>" + area + "</SceneNode>";
}

// name is both the node's name in the scene and the upgrade's name, kind its ClassOverride class,
// and type the record name that ties it to a template in templates() and a Location in
// objectConfigs().
struct Place {
    const char* name;
    const char* kind;
    const char* type;
    float x;
    float y;
};

// Two rows, at y 200 and 420; levelScene() and upgrades() both walk this table, so an entry added
// here gets both a node and a free upgrade. Both dance pads share the "Pad" type.
const Place kPlaces[] = {
    {"DancePad1", "GLocationNode", "Pad", 300, 200},
    {"DancePad2", "GLocationNode", "Pad", 420, 200},
    {"SuperPad", "GSuperPadNode", "SuperPad", 560, 200},
    {"Converter", "GConverterNode", "Blender", 700, 200},
    {"Trash", "GRecycleNode", "TrashCan", 820, 200},
    {"Drinks", "GDrinksMachineNode", "DrinksMachine", 300, 420},
    {"SandwichMachine", "GSandwichMachineNode", "SandwichMachine", 440, 420},
    {"MassageTable1", "GLocationNode", "Table", 580, 420},
    {"JuiceBar", "GLocationNode", "JuiceBar", 720, 420},
    {"Desk", "GLocationNode", "Desk", 860, 420},
};

// The root's bounds give the 1024 by 768 field, and the same bounds are repeated on the three
// ControlNode containers; CharactersNode starts empty.
inline std::string levelScene() {
    const std::string bounds = "<vector3d Name=\"Bounds\" Value=\"1024;768;0\"/>";
    std::string locations;
    for (const Place& slot : kPlaces)
        locations += place(slot.name, slot.kind, slot.x, slot.y);
    std::string appear = place("Hero", "GLocationNode", 500, 650) +
                         place("Masseur", "GLocationNode", 580, 520) +
                         place("Fitness", "GLocationNode", 900, 650);
    // Queue slots stand at x 80 and y 200 + 130k: 330, 460 and 590 for k = 1, 2, 3.
    for (int32_t k = 1; k <= 3; ++k)
        appear += place(("Queue" + std::to_string(k)).c_str(), "GLocationNode", 80,
                        200.f + 130.f * float(k));
    return "<SceneNode Type=\"SceneNode\" ClassOverride=\"GGameLevelScene\"><Properties>" + bounds +
           "</Properties>" + node("BaseNode", "Bg") +
           node("ControlNode", "AppearLocations", appear, bounds) +
           node("ControlNode", "CharactersNode", "", bounds) +
           node("ControlNode", "LocationsNode", locations, bounds) +
           node("BaseNode", "EffectsHolder") + "</SceneNode>";
}

// A ControlNode with only its name among the properties.
inline std::string control(const std::string& name, const std::string& inside = "") {
    return node("ControlNode", name, inside);
}

// Four controls Arrow0 to Arrow3, each holding a 40 by 40 "Hit" sprite with two states, followed
// by a "Progress" sector node in the same "Buttons" group.
inline std::string superPadTemplate() {
    std::string buttons;
    for (int32_t i = 0; i < 4; ++i)
        buttons += control("Arrow" + std::to_string(i),
                           node("NineGridSpriteNode", "Hit", states({"MakeActive", "MakeNormal"}),
                                "<vector3d Name=\"Bounds\" Value=\"40;40;0\"/>"));
    buttons += node("GEllipseSectorNode", "Progress");
    std::string answers;
    // Three answer nodes A0 to A2, each carrying the same six state names.
    for (int32_t i = 0; i < 3; ++i)
        answers +=
            node("BaseNode", "A" + std::to_string(i), states({"Q", "U", "R", "D", "L", "W"}));
    return node("BaseNode", "SuperPad",
                node("BaseNode", "Buttons", buttons) + node("BaseNode", "Answers", answers) +
                    node("BaseNode", "Lights", node("BaseNode", "L", states({"Idle", "Action"}))) +
                    node("BaseNode", "Pads", node("BaseNode", "P", states({"Off", "Action"}))) +
                    node("BaseNode", "Mini", "", "") + node("BaseNode", "Fade"));
}

// Side is the outer loop, so the buttons come as Sandwich1L, Sandwich2L, Sandwich3L, then
// Sandwich1R to Sandwich3R, and SandwichMake last.
inline std::string sandwichMachineTemplate() {
    std::string buttons;
    for (const char side : {'L', 'R'}) {
        for (int32_t i = 1; i <= 3; ++i)
            buttons += control("Sandwich" + std::to_string(i) + side,
                               node("BaseNode", "Look", states({"Select", "UnSelect"})));
    }
    buttons += control("SandwichMake");
    // The cursor starts hidden through its Visible property and holds "Glass" and "Fruit"
    // children.
    const std::string cursor =
        node("BaseNode", "Cursor", node("BaseNode", "Glass") + node("BaseNode", "Fruit"),
             "<bool Name=\"Visible\" Value=\"false\"/>");
    return node(
        "BaseNode", "SandwichMachine",
        node("BaseNode", "Bg") + node("BaseNode", "Body") + control("Buttons", buttons) +
            node("SpriteNode", "Icon") + node("BaseNode", "Selector") +
            node("BaseNode", "CursorArea", "", "<vector3d Name=\"Bounds\" Value=\"100;100;0\"/>") +
            cursor);
}

// Each child is named as a Place type or as a Template or TemplateName value in objectConfigs():
// the hero and the masseur share the "CarriedIcons" pair of L and R sprites.
inline std::string templates() {
    const std::string hands =
        node("BaseNode", "CarriedIcons", node("SpriteNode", "L") + node("SpriteNode", "R"));
    const std::string body = node("BaseNode", "Body");
    return "<SceneNode Type=\"TemplateCollectionNode\">" + node("BaseNode", "Pad") +
           superPadTemplate() + sandwichMachineTemplate() +
           node("BaseNode", "DrinksMachine",
                control("Buttons", control("Drink1") + control("Drink2") + control("Drink3")) +
                    node("BaseNode", "Selector")) +
           node("BaseNode", "TrashCan",
                node("BaseNode", "Look", states({"TrashOff", "Trash0", "Trash1", "Trash2"}))) +
           node("BaseNode", "Blender") + node("BaseNode", "Table") + node("BaseNode", "JuiceBar") +
           node("BaseNode", "Desk") + node("GClientNode", "Dancer", body) +
           node("GHeroNode", "Hero", hands) + node("GStaffNode", "Masseur", hands + body) +
           node("GStaffNode", "Fitness", body) + "</SceneNode>";
}

inline std::string resource(const char* name, const std::string& fields = "") {
    return std::string("<Resource><Name Value=\"") + name + "\"/>" + fields + "</Resource>";
}

// Extra fields in more go between the name and ProvidedResources, as DirtyProbability for "Pad".
inline std::string location(const char* name, const std::string& provided,
                            const std::string& more = "") {
    return std::string("<Location><Name Value=\"") + name + "\"/>" + more + "<ProvidedResources>" +
           provided + "</ProvidedResources></Location>";
}

// amounts is pasted straight after the closing quote of the name, so it must begin with a space,
// as in " InitialAmount=\"0\" MaxAmount=\"1\"".
inline std::string provides(const char* name, const char* amounts = "") {
    return std::string("<Resource Name=\"") + name + "\"" + amounts + "/>";
}

// One ResourceTimings entry: Dance and SuperDance get 0 ms by staff and 600 ms by self, Massage
// 400 ms by staff and 0 by self.
inline std::string timing(const char* name, int32_t staffMs, int32_t selfMs) {
    return std::string("<Resource Name=\"") + name + "\" ServedByStaffTime=\"" +
           std::to_string(staffMs) + "\" ServedBySelfTime=\"" + std::to_string(selfMs) + "\"/>";
}

// Every staff record gets the same Velocity of 2000.
inline std::string staff(const char* name, const char* look, const std::string& provided) {
    return std::string("<Staff><Name Value=\"") + name + "\"/><Template Value=\"" + look +
           "\"/><Velocity Value=\"2000\"/><ProvidedResources>" + provided +
           "</ProvidedResources></Staff>";
}

// Eight resources, nine locations, one "Dancer" client, three staff and two wish lists. Smoothie
// converts from Juice and is the Blender's product; the Blender and the sandwich machine start at
// 0 of at most 1 with 300 recharge times, the drinks machine at 2 of 3.
inline std::string objectConfigs() {
    const std::string item = "<ItemType Value=\"1\"/>";
    const std::string recharge =
        "<StaffRechargeTime Value=\"300\"/><SelfRechargeTime Value=\"300\"/>";
    return "<ObjectConfigurations>" +
           resource("Dance", "<ActionAnimationName Value=\"Dance\"/><MoneyBoost Value=\"20\"/>"
                             "<AdditionalItems><Item Name=\"Drink\"/><Item Name=\"Smoothie\"/>"
                             "<Item Name=\"Sandwich\"/></AdditionalItems>") +
           resource("SuperDance", "<HeartsBoost Value=\"1\"/><MoneyBoost Value=\"30\"/>") +
           resource("Massage", "<MoneyBoost Value=\"10\"/>") +
           resource("CheckOut", "<ItemType Value=\"6\"/>") +
           resource("Juice", item + "<RecycleMoneyPenalty Value=\"5\"/>") +
           resource("Smoothie", item + "<ConvertsFrom Value=\"Juice\"/><ClientBoostType "
                                       "Value=\"1\"/><HeartsBoost Value=\"1\"/>") +
           resource("Drink", item + "<ModificationsCount Value=\"2\"/>") +
           resource("Sandwich", item + "<ModificationsCount Value=\"3;2\"/>") +
           location("Pad", provides("Dance") + provides("SuperDance"),
                    "<DirtyProbability Value=\"0.3\"/>") +
           location("SuperPad", provides("SuperDance"), "<MaxServingClients Value=\"3\"/>") +
           location("Blender", provides("Smoothie", " InitialAmount=\"0\" MaxAmount=\"1\""),
                    recharge) +
           location("TrashCan", "") +
           location("DrinksMachine", provides("Drink", " InitialAmount=\"2\" MaxAmount=\"3\"")) +
           location("SandwichMachine", provides("Sandwich", " InitialAmount=\"0\" MaxAmount=\"1\""),
                    recharge) +
           location("Table", provides("Massage")) + location("JuiceBar", provides("Juice")) +
           location("Desk", provides("CheckOut")) +
           "<Client><Name Value=\"Dancer\"/><TemplateName Value=\"Dancer\"/>"
           "<InitialHearts Value=\"3\"/><SecondsPerHeartQueue Value=\"2\"/>"
           "<SecondsPerHeartScene Value=\"2\"/><AdditionalItemsRotationTime Value=\"500\"/>"
           "<ResourceTimings>" +
           timing("Dance", 0, 600) + timing("SuperDance", 0, 600) + timing("Massage", 400, 0) +
           "</ResourceTimings></Client>" +
           staff("Hero1", "Hero", provides("CheckOut") + provides("Massage")) +
           staff("Masseur1", "Masseur", provides("Massage") + provides("CheckOut")) +
           staff("Fitness1", "Fitness", "") +
           "<ClientWishList Name=\"Dance\"><Resource Name=\"Dance\"/></ClientWishList>"
           "<ClientWishList Name=\"Party\" Filter=\"Any\"><Resource Name=\"SuperDance\"/>"
           "<Resource Name=\"Massage\"/><Resource Name=\"Dance\"/><AdditionalItems>"
           "<I Name=\"Drink\" TimeRange=\"0;1000\" Probability=\"1\"/></AdditionalItems>"
           "</ClientWishList></ObjectConfigurations>";
}

// One free U per kPlaces entry, typed by its location record, plus the three staff whose Type
// values match the staff names in objectConfigs(); start() applies level 1, the only Index here.
inline std::string upgrades() {
    std::string locations;
    for (const Place& slot : kPlaces)
        locations +=
            std::string("<U Name=\"") + slot.name + "\" Type=\"" + slot.type + "\" Price=\"0\"/>";
    return "<Upgrades><Level Index=\"1\"><Locations>" + locations +
           "</Locations><Staff><U Name=\"Hero\" Type=\"Hero1\" Price=\"0\"/>"
           "<U Name=\"Masseur\" Type=\"Masseur1\" Price=\"0\"/>"
           "<U Name=\"Fitness\" Type=\"Fitness1\" Price=\"0\"/></Staff><Env></Env></Level>"
           "</Upgrades>";
}

// A dancer, a party guest and a pair, each coming soon after the one before.
inline std::string levels() {
    // A 60-second level with three colours and three queue entries, the last a pair whose two
    // clients each carry their own orders.
    return "<LevelsConfiguration><Level><LevelIndex Value=\"1\"/><LevelTime Value=\"60\"/>"
           "<ColorsCount Value=\"3\"/><ClientsQueue>"
           "<Client Name=\"Dancer\" Time=\"200\" WishLists=\"Dance\"/>"
           "<Client Name=\"Dancer\" Time=\"300\" WishLists=\"Party\" Colors=\"2\"/>"
           "<Pair CI=\"Dancer\" AT=\"300\"><Client C=\"1\"><Order Res=\"Dance\"/></Client>"
           "<Client C=\"2\"><Order Res=\"SuperDance\"/><Order Res=\"CheckOut\"/></Client>"
           "</Pair></ClientsQueue></Level></LevelsConfiguration>";
}

// Each call copies the text into a fresh heap buffer and wraps it in a memory file named
// "fixed.xml", so the reader reads its own copy and not the caller's string.
inline CRefPointer<CXmlTextReader> readerOver(const std::string& text) {
    auto* bytes = new uint8_t[text.size() + 1];
    text.copy(reinterpret_cast<char*>(bytes), text.size());
    const CRefPointer<CMemoryBlockFile> file(
        new CMemoryBlockFile(bytes, int32_t(text.size()), u"fixed.xml", true));
    return CRefPointer<CXmlTextReader>(new CXmlTextReader(file.get()));
}

// The points the player clicks in turn: the front of the queue and where its client goes,
// then where the hero fetches, makes and takes items.
const char* const kClickOrder[] = {
    "Queue1",          "DancePad1", "Queue1",   "SuperPad",  "Queue1", "MassageTable1",
    "Queue2",          "DancePad2", "JuiceBar", "Converter", "Trash",  "Drinks",
    "SandwichMachine", "Desk",      "SuperPad", "DancePad1",
};

// Owns the fixture's files, the three loaded trees, a scene manager of its own, the configuration
// records, the upgrade catalog and the scheduler.
class FuzzLevel {
public:
    // Length of each play() tick in milliseconds.
    static constexpr uint32_t kStepMs = 20;
    // A click goes out on every eighth tick, at elapsed 0, 160, 320 and so on; play(1000) makes
    // seven clicks.
    static constexpr uint32_t kClickEveryMs = 160;

    // The default member initializers have made the manager, records, catalog and scheduler before
    // this body runs, so it may use them.
    FuzzLevel() : m_scenes(gameNodeFactory()) {
        // Only errors are logged, which keeps long fuzzing runs quiet.
        CLogger::instance()->setMinLevel(CLogger::LevelError);
        // The level reads the mini-games' tables when it is made.
        m_scenes.files->add(u"levels/minigames/roul/MiniGameConfiguration.xml",
                            "<MiniGame><level><angle1 value=\"30\"/><angle2 value=\"90\"/>"
                            "<speed value=\"8\"/></level></MiniGame>");
        m_scenes.files->add(u"levels/minigames/dance/MiniGameConfiguration.xml",
                            "<MiniGame><level><speed value=\"200\"/><BlockWidths value=\"160\"/>"
                            "<BlockWidths value=\"80\"/></level></MiniGame>");
        m_scenes.files->add(u"levels/minigames/balls/MiniGameConfiguration.xml",
                            "<MiniGame><level><CorrectImagePngPrefixPath value=\"Ball\"/>"
                            "<ImageFilenames value=\"Striped.png\"/></level></MiniGame>");
        // Files are registered by name first; load() then reads them back from the fixture.
        m_scenes.files->add(u"templates.qscn", templates());
        m_scenes.files->add(u"Level.qscn", levelScene());
        m_loadedTemplates = m_scenes.load(u"templates.qscn");
        m_loaded = m_scenes.load(u"Level.qscn");
        // The screen is a bare "Screen" scene whose only child is the "Scene" node.
        m_loadedScreen =
            loadScene(u"screen.qscn", node("SceneNode", "Screen", node("BaseNode", "Scene")));
        screen().setClock(m_clock.get());
        // The manager takes the templates the level's characters and locations are built from.
        m_manager->setTemplateCollection(&templateCollection());
        // The fixture's records go in first, so a document passed later to addConfigs is laid over
        // them.
        addConfigs(*readerOver(objectConfigs()));
    }

    // Detaching the scheduler first leaves the level holding no clock when the manager closes its
    // scene on the next line.
    ~FuzzLevel() {
        // The level holds the clock it ticks on.
        level().setScheduler(nullptr);
        m_manager->openScene(nullptr, CNameId());
    }

    // Every member is a shared pointer, so a copy would share the level, manager and scheduler and
    // both destructors would tear them down.
    FuzzLevel(const FuzzLevel&) = delete;
    FuzzLevel& operator=(const FuzzLevel&) = delete;

    // The cast holds because Level.qscn's root carries ClassOverride GGameLevelScene; m_loaded
    // must have loaded.
    GGameLevelScene& level() { return static_cast<GGameLevelScene&>(*m_loaded); }
    // The in-level screen's stand-in: the level plays in it, on its clock; its "Scene" is where
    // the screen's windows go.
    SceneNode& screen() { return static_cast<SceneNode&>(*m_loadedScreen); }
    // The cast holds because templates.qscn's root is written as a TemplateCollectionNode.
    TemplateCollectionNode& templateCollection() {
        return static_cast<TemplateCollectionNode&>(*m_loadedTemplates);
    }
    ObjectConfigurations& configs() { return *m_configs; }
    // A tree of the scene file's text, loaded beside the level's.
    CRefPointer<BaseNode> loadScene(const char16_t* name, const std::string& text) {
        m_scenes.files->add(name, text);
        return m_scenes.load(name);
    }
    // Records of a document over the fixture's, made ready as the game makes its files ready.
    void addConfigs(CXmlTextReader& reader) {
        // Records are read before modified resources are derived and location resources resolved;
        // each call runs both steps again after its own records.
        m_configs->load(reader);
        m_configs->deriveModifiedResources();
        m_configs->resolveLocationResources();
    }

    // The fixture's own level: its queue of a dancer, a party guest and a pair.
    GLevelConfig& fixtureConfig() {
        // Read once, on first call, against the records present at that moment; records added
        // later do not reach this level.
        if (!m_levels) {
            m_levels = CRefPointer<LevelsConfiguration>(new LevelsConfiguration);
            m_levels->load(*readerOver(levels()), m_configs.get());
        }
        // Level 0 is the single Level element of levels().
        return *m_levels->getLevel(0);
    }

    // Prepared as the loading screen does, then opened, laid out and bought as the in-level
    // screen does. The screen arms the queue unless a tutorial drives it or a save restores it.
    void start(GLevelConfig& config, bool armQueue) {
        GGameLevelScene& played = level();
        // The level gets its configuration and records before spawnClients builds the queue's
        // clients from the template collection.
        played.setLevelConfig(&config);
        played.setObjectConfigurations(m_configs.get());
        played.getArrivalQueue().spawnClients(config.clientsQueue, &templateCollection());
        // Opened in the manager before it gets the clock and its place under the screen.
        m_manager->openScene(&played, CNameId());
        played.setClock(m_clock.get());
        played.setScene(m_manager.get(), &screen());
        played.getWalkGrid().setDefaults();
        // Reset and switched to played mode before any upgrade is applied.
        played.reset(true);
        played.setMode(LevelMode::Played);
        // The catalog is read anew on each call to start.
        m_catalog->load(*readerOver(upgrades()));
        m_catalog->applyLevel(1, CString("Level1"), nullptr);
        played.applyUpgrades(m_catalog.get(), false);
        // The dance pads are laid out only after the upgrades have been applied.
        played.layoutDancePads();
        played.setClientGenerationPaused(false);
        if (armQueue)
            played.getArrivalQueue().arm();
    }

    // The level's time and the player's clicks; step is called before each tick.
    template <typename Step>
    void play(uint32_t ms, Step step) {
        // A partial step still runs whole: play(30) ticks at elapsed 0 and 20, 40 ms in all;
        // play(0) does nothing.
        for (uint32_t elapsed = 0; elapsed < ms; elapsed += kStepMs) {
            // The caller's step comes before the click and the tick, so it can change the level
            // ahead of both.
            step(kStepMs);
            // Elapsed starts at 0, so the first tick of every play() call clicks.
            if (elapsed % kClickEveryMs == 0)
                clickNext();
            // The scheduler ticks before the manager updates its scenes.
            m_clock->update(kStepMs);
            m_manager->OnUpdate(kStepMs);
            // The frame's drawing brings the nodes' places up to date for the clicks to hit.
            RenderList drawn;
            level().collectDrawables(drawn);
        }
    }
    // The same run with a step that does nothing.
    void play(uint32_t ms) {
        play(ms, [](uint32_t) {});
    }

private:
    void clickNext() {
        // m_clicks only grows, so the order wraps: the seventeenth click goes to "Queue1" again,
        // and a name that is not found still uses up its turn.
        const char* name = kClickOrder[m_clicks++ % std::size(kClickOrder)];
        BaseNode* target = level().findChild(CNameId(CString(name)), 3);
        if (target == nullptr)
            return;
        // The node's Position, truncated toward zero, is taken as the mouse point: DancePad1 at
        // 300;200 is clicked at 300, 200.
        const CVector3d& at = target->getPosition();
        const int32_t x = int32_t(at.x);
        const int32_t y = int32_t(at.y);
        // Move, press and release go out one after another within the same tick, so the pointer is
        // over the node before it is pressed.
        send(new CEventInputMouseMove(x, y));
        send(new CEventInputMouseLeftDown(x, y));
        send(new CEventInputMouseLeftUp(x, y));
    }

    // Takes a freshly made event; the held pointer keeps it alive through the dispatch and
    // releases it after.
    void send(CEvent* event) {
        const CRefPointer<CEvent> held(event);
        // Events pass to the manager's children first and then to the manager.
        m_manager->sendToChildren(CEventReceiver::RouteChildrenThenSelf, *held);
    }

    // Fixture of in-memory files and the loader that builds trees from them, made with the game's
    // node factory.
    SceneFiles m_scenes;
    // Hold the loaded trees; level(), templateCollection() and screen() cast these.
    CRefPointer<BaseNode> m_loadedTemplates;
    CRefPointer<BaseNode> m_loaded;
    CRefPointer<BaseNode> m_loadedScreen;
    // Made with an empty content key and no further services.
    CRefPointer<SceneManager> m_manager{new SceneManager(CContentKey(), nullptr, nullptr)};
    CRefPointer<ObjectConfigurations> m_configs{new ObjectConfigurations};
    CRefPointer<UpgradeCatalog> m_catalog{new UpgradeCatalog};
    // Stays empty until fixtureConfig() is first called.
    CRefPointer<LevelsConfiguration> m_levels;
    // One scheduler drives both the screen and the level.
    CRefPointer<CScheduler> m_clock{new CScheduler};
    // How many clicks have gone out; it picks the next entry of kClickOrder.
    uint32_t m_clicks = 0;
};

} // namespace fuzz_level
