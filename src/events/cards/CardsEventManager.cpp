/*
 * Runs the cards event from the box on the board to the picked bonus. SpawnCardBox puts a box in a
 * free cell, a tap on it leads to OpenBox, which shuffles the faces, and a tap on a card starts
 * the Reveal routine; its end unlocks OnClick_Nice, which gives the bonus through ApplyFace. The
 * flags canOpenCard and _revealed let each of these taps work once per opening. Two stored keys
 * carry the event over a restart: the time of the last opening and a pending mark that stays set
 * until the card is confirmed. Update counts down the two bonuses timed here.
 */
#include "events/cards/CardsEventManager.hpp"

#include <algorithm>

#include "ads/VideoButtonsState.hpp"
#include "analytics/GameAnalytics.hpp"
#include "core/Cell.hpp"
#include "core/Clicker.hpp"
#include "core/DeviceType.hpp"
#include "core/Discoveries.hpp"
#include "core/FeatureHooks.hpp"
#include "core/Map.hpp"
#include "core/MapSettings.hpp"
#include "events/EventsUi.hpp"
#include "events/boosters/RoundBoosterHandler.hpp"
#include "feature/PanelParts.hpp"
#include "persistence/KeptBoxes.hpp"
#include "persistence/SavedBoard.hpp"
#include "platform/Localisation.hpp"
#include "progression/UpgradePrestige.hpp"
#include "ui/Utilities.hpp"

namespace CardsEvent {

namespace {

constexpr const char* kTimerFormat = "#00:00";
constexpr engine::Color kTitleColour{0.17f, 0.13f, 0.38f, 1};

// Takes the colour as 0xRRGGBB, with alpha fixed at 1: 0x1F5FBF splits into 31, 95 and 191, which
// gives about 0.12, 0.37 and 0.75.
engine::Color Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
            static_cast<float>(rgb & 0xFF) / 255.f, 1};
}

// Without a localisation service the term itself is shown, so a label is not left blank.
std::string Term(engine::Scene& scene, const std::string& term) {
    platform::Localisation* texts = scene.Services().localisation;
    return texts ? texts->Get(term) : term;
}

RoundBooster::RoundBoosterHandler* Handler(engine::Scene& scene) {
    return scene.Get<RoundBooster::RoundBoosterHandler>();
}

}  // namespace

// Built on the first call and constant from then on, so the pointers FindFace hands out stay
// valid. The names are keys: the shuffled cardSprites list holds them and ApplyFace compares
// against them, so a renamed face has to change there too.
const std::vector<CardFace>& Faces() {
    // Dark enough on the card's cream face to read.
    static const std::vector<CardFace> faces{
        {"auto merge", "EVENT", "auto merge for 20 mins", Hex(0x1F5FBF), "icon_magnet", "cardEvents_auto_merge"},
        {"card x2", "BOOSTER", "x2 coins for 20 mins", Hex(0x1E7E34), "icon_x2_coins", "cardEvents_card_x2"},
        {"card x10", "BOOSTER", "x10 coins for 5 mins", Hex(0xA14A00), "icon_x10_coins", "cardEvents_card_x10"},
        {"double drop", "EVENT", "double drop chance for 20 mins", Hex(0x6A1B9A), "icon_double_drop",
         "cardEvents_double_drop_chance"},
        {"power up", "POWER UP", "stronger minion on fight for 20 mins", Hex(0xB71C1C), "icon_power_up",
         "cardEvents_power_up"},
        {"prestige", "EVENT", "free prestige", Hex(0x7A5C00), "icon_free_prestige", "cardEvents_free_prestige"},
    };
    return faces;
}

const CardFace* FindFace(std::string_view name) {
    for (const CardFace& face : Faces())
        if (face.name == name) return &face;
    return nullptr;
}

// A tap while the panel is open is ignored and the box stays on the board. Otherwise the order
// matters: the cell is found through the box's parents, so it has to be freed before the node is
// destroyed, and the clicker is told once the cell counts as empty.
void CardBox::OnClick_Open() {
    engine::Scene& scene = GetScene();
    auto* manager = Get<CardsEventManager>();
    if (!manager || manager->IsPanelOpen()) return;
    manager->OpenBox();
    if (Cell* cell = GetNode()->GetComponentInParent<Cell>()) cell->IsEmpty = true;
    if (auto* clicker = Get<Clicker>()) clicker->StartTimerIfFreeCellAvailable();
    scene.Destroy(*GetNode());
}

