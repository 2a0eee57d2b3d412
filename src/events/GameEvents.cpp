/*
 * Handles the boxes on the board from creation to removal, and the panel a first weapon box opens.
 * Create builds the node, its tap handler and its lifetime bar; a tap or the end of the lifetime
 * leads to RemoveObject, which restarts the matching spawner, frees the cell and destroys the node
 * after a short shrink. A tap asks for a video directly or opens the panel, and eventType carries
 * the kind over to the panel's buttons. The lifetime does not run until StartTimer is called on
 * the bar.
 */
#include "events/GameEvents.hpp"

#include <memory>

#include "core/Cell.hpp"
#include "core/Clicker.hpp"
#include "core/FeatureHooks.hpp"
#include "core/Map.hpp"
#include "events/BoxesSpawner.hpp"
#include "events/EventsUi.hpp"
#include "events/Tickets.hpp"
#include "platform/Localisation.hpp"

namespace GameEvents {

namespace {

constexpr const char* kGoldenBoxSprite = "golden_weapon_box";

std::string Localised(engine::Scene& scene, const std::string& term) {
    const platform::Localisation* texts = scene.Services().localisation;
    return texts ? texts->Get(term) : term;
}

void RequestVideo(engine::Scene& scene, EventType type) {
    // A kind without a video, such as LevelUpBox, asks for nothing.
    if (const auto video = VideoTypeOf(type)) hooks::ShowRewardedVideo(scene, *video);
}

}  // namespace

void GameEvents::ShowPanel(const GameEvent& box, bool forVideo) {
    // Set even when there is no panel, because the button handlers read the kind from here and not
    // from the box.
    eventType = box.eventType;
    if (!panel) return;
    panel->SetActive(true);
    panel->SetAsLastSibling();
    events::SetText(titleText, Localised(GetScene(), box.Title));
    events::SetText(descriptionText, Localised(GetScene(), box.Description));
    events::SetSprite(iconImage, box.Icon);
    hooks::PlaySound(GetScene(), Sounds::OpenGiftPanel);
    events::Show(freePart, !forVideo);
}

void GameEvents::ShowVideoByTapOnBox(const GameEvent& box) {
    eventType = box.eventType;
    RequestVideo(GetScene(), box.eventType);
}

// The panel closes with its video asked for, as with its other buttons: left open it would offer
// one box's reward again and again.
void GameEvents::OnClick_WatchVideo() {
    // With no video ready the panel stays open, so the player can still choose another button.
    if (!hooks::IsVideoAvailable(GetScene())) return;
    RequestVideo(GetScene(), eventType);
    events::Show(panel, false);
}

void GameEvents::OnClick_GetForTickets() {
    auto* wallet = tickets ? tickets : Get<Tickets::Tickets>();
    if (!wallet || wallet->GetTicketsCount() < kPanelTicketsPrice) return;
    // The tickets must really be taken before anything is delivered; a failed payment leaves the
    // panel open.
    if (!wallet->DecreaseTicketsCount(kPanelTicketsPrice)) return;
    if (eventType == EventType::WeaponBox) hooks::StartWeaponDelivery(GetScene());
    hooks::PlaySound(GetScene(), Sounds::BoxOpen);
    events::Show(panel, false);
}

void GameEvents::OnClick_GetForFree() {
    if (eventType == EventType::TicketsBox) hooks::TwoInOneReward(GetScene());
    if (eventType == EventType::WeaponBox) hooks::WeaponBoxReward(GetScene(), true);
    events::Show(panel, false);
}

void GameEvents::OnClick_Close() {
    hooks::WeaponBoxReward(GetScene(), false);
    events::Show(panel, false);
}

GameEventObject& GameEventObject::Create(engine::Scene& scene, engine::Node& cell, const GameEvent& box) {
    engine::Node& node = cell.AddChild("BonusBox");
    node.sizeDelta = {120, 120};
    node.AddImage(box.Sprite);
    // The animator's callback outlives this function, so the handle is shared with it. Each new
    // wiggle kills the one before, which loops without end and would otherwise run alongside it.
    auto wiggle = std::make_shared<engine::TweenHandle>();
    node.AddAnimator().Define("Wiggle", [&scene, wiggle](engine::Node& n) {
        wiggle->Kill();
        *wiggle = scene.Tweens().PunchRotation(n, 10, 0.8, 5).SetLoops(-1).SetDecorative();
    });
    auto& object = scene.Add<GameEventObject>(&node);
    object.gameEvent = box;
    object.isGolden = box.Sprite == kGoldenBoxSprite;
    node.AddButton().AddListener([&object] { object.OnClick_Unbox(); });

    engine::Node& bar = node.AddChild("LifetimeBar");
    bar.anchorMin = bar.anchorMax = {0.5f, 0};
    bar.anchoredPosition = {0, -6};
    bar.sizeDelta = {100, 14};
    // The bar and its fill ignore taps, so a tap on them can reach the box's own button.
    bar.AddImage("slider_back").raycastTarget = false;
    engine::Node& fill = bar.AddChild("Fill");
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};
    fill.sizeDelta = {-4, -4};
    auto& image = fill.AddImage("slider_green");
    image.raycastTarget = false;
    image.fillMethod = engine::FillMethod::Horizontal;
    auto& slider = scene.Add<DestroyBoxSlider>(&node);
    slider.progressbar = &fill;
    slider.box = &object;
    return object;
}

