/*
 * Builds the merge board, the drop slider and the new-minion screen as node trees in code, then
 * hands the nodes to the components that run them. BuildBoard is the entry point: the helpers
 * above it create nodes, style them and store their addresses in fields of Map, Cell, Clicker and
 * MinionsManager, so those components reach their visuals through plain pointers that do not own
 * them. Movement is kept behind named Animator triggers, so a component fires a name such as
 * "Start" and the tweens defined here do the work. Order matters, both among siblings and among
 * components, because later steps look up or capture what earlier ones added.
 */
#include "scenes/Board.hpp"

#include <memory>
#include <string>

#include "core/Cell.hpp"
#include "core/CellNumberColor.hpp"
#include "core/Clicker.hpp"
#include "core/CoinsProduce.hpp"
#include "core/CratesManager.hpp"
#include "core/Map.hpp"
#include "core/MapSettings.hpp"
#include "core/MinionDraggingHelper.hpp"
#include "core/MinionsManager.hpp"
#include "core/UIManager.hpp"
#include "engine/Scene.hpp"
#include "platform/Localisation.hpp"
#include "platform/Services.hpp"

namespace scenes {

namespace {

constexpr int kCellCount = 16;
constexpr int kColumns = 4;
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kCoinYellow{1.f, 0.86f, 0.25f, 1};
constexpr engine::Color kInvisible{1, 1, 1, 0};
constexpr float kBadgeSide = 60;
constexpr engine::Vec2 kPayoutBox{CoinsProduce::kBoxWidth, 34};

// Scene data: the grid of each device at layout level 0 (the tablet's columns in the middle of
// the 700-wide board).
DeviceSettings PhoneLayout() { return {{{160, 160}}, {{8, 8}}, {12}, {12}, {kColumns}}; }
// Four 150-wide columns and three gaps of 10 take 4 x 150 + 3 x 10 = 630 of the board's 700, and
// the 35 is half of the 70 left over. A change to the cell size or the gap has to change it too.
DeviceSettings TabletLayout() { return {{{150, 150}}, {{10, 10}}, {35}, {10}, {kColumns}}; }

// Without a localisation service the term itself is shown, so terms double as readable English
// captions.
std::string Term(engine::Scene& scene, const std::string& term) {
    const platform::Localisation* loc = scene.Services().localisation;
    return loc ? loc->Get(term) : term;
}

// With the anchors on the parent's corners, sizeDelta is added to the parent's size instead of
// setting it: {8, 8} makes the child 8 wider and 8 taller than the parent, and negative values
// shrink it.
engine::Node& Stretch(engine::Node& parent, const std::string& name, engine::Vec2 grow = {0, 0}) {
    engine::Node& n = parent.AddChild(name);
    n.anchorMin = {0, 0};
    n.anchorMax = {1, 1};
    n.sizeDelta = grow;
    return n;
}

engine::Node& Label(engine::Node& parent, const std::string& name, const std::string& text, float size,
                    engine::Vec2 box, engine::Color color = kWhite) {
    engine::Node& n = parent.AddChild(name);
    n.sizeDelta = box;
    auto& t = n.AddText(text);
    t.fontSize = size;
    t.color = color;
    return n;
}

// Scale tweens and wiggles behind the minion's trigger names.
void DressMinion(engine::Node& node) {
    engine::Scene& scene = node.GetScene();
    // Start and Stop share this handle, so Stop can end the endless loop that Start began. The
    // shared_ptr keeps it alive after DressMinion returns, and a new one is made per call, so
    // minions do not stop one another's wiggle.
    auto wiggle = std::make_shared<engine::TweenHandle>();
    // Read once and captured by value: BigScale and NormalScale keep using this number for the
    // life of the node, even if the setting changes later.
    const float normal = MapSettings::GetMinionScale(0);
    engine::Animator& anim = node.animator ? *node.animator : node.AddAnimator();
    anim.Define("BigScale", [&scene, normal](engine::Node& n) { scene.Tweens().Scale(n, normal * 1.25f, 0.12); });
    anim.Define("NormalScale", [&scene, normal](engine::Node& n) { scene.Tweens().Scale(n, normal, 0.12); });
    anim.Define("Bounce", [&scene](engine::Node& n) { scene.Tweens().PunchScale(n, {0.06f, 0.06f}, 0.35, 6); });
    anim.Define("BounceRotate", [&scene](engine::Node& n) { scene.Tweens().PunchRotation(n, 12, 0.35, 6); });
    anim.Define("Start", [&scene, wiggle](engine::Node& n) {
        // A second Start would otherwise overwrite the handle of a loop that is still running, and
        // nothing could stop that loop any more.
        wiggle->Kill();
        *wiggle = scene.Tweens().PunchRotation(n, 8, 0.6, 4).SetLoops(-1).SetDecorative();
    });
    anim.Define("Stop", [wiggle](engine::Node& n) {
        // Without a running loop the rotation is left alone, so a Stop that comes out of turn does
        // not cut into a BounceRotate punch.
        if (!wiggle->IsActive()) return;
        wiggle->Kill();
        // The loop may be cut in mid-swing, which would leave the minion tilted.
        n.rotation = 0;
    });
}

// Children are added from back to front, so the order of the blocks below is also the stacking
// order. Decorations switch raycastTarget off to let touches through to the cell and its dragging
// helper.
void BuildCell(engine::Scene& scene, Map& map, engine::Node& board, int index) {
    engine::Node& node = board.AddChild("Cell" + std::to_string(index));
    node.AddImage(map.NormalCellSprite);
    Cell& cell = scene.Add<Cell>(&node);
    cell.CellIndex = index;

    engine::Node& selected = Stretch(node, "Selected", {8, 8});
    selected.AddImage("selected").raycastTarget = false;
    selected.SetActive(false);
    cell.SelectedGO = &selected;

    // A touch area a little larger than the cell, under the items.
    engine::Node& helperNode = Stretch(node, "DraggingHelper", {30, 30});
    // Fully transparent but still a raycast target, unlike the decorations: it exists to be
    // touched, not seen.
    helperNode.AddImage().color = kInvisible;
    auto& helper = scene.Add<MinionDraggingHelper>(&helperNode);
    helper.cell = &cell;
    helper.homeSlot = helperNode.SiblingIndex();
    // Items are to be inserted right after the helper, which puts them above the touch area and
    // below the badge, the fusion glow and the payout texts added later. A new child placed before
    // the helper shifts both slots together, since they are read from its index.
    cell.itemSlot = helperNode.SiblingIndex() + 1;

    // The level badge; its text box sits inside the round face, so "505" and "max" fit it.
    engine::Node& badge = node.AddChild("Number");
    badge.anchorMin = badge.anchorMax = {0, 1};
    // The badge hangs from the cell's top left corner by its centre: 60 / 2 + 3 = 33 to the right
    // and 33 down leaves a margin of 3 to both edges.
    badge.anchoredPosition = {kBadgeSide / 2 + 3, -kBadgeSide / 2 - 3};
    badge.sizeDelta = {kBadgeSide, kBadgeSide};
    badge.AddImage("badge_0").raycastTarget = false;
    engine::Node& number = Label(badge, "Text", "1", 28, {kBadgeSide - 20, kBadgeSide - 30});
    number.anchoredPosition = {0, 1};
    number.text->bold = true;
    badge.SetActive(false);
    cell.NumberText = &number;
    cell.NumberImage = &badge;

    engine::Node& fusion = Stretch(node, "Fusion", {20, 20});
    fusion.AddImage("fusion").raycastTarget = false;
    fusion.AddAnimator().Define("Start", [&scene](engine::Node& n) {
        // Set back to 0.6 on each trigger, so the pop plays from the same size again instead of
        // resting at the 1.1 where the last one ended.
        n.localScale = {0.6f, 0.6f};
        scene.Tweens().Scale(n, 1.1f, 0.3).SetEase(engine::Ease::OutBack);
    });
    fusion.SetActive(false);
    cell.FusionGO = &fusion;

    // The payout rises over the minion's head, right of the badge, inside the cell.
    engine::Node& floating = Label(node, "CoinsProduce", "", 26, {kPayoutBox.x, kPayoutBox.y}, kCoinYellow);
    floating.text->bold = true;
    auto& produce = scene.Add<CoinsProduce>(&floating);
    produce.label = &floating;
    cell.coinsProduce = &produce;

    engine::Node& staticText = Label(node, "StaticCoinsProduceText", "", 28, {146, 32});
    staticText.anchorMin = staticText.anchorMax = {0.5f, 0};
    staticText.anchoredPosition = {0, 19};
    staticText.text->bold = true;
    cell.StaticCoinsProduceText = &staticText;

    // BuildBoard calls this with rising indexes, so a cell's position in Cells equals its
    // CellIndex.
    map.Cells.push_back(&cell);
}

void BuildSlider(engine::Scene& scene) {
    engine::Node& slider = scene.Root().AddChild("DropSlider");
    slider.anchoredPosition = {0, -420};
    slider.sizeDelta = {560, 44};
    slider.AddImage("slider_back").raycastTarget = false;
    // Inset by 4 on each side: the 560 x 44 track leaves a fill of 552 x 36.
    engine::Node& fill = Stretch(slider, "Fill", {-8, -8});
    auto& image = fill.AddImage("slider_orange");
    image.raycastTarget = false;
    image.fillMethod = engine::FillMethod::Horizontal;
    image.fillAmount = 0;
    engine::Node& x2 = Label(slider, "X2Text", "x2", 30, {80, 40});
    x2.anchoredPosition = {320, 0};
    x2.SetActive(false);
    // The time left to the next drop, on the track.
    engine::Node& left = Label(slider, "TimeLeftText", "", 28, {520, 36});  // wide enough for the full board's word
    left.text->bold = true;

    auto& clicker = scene.Add<Clicker>(&slider);
    clicker.boardFullText = Term(scene, "BOARD FULL: MERGE!");
    clicker.SliderImg = &fill;
    clicker.x2Text = &x2;
    clicker.timeLeftText = &left;
}

// Gives a node the triggers of the new-minion screen. Start and Back are defined for both kinds of
// node; Forward and Medium, the endless turns, are added when spins is true.
void DefineScreenAnimations(engine::Scene& scene, engine::Node& node, bool spins) {
    auto spin = std::make_shared<engine::TweenHandle>();
    engine::Animator& anim = node.AddAnimator();
    anim.Define("Start", [&scene](engine::Node& n) {
        n.localScale = {0, 0};
        scene.Tweens().Scale(n, 1, 0.4).SetEase(engine::Ease::OutBack);
    });
    anim.Define("Back", [&scene, spin](engine::Node& n) {
        // The turn loops forever, so it has to be killed here or it would go on rotating a node
        // already shrunk to nothing. On a node that does not spin the handle is simply still
        // empty.
        spin->Kill();
        scene.Tweens().Scale(n, 0, 0.3);
    });
    if (!spins) return;
    for (const char* trigger : {"Forward", "Medium"}) {
        // Seconds for one full turn: Forward takes 12, Medium a slower 20.
        double seconds = std::string(trigger) == "Forward" ? 12 : 20;
        anim.Define(trigger, [&scene, spin, seconds](engine::Node& n) {
            // Changing pace replaces the running turn rather than adding a second one. The new
            // turn starts from the current angle and covers exactly 360 degrees, so neither the
            // switch nor the restart of the loop shows a jump.
            spin->Kill();
            n.localScale = {1, 1};
            *spin = scene.Tweens()
                        .Rotate(n, n.rotation - 360, seconds)
                        .SetEase(engine::Ease::Linear)
                        .SetLoops(-1)
                        .SetDecorative();
        });
    }
}

void BuildNewMinionScreen(engine::Scene& scene, MinionsManager& minions) {
    engine::Node& panel = Stretch(scene.Root(), "NewMinionScreen");
    panel.panel = true;
    // A popup (the pinata, the flying item) waits for it as for any panel.
    if (auto* ui = scene.Get<UIManager>()) ui->allPanels.push_back(&panel);
    panel.AddImage("panel_dark").color = {1, 1, 1, 0.92f};
    // The whole panel is a button with the same handler as the close button, so a tap outside the
    // other buttons also counts as going on.
    panel.AddButton().AddListener([&minions] { minions.OnClick_NewMinionDiscovered(); });

    // These pictures share the centre (0, 120), so the order of the calls below decides what
    // covers what: the rays lie at the back and the minion in front.
    auto sprite = [&](const char* name, const char* image, float size) -> engine::Node& {
        engine::Node& n = panel.AddChild(name);
        n.anchoredPosition = {0, 120};
        n.sizeDelta = {size, size};
        n.AddImage(image).raycastTarget = false;
        return n;
    };
    engine::Node& rays = sprite("Rays", "rays", 760);
    engine::Node& medium = sprite("CircleMedium", "circle", 470);
    engine::Node& small = sprite("CircleSmall", "circle", 330);
    engine::Node& image = sprite("MinionImage", "minion_1", 300);
    // The close button sits in the top right corner: the title keeps clear of it.
    engine::Node& title = Label(panel, "Title", Term(scene, "NEW WEAPON!"), 64, {480, 90}, kCoinYellow);
    title.anchoredPosition = {0, 470};
    title.text->bold = true;
    engine::Node& name = Label(panel, "Name", "", 44, {640, 70});
    name.anchoredPosition = {0, -180};
    engine::Node& tap = Label(panel, "TapToContinue", Term(scene, "TAP TO CONTINUE"), 32, {640, 50});
    tap.anchoredPosition = {0, -420};
    tap.AddAnimator();
    tap.SetActive(false);

    engine::Node& close = panel.AddChild("CloseButton");
    close.anchorMin = close.anchorMax = {1, 1};
    close.anchoredPosition = {-70, -190};
    close.sizeDelta = {90, 90};
    close.AddImage("icon_close");
    close.AddButton().AddListener([&minions] { minions.OnClick_NewMinionDiscovered(); });
    close.SetActive(false);

    engine::Node& toggle = panel.AddChild("HideKnownWeapon");
    toggle.anchoredPosition = {0, -300};
    toggle.sizeDelta = {420, 70};
    toggle.AddImage("button");
    toggle.AddButton().AddListener([&minions] { minions.OnClick_HideKnownWeapon(); });
    Label(toggle, "Label", Term(scene, "HIDE KNOWN WEAPONS"), 28, {330, 60}).anchoredPosition = {30, 0};
    engine::Node& check = toggle.AddChild("CheckMark");
    check.anchoredPosition = {-170, 0};
    check.sizeDelta = {50, 50};
    check.AddImage("icon_check").raycastTarget = false;
    check.SetActive(false);
    toggle.SetActive(false);

    DefineScreenAnimations(scene, rays, true);
    DefineScreenAnimations(scene, medium, true);
    DefineScreenAnimations(scene, small, true);
    DefineScreenAnimations(scene, image, false);
    DefineScreenAnimations(scene, title, false);
    DefineScreenAnimations(scene, name, false);
    panel.SetActive(false);

    // From here on MinionsManager drives the screen through these pointers. The panel, the tap
    // hint, the close button, the toggle and its check mark are handed over hidden.
    minions.newMinionPanel = &panel;
    minions.title = &title;
    minions.rays = &rays;
    minions.mediumCircle = &medium;
    minions.smallCircle = &small;
    minions.minionImage = &image;
    minions.minionName = &name;
    minions.tapToContinue = &tap;
    minions.closeButton = &close;
    minions.hideKnownWeaponToggle = &toggle;
    minions.hideKnownWeaponCheckMark = &check;
}

}  // namespace

// The Map comes first because BuildCell fills its list. The nodes "Canvas/Managers" and
// "Canvas/TopBar" are found by path, so they have to be in the scene before this call, and
// UIManager too if the new-minion panel is to be listed among its panels.
void BuildBoard(engine::Scene& scene) {
    engine::Node& board = scene.Root().AddChild("Board");
    board.sizeDelta = {700, 700};
    board.AddGridLayout();

    auto& map = scene.Add<Map>(&board);
    map.grid = &board;
    for (int i = 0; i < kCellCount; ++i) BuildCell(scene, map, board, i);

    engine::Node* managers = scene.Find("Canvas/Managers");
    auto& settings = scene.Add<MapSettings>(managers);
    settings.Phone = settings.iPhone = PhoneLayout();
    settings.Tablet = settings.iPad = TabletLayout();
    settings.upperTopBar = scene.Find("Canvas/TopBar");
    scene.Add<CellNumberColor>(managers);

    auto& minions = scene.Add<MinionsManager>(managers);
    // The template is the function itself, not a ready node: whoever calls it passes in the node
    // to dress.
    minions.minionTemplate = DressMinion;
    BuildSlider(scene);
    scene.Add<CratesManager>(managers);
    // The button listeners of this screen keep a reference to minions, so the component has to be
    // added before and must live as long as the screen.
    BuildNewMinionScreen(scene, minions);
}

}  // namespace scenes
