#include "minigames/Pinata.hpp"

#include "ads/AdsManager.hpp"
#include "ads/VideoButtonsState.hpp"
#include "ads/VideoType.hpp"
#include "analytics/GameAnalytics.hpp"
#include "core/Cell.hpp"
#include "core/FeatureHooks.hpp"
#include "core/GameManager.hpp"
#include "core/Map.hpp"
#include "core/MapSettings.hpp"
#include "core/OwedReward.hpp"
#include "core/PrestigeListeners.hpp"
#include "core/SpeedUps.hpp"
#include "core/UIManager.hpp"
#include "engine/Scene.hpp"
#include "persistence/SoundManager.hpp"
#include "progression/MoreStorms.hpp"
#include "progression/UpgradesManager.hpp"
#include "ui/Utilities.hpp"

namespace Pinata {

namespace {

// This helper and the two below accept a null node, so the effect still runs when parts of its
// screen are not set.
void Show(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

void SetSprite(engine::Node* node, const std::string& sprite) {
    if (node && node->image) node->image->sprite = sprite;
}

void Trigger(engine::Node* node, const char* trigger) {
    if (node) node->SetTrigger(trigger);
}

}  // namespace

// Fires once per interval: effectActivated stays set through the whole event, and counting resumes
// only after ResetTimer.
void Timer::Update() {
    if (effectActivated) return;
    if (currTimer < timer) currTimer += static_cast<float>(GetTime().deltaTime);
    if (currTimer >= timer) {
        effectActivated = true;
        if (pinata) pinata->AllowToStartEffect();
    }
}

void Timer::ResetTimer() {
    currTimer = 0;
    effectActivated = false;
}

void VideoWatchedEffect::Appear() {
    for (engine::Node* node : objectsList) {
        if (!node) continue;
        node->SetActive(true);
        node->SetTrigger("Appear");
    }
}

// The screen may be closed before it hides by itself; the doubled reward is paid once either way.
void VideoWatchedEffect::OnClick_CloseEffect() {
    for (engine::Node* node : objectsList) Show(node, false);
    if (pinata) pinata->OnCloseVideoWatchedEffect();
}

void PinataHeadBox::Update() {
    if (!_running || _vanishing) return;
    timer -= static_cast<float>(GetTime().deltaTime);
    // The last frame can take timer below 0, hence the floor. Half of kLifetime left gives a
    // half-full bar.
    if (progressbar && progressbar->image) progressbar->image->fillAmount = std::max(0.f, timer / kLifetime);
    if (timer <= 0) Vanish();
}

// Untouched: the box goes and the pinata waits for the next start of the game.
void PinataHeadBox::Vanish() {
    // The flag comes first: it stops the countdown in Update from calling this again and makes
    // OnClick_Unbox ignore a tap on the shrinking box.
    _vanishing = true;
    engine::Scene& scene = GetScene();
    hooks::PlaySound(scene, Sounds::BoxOpen);
    engine::Node* node = GetNode();
    if (node->image) node->image->raycastTarget = false;
    if (node->button) node->button->interactable = false;
    scene.Tweens().Scale(*node, 0.f, kShrinkSeconds).SetOwner(*this);
    // The cell is found through the node's parents, so this call has to come before the one that
    // destroys the node.
    Invoke(kCellFreeDelay, [this] {
        if (Cell* cell = GetNode()->GetComponentInParent<Cell>()) cell->IsEmpty = true;
    });
    Invoke(kShrinkSeconds, [this] { GetScene().Destroy(*GetNode()); });
}

void PinataHeadBox::OnClick_Unbox() {
    if (_vanishing) return;
    // Shares its flag with Vanish, so a box is either opened or times out, never both, and a
    // double tap asks for one pinata.
    _vanishing = true;
    if (pinata) pinata->OnClick_PinataHead();
    if (Cell* cell = GetNode()->GetComponentInParent<Cell>()) cell->IsEmpty = true;
    GetScene().Destroy(*GetNode());
}

float Pinata::Interval() const {
    auto* upgrades = Get<Upgrades::UpgradesManager>();
    // The cast gives null when the upgrade at that position is of another type; the timer then
    // gets kUnset, as it does without an upgrades manager.
    auto* storms = upgrades ? dynamic_cast<Upgrades::MoreStorms*>(upgrades->At(Upgrades::kMoreStormsPosition)) : nullptr;
    if (!storms) return Timer::kUnset;
    const float seconds = storms->GetTimeBetweenStorms();
    // An interval bought down to nothing would start a pinata every frame.
    return seconds > 0 ? seconds : Timer::kUnset;
}

void Pinata::Awake() {
    // An upgrade prestige clears the pinata head box from the board, before the bonus boxes go.
    PrestigeListeners::Of(GetScene()).Join(*this, 200, [this](PrestigeKind kind, PrestigeMoment moment) {
        if (kind == PrestigeKind::Upgrades && moment == PrestigeMoment::RunReset) DestroyHeadBox();
    });
    // Its speed-up holds the clock and the music's pitch: another one ending leaves them alone.
    SpeedUps::Of(GetScene()).Register(*this, "pinata", {true, true}, [this] { return isActivated; },
                                      [] { return kTimeScale; });
}

void Pinata::Start() {
    if (auto* ads = Get<Ads::AdsManager>()) {
        ads->RegisterRewardHandler(Ads::VideoType::DoublePinata, [this] { VideoWatched(); });
        ads->RegisterRewardHandler(Ads::VideoType::PinataHead, [this] { OnPinataHeadVideoWatched(); });
    }
    // The interval is read after a delay rather than at once; until then the timer counts against
    // the value it was created with.
    Invoke(kIntervalReadDelay, [this] {
        if (pinataTimer) pinataTimer->timer = Interval();
    });
}

void Pinata::Update() {
    // A gem storm under way keeps the pinata back until its last gem has fallen: the pinata's
    // screen would cover the gems and take their taps.
    const bool stormRaining = hooks::GemStormRaining(GetScene());
    if (_startAfterStorm && !stormRaining) {
        _startAfterStorm = false;
        StartEffect();
    }
    if (allowToStartEffect && !stormRaining) {
        auto* ui = Get<UIManager>();
        if (!ui || ui->AllPanelsClosed()) {
            allowToStartEffect = false;
            if (hooks::SimpleVersionEnabled(GetScene()))
                DropPinataHead();
            else
                StartEffect();
        }
    }
    if (!isActivated) return;
    engine::Time& time = GetScene().GetTime();
    // A video's pause hands the clock back at the normal rate; the speed-up takes it again.
    if (time.timeScale == 1.f) time.timeScale = kTimeScale;
    if (time.timeScale > 0) timer -= static_cast<float>(time.unscaledDeltaTime);
    if (timerText && timerText->text) timerText->text->text = std::to_string(static_cast<int>(std::max(0.f, timer) + 0.999f));
    if (timerBadge && !timerBadge->ActiveSelf()) timerBadge->SetActive(true);
    if (timer <= 0) EndTimeSpeed();
}

// Leaving the scene ends a running speed-up: the music plays on at its own pitch. A broken
// pinata's take is credited by its OwedReward, which goes with the scene too.
void Pinata::OnDestroy() {
    if (!isActivated) return;
    isActivated = false;
    GetScene().GetTime().timeScale = 1;
    SetMusicPitch(1);
}

bool Pinata::RewardOwed() const { return _owed && _owed->Owing(); }

// The cards and their buttons stop coming: the take is being credited as the game goes away.
void Pinata::StopRewardScreen() {
    CancelInvoke(_cardsCall);
    CancelInvoke(_allowCloseCall);
    canCloseEffect = false;
}

// Going to the background takes the reward for the player: credited and saved now, and the
// speed-up then runs on when the game comes back.
void Pinata::OnApplicationPause(bool paused) {
    if (!paused || !RewardOwed()) return;
    StopRewardScreen();
    _owed->Settle();
    OnCloseInterstitial();
}

// A quit credits the gems and coins (the OwedReward does, after this); the speed-up goes with
// the game.
void Pinata::OnApplicationQuit() {
    if (RewardOwed()) StopRewardScreen();
}

void Pinata::SetMusicPitch(float pitch) {
    auto* sound = Get<SoundManager>();
    // OnDestroy also comes through here, and at the scene's end the sound manager may be destroyed
    // before the pinata.
    if (!sound || sound->IsDestroyed()) return;
    if (platform::Audio* audio = sound->GetAudio()) audio->SetPitch(sound->MusicSource(), pitch);
}

void Pinata::DropPinataHead() {
    // Drops a retry still pending from an earlier call, so only one chain of attempts waits for a
    // free cell.
    CancelInvoke(_headRetry);
    auto* map = Get<Map>();
    Cell* cell = map ? map->GetRndFreeCellTransform() : nullptr;
    if (!cell) {
        _headRetry = Invoke(kHeadRetrySeconds, [this] { DropPinataHead(); });
        return;
    }
    engine::Scene& scene = GetScene();
    // Taken at once, so that other spawners asking for a free cell are not given this one. Each
    // way the box leaves the board sets it back to empty.
    cell->IsEmpty = false;
    engine::Node& node = cell->GetNode()->AddChild("PinataHead");
    node.sizeDelta = {400, 400};
    node.AddImage(pinataHeadSprite);
    node.AddAnimator();
    auto& box = scene.Add<PinataHeadBox>(&node);
    box.pinata = this;
    // The box and its button share a node, so the captured reference lives as long as the button
    // that uses it.
    node.AddButton().AddListener([&box] { box.OnClick_Unbox(); });
    engine::Node& bar = node.AddChild("Progress");
    bar.anchoredPosition = {0, -170};
    bar.sizeDelta = {340, 44};
    bar.AddImage("slider_green").raycastTarget = false;
    bar.image->fillMethod = engine::FillMethod::Horizontal;
    box.progressbar = &bar;
    hooks::PlaySound(scene, Sounds::DropEventBox);
    // In the cell's item place, at a box's size (a little smaller on a tablet's smaller cells).
    cell->TakeItem(node);
    auto* settings = Get<MapSettings>();
    const float scale = MapSettings::GetCrateScale(0) * (settings && IsTabletLike(settings->deviceType) ? 0.8f : 1.f);
    node.localScale = {scale, scale};
    node.SetTrigger("PinataHeadWiggle");
    box.StartTimer();
    // An id is kept instead of a pointer because the box can destroy itself, by timing out or by a
    // tap, without telling the pinata. HeadBox looks the id up each time and returns null once the
    // node is gone or going.
    spawnedPinataHead = node.Id();
}

PinataHeadBox* Pinata::HeadBox() const {
    engine::Node* node = spawnedPinataHead ? GetScene().FindNode(spawnedPinataHead) : nullptr;
    return node && !node->IsBeingDestroyed() ? node->GetComponent<PinataHeadBox>() : nullptr;
}

// A head box still waiting for a free cell keeps waiting: the emptied board gives it one.
void Pinata::DestroyHeadBox() {
    PinataHeadBox* box = HeadBox();
    if (!box) return;
    if (Cell* cell = box->GetNode()->GetComponentInParent<Cell>()) cell->IsEmpty = true;
    GetScene().Destroy(*box->GetNode());
    spawnedPinataHead = 0;
}

void Pinata::OnClick_PinataHead() {
    if (!hooks::IsVideoAvailable(GetScene())) {
        StartEffect();
        return;
    }
    _headVideoPending = true;
    hooks::ShowRewardedVideo(GetScene(), Ads::VideoType::PinataHead);
}

void Pinata::OnPinataHeadVideoWatched() {
    // Only a video asked for by a head box starts the pinata. The flag is cleared first, so a
    // second report for the same request does nothing.
    if (!_headVideoPending) return;
    _headVideoPending = false;
    StartEffect();
}

void Pinata::StartEffect() {
    engine::Scene& scene = GetScene();
    // A head box tapped (or its video watched) while gems fall: the pinata comes after the storm.
    if (hooks::GemStormRaining(scene)) {
        _startAfterStorm = true;
        return;
    }
    hooks::PlaySound(scene, Sounds::AchievementUnlocked);
    Show(pinataParent, true);
    if (pinataParent) pinataParent->SetAsLastSibling();
    Show(darkBackground, true);
    Show(pinataImage, true);
    if (pinataImage && pinataImage->animator) pinataImage->animator->enabled = true;
    Trigger(pinataImage, "Start");
    Show(finger, true);
    Show(pinataText, true);
    Show(tapText, true);
    Trigger(pinataText, "Start");
    Trigger(tapText, "Start");
    if (pinataImage && pinataImage->image) pinataImage->image->raycastTarget = true;

    tapCounter = 0;
    SetSprite(pinataImage, pinataSprites[0]);
    Show(tapToContinueInvisibleBtn, false);
    Show(closeButton, false);
    Show(explosion, false);
    Show(card1, false);
    Show(card2, false);
    Show(tapToContinue, false);
    canTap = true;
    canCloseEffect = false;
    _cardsShown = false;
    ++gameSessionsPinataCount;

    if (hooks::SimpleVersionEnabled(scene)) Show(CoinLabel(), false);
    if (auto* buttons = Get<Ads::VideoButtonsState>()) buttons->CheckVideoAvailability();
    Show(cardCoinsTitle, false);
    Show(cardEventTitle, false);
    Show(cardEventDescription, false);
    if (videoWatchedEffect)
        for (engine::Node* node : videoWatchedEffect->objectsList) Show(node, false);
}

void Pinata::OnTap_Pinata() {
    if (!canTap) return;
    engine::Scene& scene = GetScene();
    const int n = tapCounter;
    ++tapCounter;
    if (clickEffects) clickEffects->SpawnEffect();
    if (n == kTapsToBreak - 1) {
        canTap = false;
        if (pinataImage && pinataImage->image) pinataImage->image->raycastTarget = false;
        Trigger(pinataImage, "SmoothEnd");
        Show(pinataText, false);
        Show(tapText, false);
        hooks::PlaySound(scene, Sounds::OnLevelUp);
        Show(explosion, true);
        Trigger(explosion, "Start");
        Show(finger, false);
        auto* gm = Get<GameManager>();
        const double coins =
            gm && hooks::SimpleVersionEnabled(scene) ? gm->CoinsSec * kSimpleVersionCoinSeconds : 0;
        OwedReward::Of(*this, _owed).Owe(coins, kGems);
        _cardsCall = Invoke(kCardsDelay, [this] { ShowRewardCards(); });
        _allowCloseCall = Invoke(kAllowCloseDelay, [this] { canCloseEffect = true; });
        return;
    }
    if (pinataImage && pinataImage->animator) pinataImage->animator->enabled = false;
    SetSprite(pinataImage, pinataSprites[static_cast<std::size_t>(n + 1)]);
    Show(finger, false);
    hooks::PlaySound(scene, Sounds::Clicker);
    if (pinataImage) {
        scene.Tweens().KillTarget(pinataImage->Id());
        pinataImage->localScale = {1, 1};
        auto seq = scene.Tweens().Sequence();
        seq.Append(scene.Tweens().Scale(*pinataImage, 1.1f, 0.1));
        seq.Append(scene.Tweens().Scale(*pinataImage, 1.f, 0.1));
        seq.SetOwner(*this);
    }
    PlayConfetti();
}

void Pinata::PlayConfetti() {
    if (confettiAnimators.empty()) return;
    engine::Random& random = GetScene().CosmeticRandom();
    // Three independent draws, so the same confetti can come up twice and is then just triggered
    // again. The index relies on Range leaving out its upper bound.
    for (int i = 0; i < 3; ++i) {
        engine::Node* confetti = confettiAnimators[static_cast<std::size_t>(
            random.Range(0, static_cast<int>(confettiAnimators.size())))];
        if (!confetti) continue;
        confetti->SetActive(true);
        confetti->SetTrigger("Start");
        // The node may be gone when the delay ends, so the callback holds its id and looks it up
        // again.
        engine::NodeId id = confetti->Id();
        Invoke(kConfettiSeconds, [this, id] {
            if (engine::Node* node = GetScene().FindNode(id)) node->SetActive(false);
        });
    }
}

// By convention the label is the first child of card1. The pointer is borrowed, as the card owns
// its children, and it is null when there is no card or no child.
engine::Node* Pinata::CoinLabel() const {
    return card1 && !card1->Children().empty() ? card1->Children().front().get() : nullptr;
}

void Pinata::ShowRewardCards() {
    engine::Scene& scene = GetScene();
    for (engine::Node* card : {card1, card2}) {
        if (!card) continue;
        card->SetActive(true);
        SetSprite(card, backCardSpr);
        card->localScale = {0.9f, 0.9f};
        card->SetTrigger("Start");
    }
    Show(tapToContinue, true);
    hooks::PlaySound(scene, Sounds::SuccesfulPurchase);
    Invoke(kFlipDelay, [this] {
        Trigger(card1, "Flip");
        Trigger(card2, "Flip");
        Invoke(kFaceDelay, [this] {
            SetSprite(card1, cardCoins);
            SetSprite(card2, x2TimeSpr);
            Invoke(kLabelsDelay, [this] {
                if (hooks::SimpleVersionEnabled(GetScene())) {
                    engine::Node* label = CoinLabel();
                    auto* gm = Get<GameManager>();
                    // The coins owed since the break, which the take pays.
                    const double coins = RewardOwed() ? _owed->Total().coins
                                         : gm            ? gm->CoinsSec * kSimpleVersionCoinSeconds
                                                         : 0;
                    if (label && label->text) label->text->text = Utilities::NiceCurrencyFormat(coins, 2);
                    Show(label, true);
                }
                Trigger(card1, "Floating");
                Trigger(card2, "Floating");
                Show(cardCoinsTitle, true);
                Show(cardEventTitle, true);
                Show(cardEventDescription, true);
                Invoke(kButtonsDelay, [this] {
                    if (!RewardOwed()) return;  // credited meanwhile: the screen is gone
                    Show(tapToContinueInvisibleBtn, true);
                    Show(closeButton, true);
                    _cardsShown = true;
                });
            });
        });
    });
}

void Pinata::OnClick_TapToContinue() {
    // False until kAllowCloseDelay has passed after the break and false again after payment, so
    // neither an early tap nor a repeated one pays.
    if (!canCloseEffect) return;
    OnCloseInterstitial();
}

// Shared by the single and the doubled payout. It leaves pinataParent alone, because the doubled
// payout still shows its own screen inside it for a while.
void Pinata::HideRewardScreen() {
    _cardsShown = false;
    Show(card1, false);
    Show(card2, false);
    Show(tapToContinue, false);
    Show(darkBackground, false);
    Show(tapToContinueInvisibleBtn, false);
    Show(closeButton, false);
}

void Pinata::OnCloseInterstitial() {
    engine::Scene& scene = GetScene();
    HideRewardScreen();
    StartTimeSpeed(kSpeedUpSeconds);
    if (_owed) _owed->Pay();  // the gems, and in the simple version the coins the card shows
    Show(pinataParent, false);
    hooks::PlaySound(scene, Sounds::GotGift);
    canCloseEffect = false;
    Show(eventStartedAnimator, true);
    if (!hooks::SimpleVersionEnabled(scene)) Trigger(eventStartedAnimator, "Start");
    CancelInvoke(_bannerHide);
    _bannerHide = Invoke(kBannerSeconds, [this] { Show(eventStartedAnimator, false); });
}

void Pinata::OnClick_WatchVideoToDoublePinata() {
    if (!canCloseEffect) return;
    hooks::ShowRewardedVideo(GetScene(), Ads::VideoType::DoublePinata);
}

// One video pays one doubled reward: the cards stop taking "take" taps at once, and the panel's
// own close button only hides the screen sooner.
void Pinata::VideoWatched() {
    if (!canCloseEffect) return;
    canCloseEffect = false;
    if (_owed) _owed->Take();  // the doubled reward below takes its place
    Show(tapToContinueInvisibleBtn, false);
    Show(closeButton, false);
    _videoGrantPending = true;
    if (videoWatchedEffect) videoWatchedEffect->Appear();
    Invoke(kVideoScreenSeconds, [this] { Show(pinataParent, false); });
    OnCloseVideoWatchedEffect();
}

void Pinata::OnCloseVideoWatchedEffect() {
    if (!_videoGrantPending) {
        Show(pinataParent, false);
        return;
    }
    _videoGrantPending = false;
    engine::Scene& scene = GetScene();
    HideRewardScreen();
    // Both parts are doubled, the speed-up's length and the gems, in place of the single reward
    // rather than on top of it.
    StartTimeSpeed(2 * kSpeedUpSeconds);
    if (auto* gm = Get<GameManager>()) gm->AddGems(2 * kGems);
    hooks::PlaySound(scene, Sounds::GotGift);
    canCloseEffect = false;
    GameAnalytics::TrackEvent(scene, "rewarded_shown_pinata");
}

bool Pinata::WaitingForStorm() const {
    return _startAfterStorm || (allowToStartEffect && hooks::GemStormRaining(GetScene()));
}

bool Pinata::IsShowing() const { return pinataParent && pinataParent->ActiveInHierarchy(); }

// The duration replaces whatever was left instead of adding to it: with 10 seconds remaining, a
// new 30-second start runs for 30, not 40.
void Pinata::StartTimeSpeed(float realSeconds) {
    GetScene().GetTime().timeScale = kTimeScale;
    SetMusicPitch(kMusicPitch);
    isActivated = true;
    timer = realSeconds;
}

void Pinata::EndTimeSpeed() {
    if (pinataTimer) {
        pinataTimer->ResetTimer();
        auto* upgrades = Get<Upgrades::UpgradesManager>();
        if (auto* storms = upgrades ? dynamic_cast<Upgrades::MoreStorms*>(upgrades->At(Upgrades::kMoreStormsPosition)) : nullptr)
            storms->OnStormEnded();
        pinataTimer->timer = Interval();
    }
    isActivated = false;
    timer = 0;
    // The countdown leaves the screen with the speed-up rather than standing at 0.
    if (timerText && timerText->text) timerText->text->text.clear();
    if (timerBadge) timerBadge->SetActive(false);
    // Back to the normal speed and pitch, unless another speed-up (a disco bomb) still runs.
    SpeedUps& speedUps = SpeedUps::Of(GetScene());
    GetScene().GetTime().timeScale = speedUps.ClockScaleWithout(GetScene(), "pinata");
    if (!speedUps.PitchHeld(GetScene(), "pinata")) SetMusicPitch(1);
}

void ClickEffects::SpawnEffect() {
    if (!parent) return;
    engine::Scene& scene = GetScene();
    engine::Random& random = scene.CosmeticRandom();
    engine::Node& effect = parent->AddChild("ClickEffect");
    effect.sizeDelta = {90, 90};
    effect.anchoredPosition = {random.Range(xMin, xMax), random.Range(yMin, yMax)};
    effect.AddImage(clickEffect).raycastTarget = false;
    // The rise and the removal below both take kSeconds, so the effect disappears as it reaches
    // kEndHeight.
    scene.Tweens().AnchoredMoveY(effect, kEndHeight, kSeconds).SetOwner(*this);
    engine::NodeId id = effect.Id();
    Invoke(kSeconds, [this, id] {
        if (engine::Node* node = GetScene().FindNode(id)) GetScene().Destroy(*node);
    });
}

}  // namespace Pinata