void GameEventObject::OnClick_Unbox() {
    engine::Scene& scene = GetScene();
    // Without a video the tap does nothing and the box stays until its lifetime ends.
    if (_removed || !hooks::IsVideoAvailable(scene)) return;
    auto* owner = Get<GameEvents>();
    if (gameEvent.eventType != EventType::WeaponBox) {
        if (owner) owner->eventType = gameEvent.eventType;
        RequestVideo(scene, gameEvent.eventType);
        if (auto* spawner = Get<BoxesSpawner>()) spawner->StartTimer();
    } else {
        platform::Prefs* prefs = events::PrefsOf(scene);
        // The first weapon box opens the panel with its free part; once the key is 1, later ones
        // go straight to a video.
        if (prefs && prefs->GetInt(kWeaponBoxUsedKey, 0) == 1) {
            if (isGolden) {
                hooks::GoldenBoxWatchVideo(scene);
                return;  // the golden box takes itself off
            }
            if (owner) owner->eventType = EventType::WeaponBox;
            RequestVideo(scene, EventType::WeaponBox);
        } else if (owner) {
            owner->ShowPanel(gameEvent, false);
        }
    }
    RemoveObject();
}

void GameEventObject::RemoveObject() {
    // A tap and the end of the lifetime can both arrive here; the second must not restart a
    // spawner or schedule another destroy.
    if (_removed) return;
    _removed = true;
    engine::Scene& scene = GetScene();
    switch (gameEvent.eventType) {
        case EventType::WeaponBox: hooks::RestartWeaponBoxSpawner(scene); break;
        case EventType::BoogieBomb: hooks::StartDiscoBombTimer(scene); break;
        default:
            if (auto* spawner = Get<BoxesSpawner>()) spawner->StartTimer();
    }
    engine::Node& node = *GetNode();
    Cell* cell = node.Parent() ? node.Parent()->GetComponent<Cell>() : nullptr;
    if (cell) cell->IsEmpty = true;
    // The shrinking box stays on screen for half a second and must not take taps meant for what
    // lies under it.
    if (node.image) node.image->raycastTarget = false;
    scene.Tweens().Scale(node, 0.f, kShrinkSeconds).SetOwner(*this);
    // The 0.4 s delay is shorter than the 0.5 s before the node is destroyed, so this runs while
    // the object still exists.
    Invoke(kCellFreeDelay, [this, cell] {
        if (cell) cell->IsEmpty = true;
        if (auto* clicker = Get<Clicker>()) clicker->StartTimerIfFreeCellAvailable();
    });
    // Takes away the glow that the lifetime bar gave the cell.
    if (cell && cell->GetNode()->image)
        if (auto* map = Get<Map>()) cell->GetNode()->image->sprite = map->NormalCellSprite;
    Invoke(kDestroyDelay, [this] { GetScene().Destroy(*GetNode()); });
}

void DestroyBoxSlider::StartTimer() {
    isGoldenWeapons = box && box->isGolden;
    auto* owner = Get<GameEvents>();
    // Other boxes take the scene's value, 30 s by default; without a GameEvents object they fall
    // back to 60 s.
    total = isGoldenWeapons ? kGoldenSeconds : (owner ? owner->DestroyBoxTimer : kGoldenSeconds);
    timer = total;
    _running = true;
    Invoke(kGlowDelay, [this] {
        engine::Node* cell = GetNode()->Parent();
        auto* map = Get<Map>();
        // A box tapped within the first half second is already being removed, and lighting its
        // cell now would leave the glow behind.
        if (cell && cell->image && map && !(box && box->IsRemoved())) cell->image->sprite = map->GlowingCellSprite;
    });
}

void DestroyBoxSlider::Update() {
    if (!_running || timer <= 0) return;
    timer -= static_cast<float>(GetTime().deltaTime);
    // With 12 s left of 30 the bar is filled to 0.4; the lower limit covers the last step, which
    // can take the timer below 0.
    if (progressbar && progressbar->image) progressbar->image->fillAmount = total > 0 ? std::max(0.f, timer / total) : 0;
    if (timer > 0) return;
    _running = false;
    if (box) box->RemoveObject();
}

}  // namespace GameEvents