void CardsEventManager::Awake() {
    engine::Scene& scene = GetScene();
    // A list that is already filled is left as it is. Its order means nothing yet, since OpenBox
    // shuffles it at each opening.
    if (cardSprites.empty())
        for (const CardFace& face : Faces()) cardSprites.push_back(face.name);
    // The first card box comes with minion level index 7, before any upgrade prestige.
    Discoveries::Of(scene).Join(*this, 200, [this](int level) {
        // Read when the discovery happens, not in Awake, so a prestige made in between counts.
        // With no stored preferences the count is taken as 0.
        platform::Prefs* prefs = events::PrefsOf(GetScene());
        const int prestiges = prefs ? prefs->GetInt(Prestige::UpgradePrestige::kCounterKey, 0) : 0;
        if (level == kFirstBoxLevel && prestiges == 0) SpawnCardBox();
    });
    // A card box on the board is kept by the saved board; one waiting for a free cell too.
    KeptBoxes& kept = KeptBoxes::Of(scene);
    // The callbacks look the manager up in the scene instead of capturing this one. A box already
    // on the board is reported as restored without placing a second one; without a manager the
    // restore reports failure.
    kept.Keep(
        "card_box",
        [&scene](Cell& cell) {
            auto* manager = scene.Get<CardsEventManager>();
            if (!manager) return false;
            if (!manager->BoxOnBoard()) manager->RestoreBox(cell);
            return true;
        },
        [&scene] {
            if (auto* manager = scene.Get<CardsEventManager>()) manager->SpawnLater();
        });
    // A box is owed while either the retry or the delayed check is pending; with neither there is
    // nothing to save.
    kept.KeepOwed(500, "card_box", [&scene]() -> std::optional<int> {
        auto* manager = scene.Get<CardsEventManager>();
        if (!manager || !manager->RetryPending()) return std::nullopt;
        return SavedBoard::kWaitingForCell;
    });
}

void CardsEventManager::Start() {
    if (!enabled) return;
    // An event opened but not confirmed before the game went away comes back as a box.
    platform::Prefs* prefs = events::PrefsOf(GetScene());
    // The mark is not cleared here. It stays 1 until OnClick_Nice, so a game closed again before
    // the card is confirmed still brings the box back at the next start. The time check is
    // skipped, as this box already stands for the event.
    if (prefs && prefs->GetInt(kPendingKey, 0) == 1) {
        SpawnLater();
        return;
    }
    CheckTime();
}

void CardsEventManager::OnApplicationPause(bool paused) {
    if (!paused && enabled) CheckTime();
}

// Due once 24 hours have passed since the last opening; nothing before the first event. A time
// stored more than a day ahead (a clock set back, a damaged key) cannot hold the event off for
// ever: it counts as due.
void CardsEventManager::CheckTime() {
    engine::Scene& scene = GetScene();
    platform::Prefs* prefs = events::PrefsOf(scene);
    auto now = events::LocalNow(scene);
    // The time key is first written by OpenBox, so without it no event has been opened yet. A box
    // that is on the board, on its way or already opened in the panel also ends the check, which
    // keeps a resume from adding another.
    if (!prefs || !now || !prefs->HasKey(kTimeKey) || BoxOnBoard() || RetryPending() || IsPanelOpen()) return;
    auto last = events::ReadDate(scene, kTimeKey);
    // A damaged time cannot hold the next event off: it is due.
    if (!last) scene.GetLog().Warning("CardsEvent: \"CardEventTime\" cannot be read; the next card box is due");
    // 25 hours since the opening is due and 23 is not. A clock put back by 3 hours gives -3 and
    // still waits, while -30 is due. An unreadable time is given exactly 24, which passes the >=
    // test below.
    const double hours = last ? (*now - *last).TotalHours() : kHoursBetweenEvents;
    if (hours >= kHoursBetweenEvents || hours <= -kHoursBetweenEvents) {
        CancelInvoke(_check);
        _check = Invoke(kSpawnDelay, [this] { SpawnCardBox(); });
    }
}

// Covers both timers that end in SpawnCardBox: the wait for a free cell and the short delay after
// CheckTime found an event due.
bool CardsEventManager::RetryPending() const {
    return GetScene().GetScheduler().IsPending(_retry) || GetScene().GetScheduler().IsPending(_check);
}

