#include "scenes/TutorialScreens.hpp"

#include <string>

#include "engine/Node.hpp"
#include "engine/Scene.hpp"
#include "engine/TweenRunner.hpp"
#include "persistence/SimpleVersion.hpp"
#include "platform/Localisation.hpp"
#include "platform/Services.hpp"
#include "feature/PanelParts.hpp"
#include "tutorial/TutorialManager.hpp"

namespace scenes {

using namespace feature::parts;

namespace {

// A hint box's height and centre: its lower edge stays above the board's top (350 on a phone).
constexpr float kHintHeight = 140;
constexpr float kHintY = 440;

// A message box above the board: a dark window with its text, not in the way of the fingers.
engine::Node& Message(engine::Scene& scene, engine::Node& parent, const char* name, const char* term, float y) {
    engine::Node& box = parent.AddChild(name);
    box.anchoredPosition = {0, y};
    box.sizeDelta = {620, 190};
    box.AddImage("panel_dark").raycastTarget = false;
    Label(box, "Text", Term(scene, term), 34, {560, 150}, {0, 0});
    return box;
}

// Unlike the message box, the button leaves its image's raycastTarget alone, since the image has
// to receive the tap. The caller attaches the listener.
engine::Node& NextButton(engine::Scene& scene, engine::Node& parent, engine::Vec2 at) {
    engine::Node& button = parent.AddChild("NextButton");
    button.anchoredPosition = at;
    button.sizeDelta = {240, 90};
    button.AddImage("button_ok");
    button.AddButton();
    Label(button, "Label", Term(scene, "NEXT"), 38, {220, 70}, {0, 0});
    return button;
}

// The panel's small animations behind its trigger names.
void DressPanelMinion(engine::Scene& scene, engine::Node& node) {
    // Needs the node's final anchoredPosition, because home is copied here once. The listeners
    // keep a reference to the scene, so it must outlive them.
    engine::Animator& anim = node.AddAnimator();
    const engine::Vec2 home = node.anchoredPosition;
    // Sideways moves start from wherever the node is when triggered, so they add up: a minion at x
    // -150 goes to -80, and a second trigger takes it to -10.
    anim.Define("MoveRight", [&scene](engine::Node& n) {
        scene.Tweens().AnchoredMove(n, {n.anchoredPosition.x + 70, n.anchoredPosition.y}, 0.5);
    });
    anim.Define("MoveLeft", [&scene](engine::Node& n) {
        scene.Tweens().AnchoredMove(n, {n.anchoredPosition.x - 70, n.anchoredPosition.y}, 0.5);
    });
    // This move is measured from home instead, so earlier moves don't shift its end: the minion
    // from {0, 170} lands at {-140, 0}, level with the one waiting at {150, 0}.
    anim.Define("MoveLeftBottom", [&scene, home](engine::Node& n) {
        scene.Tweens().AnchoredMove(n, {home.x - 140, home.y - 170}, 0.5);
    });
}

}  // namespace

void BuildTutorial(engine::Scene& scene, engine::Node& managers) {
    engine::Node& root = scene.Root().AddChild("Tutorial");
    root.anchorMin = {0, 0};
    root.anchorMax = {1, 1};
    root.sizeDelta = {0, 0};

    // Under the tutorial's own boxes: it keeps every button off the board out of reach until the
    // tutorial lets the player go. Its four strips leave the board open for the merge.
    engine::Node& shield = root.AddChild("InputShield");
    shield.anchorMin = {0, 0};
    shield.anchorMax = {1, 1};
    shield.sizeDelta = {0, 0};
    for (const char* strip : {"Above", "Below", "Left", "Right"}) {
        engine::Node& part = shield.AddChild(strip);
        part.anchorMin = part.anchorMax = {0, 0};
        part.pivot = {0, 0};
        part.AddImage().color = {1, 1, 1, 0};
    }
    shield.SetActive(false);

    engine::Node& welcome = Message(scene, root, "Welcome", "TUTORIAL WELCOME", 380);
    welcome.sizeDelta = {620, 300};
    welcome.Find("Text")->anchoredPosition = {0, 40};
    engine::Node& welcomeNext = NextButton(scene, welcome, {0, -90});
    // The hints sit above the board, clear of the weapons' level badges on its top row.
    engine::Node& secondBox = Message(scene, root, "SecondBoxHint", "TUTORIAL SECOND BOX", kHintY);
    engine::Node& mergeHint = Message(scene, root, "MergeHint", "TUTORIAL MERGE", kHintY);
    for (engine::Node* hint : {&secondBox, &mergeHint}) {
        hint->sizeDelta.y = kHintHeight;
        hint->Find("Text")->sizeDelta.y = kHintHeight - 30;
    }

    engine::Node& finger = root.AddChild("MergeFinger");
    finger.sizeDelta = {120, 120};
    finger.AddImage("finger").raycastTarget = false;

    // The explanation panel: two merges acted out, then the text and its Next button.
    engine::Node& panel = scene.Root().AddChild("TutorialAnimationPanel");
    panel.anchorMin = {0, 0};
    panel.anchorMax = {1, 1};
    panel.sizeDelta = {0, 0};
    panel.panel = true;
    // Over any panel that opens while it plays: the tutorial holds the screen until its Next.
    panel.SetLayer(kDiscoveryLayer);
    panel.AddImage("panel_backdrop");
    panel.AddAnimator().Define("Open", [&scene](engine::Node& n) {
        n.localScale = {0.8f, 0.8f};
        scene.Tweens().Scale(n, 1.f, 0.25);
    });
    engine::Node& window = panel.AddChild("Window");
    window.sizeDelta = {620, 760};
    window.AddImage("panel_window");
    // On the managers: its routine runs while the panel itself is still hidden.
    auto& explanation = scene.Add<TutorialAnimationPanel>(&managers);
    explanation.panel = &panel;
    const engine::Vec2 places[5] = {{-150, 170}, {150, 170}, {0, 170}, {150, 0}, {0, 0}};
    const int levels[5] = {0, 0, 1, 1, 2};
    for (int i = 0; i < 5; ++i) {
        engine::Node& m = window.AddChild("Minion" + std::to_string(i + 1));
        m.anchoredPosition = places[i];
        m.sizeDelta = {150, 150};
        m.AddImage("minion_" + std::to_string(levels[i])).raycastTarget = false;
        DressPanelMinion(scene, m);
        explanation.minions[static_cast<std::size_t>(i)] = &m;
    }
    for (int i = 0; i < 2; ++i) {
        engine::Node& flash = window.AddChild("Flash" + std::to_string(i + 1));
        flash.anchoredPosition = i == 0 ? places[2] : places[4];
        flash.sizeDelta = {220, 220};
        flash.AddImage("fusion").raycastTarget = false;
        flash.AddAnimator().Define("Start", [&scene](engine::Node& n) {
            n.localScale = {0.6f, 0.6f};
            scene.Tweens().Scale(n, 1.1f, 0.3).SetEase(engine::Ease::OutBack);
        });
        explanation.flashes[static_cast<std::size_t>(i)] = &flash;
    }
    explanation.text = &Label(window, "Text", Term(scene, "TUTORIAL EXPLANATION"), 34, {560, 160}, {0, -180});
    explanation.nextButton = &NextButton(scene, window, {0, -310});
    explanation.nextButton->button->AddListener([&explanation] { explanation.OnClick_Next(); });
    panel.SetActive(false);

    auto& tutorial = scene.Add<TutorialManager>(&managers);
    tutorial.stepsGO = {&welcome, nullptr, &secondBox, &mergeHint};
    tutorial.TopUI = scene.Find("Canvas/TopBar");
    tutorial.coinsTotal = scene.Find("Canvas/TopBar/CoinsCounter");
    tutorial.MergeFinger = &finger;
    tutorial.inputShield = &shield;
    tutorial.board = scene.Find("Canvas/Board");
    if (auto* simple = scene.Get<SimpleVersion>()) tutorial.collectionButton = simple->collectionButton;
    welcomeNext.button->AddListener([&tutorial] { tutorial.OnClick_Next(); });
    for (engine::Node* node : {&welcome, &secondBox, &mergeHint, &finger}) node->SetActive(false);
}

}  // namespace scenes