// Cancelling first keeps a single retry timer however often this is called.
void CardsEventManager::SpawnLater() {
    CancelInvoke(_retry);
    _retry = Invoke(kSpawnDelay, [this] { SpawnCardBox(); });
}

// Searches the cells each time instead of keeping a pointer, so there is nothing to reset when a
// box goes. Nodes being destroyed are skipped: a box just tapped may still be among its cell's
// children but no longer counts.
CardBox* CardsEventManager::BoxOnBoard() const {
    auto* map = Get<Map>();
    if (!map) return nullptr;
    for (Cell* cell : map->Cells)
        for (const auto& child : cell->GetNode()->Children())
            if (!child->IsBeingDestroyed())
                if (auto* box = child->GetComponent<CardBox>()) return box;
    return nullptr;
}

void CardsEventManager::SpawnCardBox() {
    if (!enabled || BoxOnBoard()) return;
    engine::Scene& scene = GetScene();
    auto* map = Get<Map>();
    Cell* cell = map ? map->GetRndFreeCellTransform() : nullptr;
    // With no free cell the drop is tried again after 2 s, and so on until a cell is found. The
    // sound and the analytics event wait for the drop that succeeds.
    if (!cell) {
        SpawnLater();
        return;
    }
    // A drop asked for directly can succeed while a retry is still waiting. Left running, that
    // retry would drop a second box if the first were opened before it fired.
    CancelInvoke(_retry);
    PlaceBox(*cell);
    hooks::PlaySound(scene, Sounds::DropEventBox);
    GameAnalytics::TrackEvent(scene, "cardEvents_drop_box");
}

CardBox& CardsEventManager::RestoreBox(Cell& cell) { return PlaceBox(cell); }

// Shared by a new drop and a restored box, which is why the sound and the analytics event stay in
// SpawnCardBox. The click handler refers to the box by reference; both sit on the same node.
CardBox& CardsEventManager::PlaceBox(Cell& cell) {
    cell.IsEmpty = false;
    engine::Node& node = cell.GetNode()->AddChild("CardBox");
    node.sizeDelta = {84, 112};
    node.AddImage(cardPrefab);
    auto& box = GetScene().Add<CardBox>(&node);
    node.AddButton().AddListener([&box] { box.OnClick_Open(); });
    cell.TakeItem(node);  // in the cell's middle, in an item's drawing place
    auto* settings = Get<MapSettings>();
    const float scale = settings && IsTabletLike(settings->deviceType) ? 0.85f : 1.f;
    node.localScale = {scale, scale};
    return box;
}

// Undoes what the last reveal left behind: the picked card moved and enlarged to 1.5, the others
// half transparent and scaled to 0. Tweens are killed first, since one still running would write
// over the values set here.
void CardsEventManager::ResetCards() {
    for (std::size_t i = 0; i < cardImages.size(); ++i) {
        Card* card = cardImages[i];
        if (!card) continue;
        engine::Node& node = *card->GetNode();
        GetScene().Tweens().KillTarget(node.Id());
        events::SetSprite(&node, backCardSpr);
        if (node.image) node.image->color = {1, 1, 1, 1};
        node.localScale = {1, 1};
        node.sizeDelta = {kCardWidth, kCardHeight};
        node.anchoredPosition = kCardPositions[i];
        for (engine::Node* part : {card->icon, card->titleText, card->descriptionText}) events::Show(part, false);
        card->face.clear();
        _turned[i] = false;
    }
}

void CardsEventManager::OpenBox() {
    engine::Scene& scene = GetScene();
    ResetCards();
    if (panel) {
        panel->SetActive(true);
        panel->SetAsLastSibling();
    }
    events::Show(niceBtn, false);
    hooks::PlaySound(scene, Sounds::NewMinionDiscovered);
    canOpenCard = true;
    _revealing = _revealed = false;
    events::Show(chooseACardLabel, true);
    // The outcome is settled here, before any card is tapped: card i will show cardSprites[i], and
    // the reveal merely displays it. Cards and names therefore have to keep the same indices until
    // the confirmation.
    scene.GetRandom().Shuffle(cardSprites);
    // The 24 hours count from the opening, not from the drop or the confirmation, so a box left
    // lying on the board does not use them up.
    if (auto now = events::LocalNow(scene)) events::WriteDate(scene, kTimeKey, *now);
    StartWiggle();
    platform::Prefs* prefs = events::PrefsOf(scene);
    int count = 1;
    if (prefs) {
        // A negative stored count is treated as 0, so -3 becomes 1 after this opening.
        count = std::max(0, prefs->GetInt(kCountKey, 0)) + 1;
        prefs->SetInt(kCountKey, count);
        prefs->SetInt(kPendingKey, 1);
    }
    GameAnalytics::TrackEvent(scene, "card_event", {{"count", count}});
    GameAnalytics::TrackEvent(scene, "cardEvents_open_panel", {{"count", std::to_string(count)}});
}

// Over 1 s the rows rise and fall out of line, then back over the next second, for as long as
// a card can be picked.
void CardsEventManager::StartWiggle() {
    StopWiggle();
    Wiggle(true);
    // Wiggle(true) has just started the outward move, so the first repeat, after 1 s, goes back
    // and the next goes out again. The lambda is mutable because it flips its own copy of the
    // direction.
    _wiggle = InvokeRepeating(1, 1, [this, out = false]() mutable {
        Wiggle(out);
        out = !out;
    });
}

// Targets are worked out from the fixed positions, not from where a card is now, so repeated moves
// cannot drift. Card 1 goes between 150 and 145, card 4 between -80 and -85.
void CardsEventManager::Wiggle(bool out) {
    static constexpr float kOffsets[kCardCount] = {5, -5, 5, 5, -5, 5};
    for (std::size_t i = 0; i < cardImages.size(); ++i) {
        if (!cardImages[i]) continue;
        const float y = kCardPositions[i].y + (out ? kOffsets[i] : 0);
        GetScene().Tweens().AnchoredMoveY(*cardImages[i]->GetNode(), y, 1).SetOwner(*this);
    }
}

// Kills every tween aimed at the cards, not just the wiggle, so it has to run before Reveal starts
// its own.
void CardsEventManager::StopWiggle() {
    CancelInvoke(_wiggle);
    for (Card* card : cardImages)
        if (card) GetScene().Tweens().KillTarget(card->GetNode()->Id());
}

void CardsEventManager::OnClick_Card(int cardIndex) {
    if (!canOpenCard || !IsPanelOpen() || cardIndex < 0 || cardIndex >= kCardCount) return;
    // Cleared before anything else happens, so a second tap during the reveal does nothing.
    // OpenBox sets it again.
    canOpenCard = false;
    events::Show(chooseACardLabel, false);
    currentCard = cardIndex;
    StopWiggle();
    hooks::PlaySound(GetScene(), Sounds::GotGift);
    GameAnalytics::TrackEvent(GetScene(), "cardEvents_tap_on_card_" + std::to_string(cardIndex));
    _revealing = true;
    StartRoutine(Reveal(cardIndex));
}

// Takes 0.25 s, half a step, so a card has reached its new width before Reveal goes on. Narrowing
// to 0, swapping the picture and widening again looks like a card turning over. The node is looked
// up by id at each change, so one that has gone is skipped.
void CardsEventManager::Narrow(Card& card, float width) {
    engine::Node& node = *card.GetNode();
    const float from = node.sizeDelta.x;
    const engine::NodeId id = node.Id();
    engine::Scene& scene = GetScene();
    scene.Tweens()
        .Value(from, width, kStepSeconds / 2,
               [&scene, id](double w) {
                   if (engine::Node* n = scene.FindNode(id)) n->sizeDelta = {static_cast<float>(w), kCardHeight};
               })
        .SetTarget(id)
        .SetOwner(*this);
}

// Meant to be called while the card's width is 0, so the swap of pictures is not seen. The card's
// place in cardImages picks its name from cardSprites; a place beyond that list gives an empty
// name and no face. With half set, the card is drawn at 0.5 alpha to set it apart from the picked
// one.
void CardsEventManager::TurnToFace(Card& card, bool half) {
    std::size_t i = 0;
    while (i < cardImages.size() && cardImages[i] != &card) ++i;
    card.face = i < cardSprites.size() ? cardSprites[i] : std::string();
    const CardFace* face = FindFace(card.face);
    engine::Node& node = *card.GetNode();
    events::SetSprite(&node, frontCardSpr);
    if (node.image) node.image->color = {1, 1, 1, half ? 0.5f : 1.f};
    events::SetSprite(card.icon, face ? face->icon : std::string());
    events::Show(card.icon, face != nullptr);
    // A face the game does not know shows empty texts, fully transparent.
    events::SetText(card.titleText, face ? Term(GetScene(), face->title) : std::string());
    events::SetText(card.descriptionText, face ? Term(GetScene(), face->description) : std::string());
    if (card.titleText && card.titleText->text) card.titleText->text->color = face ? kTitleColour : engine::Color{1, 1, 1, 0};
    if (card.descriptionText && card.descriptionText->text)
        card.descriptionText->text->color = face ? face->color : engine::Color{1, 1, 1, 0};
    if (i < _turned.size()) _turned[i] = true;
}

// Seven waits of 0.5 s: the picked card turns at 0.5 s and shows its texts at 1 s, the others turn
// at 1.5 s and show theirs at 2 s, then shrink away from 2.5 s. The picked card moves up and grows
// from 3 s, and the confirm button appears at 3.5 s. Empty card slots are skipped.
engine::Routine CardsEventManager::Reveal(int picked) {
    Card* chosen = cardImages[static_cast<std::size_t>(picked)];
    std::vector<Card*> others;
    for (Card* card : cardImages)
        if (card && card != chosen) others.push_back(card);
    if (chosen) Narrow(*chosen, 0);
    co_await engine::WaitForSeconds(kStepSeconds);
    if (chosen) {
        TurnToFace(*chosen, false);
        Narrow(*chosen, kCardWidth);
    }
    co_await engine::WaitForSeconds(kStepSeconds);
    if (chosen)
        for (engine::Node* part : {chosen->titleText, chosen->descriptionText}) events::Show(part, true);
    for (Card* card : others) Narrow(*card, 0);
    co_await engine::WaitForSeconds(kStepSeconds);
    for (Card* card : others) {
        TurnToFace(*card, true);
        Narrow(*card, kCardWidth);
    }
    co_await engine::WaitForSeconds(kStepSeconds);
    for (Card* card : others)
        for (engine::Node* part : {card->titleText, card->descriptionText}) events::Show(part, true);
    co_await engine::WaitForSeconds(kStepSeconds);
    for (Card* card : others) {
        engine::Node& node = *card->GetNode();
        // The two scalings of 0.25 s fill one step, so the other cards are gone when the picked
        // one starts to move.
        GetScene().Tweens().Sequence()
            .Append(GetScene().Tweens().Scale(node, 1.25f, 0.25))
            .Append(GetScene().Tweens().Scale(node, 0.f, 0.25))
            .SetTarget(node.Id())
            .SetOwner(*this);
    }
    co_await engine::WaitForSeconds(kStepSeconds);
    if (chosen) {
        GetScene().Tweens().AnchoredMove(*chosen->GetNode(), {0, 185}, kStepSeconds).SetOwner(*this);
        GetScene().Tweens().Scale(*chosen->GetNode(), 1.5f, kStepSeconds).SetOwner(*this);
    }
    co_await engine::WaitForSeconds(kStepSeconds);
    events::Show(niceBtn, true);
    _revealing = false;
    // From here OnClick_Nice accepts a tap; before that it returns at once, so a bonus cannot be
    // taken in mid-reveal.
    _revealed = true;
}

std::vector<std::string> CardsEventManager::ShownFaces() const {
    std::vector<std::string> faces;
    for (std::size_t i = 0; i < cardImages.size(); ++i)
        faces.push_back(_turned[i] && cardImages[i] ? cardImages[i]->face : std::string());
    return faces;
}

void CardsEventManager::OnClick_Nice() {
    if (!_revealed || !IsPanelOpen()) return;
    // Cleared before the bonus is given, so a second tap cannot give it twice.
    _revealed = false;
    events::Show(niceBtn, false);
    Card* chosen = cardImages[static_cast<std::size_t>(currentCard)];
    const std::string face = chosen ? chosen->face : std::string();
    ApplyFace(face);
    // The mark goes after the bonus has been applied; up to this point a restart brings the event
    // back as a box.
    if (platform::Prefs* prefs = events::PrefsOf(GetScene())) prefs->SetInt(kPendingKey, 0);
    hooks::PlaySound(GetScene(), Sounds::ClosePanel);
    if (panel) panel->SetActive(false);
}

void CardsEventManager::ApplyFace(const std::string& name) {
    const CardFace* face = FindFace(name);
    if (!face) return;  // a face the game does not know gives nothing
    // A new entry in Faces needs a branch here as well, or picking it would send its analytics
    // event and give nothing.
    if (name == "auto merge") StartAutoMerge();
    else if (name == "card x2") StartCardX2();
    else if (name == "card x10") StartCardX10();
    else if (name == "double drop") DoubleDropChance();
    else if (name == "power up") PowerUpStart();
    else if (name == "prestige") FreePrestige();
    GameAnalytics::TrackEvent(GetScene(), face->event);
}

// The magnet and both coin bonuses run in RoundBoosterHandler, so this class keeps no timer for
// them. Without a handler nothing starts.
void CardsEventManager::StartAutoMerge() {
    if (auto* handler = Handler(GetScene())) handler->StartMagnetFromCardEvent();
}

void CardsEventManager::StartCardX2() {
    if (auto* handler = Handler(GetScene())) handler->StartCoinsX2FromCardEvent();
}

void CardsEventManager::StartCardX10() {
    if (auto* handler = Handler(GetScene())) handler->StartCoinsX10FromCardEvent();
}

void CardsEventManager::DoubleDropChance() {
    events::Show(doubleDropIndicator, true);
    // Set, not added: picked again with 300 s left, the bonus runs 1200 s, not 1500.
    secondChanceTimer = kBonusSeconds;
    secondChanceActivated = true;
    events::SetText(doubleDropTimerText, Utilities::FloatToTime(secondChanceTimer, kTimerFormat));
}

void CardsEventManager::PowerUpStart() {
    strongerMinionActivated = true;
    strongerMinionTimer = kBonusSeconds;
    events::Show(strongerMinionIndicator, true);
    events::SetText(strongerMinionTimerText, Utilities::FloatToTime(strongerMinionTimer, kTimerFormat));
}

void CardsEventManager::PowerUpStop() {
    strongerMinionActivated = false;
    strongerMinionTimer = 0;
    events::Show(strongerMinionIndicator, false);
}

// Every upgrade prestige is free until the game restarts. Its button no longer waits for a video:
// it is taken out of the watch buttons, so it works where no video is ready.
void CardsEventManager::FreePrestige() {
    isPrestigeFree = true;
    events::SetText(prestigeVideoText, Term(GetScene(), "FREE"));
    if (!prestigeVideoButton) return;
    // Entries are matched by node pointer. Once the entry is out of the list, the steps below give
    // the button its usable look directly.
    if (auto* buttons = Get<Ads::VideoButtonsState>())
        std::erase_if(buttons->Buttons, [this](const Ads::VideoButton& b) { return b.Button == prestigeVideoButton; });
    events::SetSprite(prestigeVideoButton, "button_green");
    if (prestigeVideoButton->button) prestigeVideoButton->button->interactable = true;
    events::Show(prestigeVideoButton->Child("NoVideo"), false);
}

bool CardsEventManager::CanDropDouble() {
    // The checks come first, so no random number is drawn while the bonus is off. While it runs,
    // about one call in two returns true.
    return enabled && secondChanceActivated && GetScene().GetRandom().Range(0, 100) < 50;
}

void CardsEventManager::Update() {
    // Unscaled time keeps both bonuses counting down at the same pace when the game's time scale
    // changes.
    const auto dt = static_cast<float>(GetTime().unscaledDeltaTime);
    if (secondChanceActivated) {
        secondChanceTimer -= dt;
        if (secondChanceTimer < 0) {
            // Brought back to 0 before the text is written: 0.01 s left and a frame of 0.016 s
            // would otherwise show a negative time.
            secondChanceTimer = 0;
            secondChanceActivated = false;
            events::Show(doubleDropIndicator, false);
        }
        events::SetText(doubleDropTimerText, Utilities::FloatToTime(secondChanceTimer, kTimerFormat));
    }
    if (strongerMinionActivated) {
        strongerMinionTimer -= dt;
        // PowerUpStop also sets the timer to 0, so the text written next shows zero and not the
        // overshoot.
        if (strongerMinionTimer < 0) PowerUpStop();
        events::SetText(strongerMinionTimerText, Utilities::FloatToTime(strongerMinionTimer, kTimerFormat));
    }
}

}  // namespace CardsEvent
