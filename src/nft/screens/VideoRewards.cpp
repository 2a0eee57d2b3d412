/*
 * Pays the player for rewarded videos, in minted tokens or in ETH, and shows a returning player
 * the project's burned count. Both video classes register their payout in Awake; a tap only asks
 * for the video, and the payout runs when the reward arrives. Token rewards draw on an allowance
 * kept in the prefs, which Update refills through network time requests. The ETH payout opens the
 * top-up screen, calls the service and closes the wait with the outcome. Callbacks that wait for
 * an answer hold a weak reference to `_life` and stop if their component has gone.
 */
#include "nft/screens/VideoRewards.hpp"

#include "ads/AdsManager.hpp"
#include "core/FeatureHooks.hpp"
#include "core/Sounds.hpp"
#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "nft/BLOCKCHAIN.hpp"
#include "nft/GamePanel.hpp"
#include "nft/MarketPanel.hpp"
#include "nft/NetTime.hpp"
#include "nft/NftUi.hpp"
#include "nft/NiceTime.hpp"
#include "nft/UserManager.hpp"
#include "platform/Clock.hpp"
#include "platform/Prefs.hpp"
#include "platform/Services.hpp"

namespace Vantor {

namespace {

platform::Prefs* PrefsOf(const engine::Component& c) { return c.GetScene().Services().prefs; }

}  // namespace

// --- WatchVideoForNFT ---

void WatchVideoForNFT::Awake() {
    Ads::AdsManager::OfferReward(GetScene(), Ads::VideoType::GetNFT, [this] { VideoWatchedCallback(); });
    OnClick(button, [this] { OnClick_WatchVideo(); });
}

void WatchVideoForNFT::Start() {
    platform::Prefs* prefs = PrefsOf(*this);
    // A missing key means a full allowance, and a stored number outside 0..10 is pulled into
    // range. This must come before LoadRefillTime, which tests the count for 0.
    availableNFTs = prefs ? std::clamp(prefs->GetInt(kAvailableKey, kVideos), 0, kVideos) : kVideos;
    LoadRefillTime();
    ShowCounter();
    if (prefs && prefs->GetInt(kWatchedTotalKey, 0) > 0) SetShown(finger, false);
}

void WatchVideoForNFT::ShowCounter() { SetText(counterText, std::to_string(availableNFTs) + "/" + std::to_string(kVideos)); }

// The count is not touched here: it drops in VideoWatchedCallback, so a video that earns no reward
// costs nothing.
void WatchVideoForNFT::OnClick_WatchVideo() {
    if (availableNFTs <= 0) return;
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    hooks::ShowRewardedVideo(GetScene(), Ads::VideoType::GetNFT);
}

void WatchVideoForNFT::VideoWatchedCallback() {
    if (availableNFTs <= 0) return;  // a late reward of a period already spent pays nothing more
    --availableNFTs;
    platform::Prefs* prefs = PrefsOf(*this);
    // The new count is set before anything else is started; the Save at the end writes it together
    // with the watched total.
    if (prefs) prefs->SetInt(kAvailableKey, availableNFTs);
    SaveRefillTime();
    ShowCounter();
    if (auto* board = Get<GamePanel>()) board->Mint();
    if (prefs) {
        prefs->SetInt(kWatchedTotalKey, prefs->GetInt(kWatchedTotalKey, 0) + 1);
        prefs->Save();
    }
    SetShown(finger, false);
    // Update shows the countdown only when this flag is set and the count is 0, so the last video
    // of a period has to set it.
    if (availableNFTs == 0) isTimerActivated = true;
}

// Both readings must be taken together, since SecondsLeft measures the time passed since `_netAt`
// from `_realAt`.
void WatchVideoForNFT::NetAnswered(platform::DateTime now) {
    _asking = false;
    _netAt = now;
    _realAt = GetTime().realtimeSinceStartup;
}

// Dates the end of the period by network time. With a stored end of 10:00, a reward at 12:00 moves
// it to 20:00, and one at 13:00 leaves it there.
void WatchVideoForNFT::SaveRefillTime() {
    auto* net = Get<NetTime>();
    // Set before the early return, so that a reward arriving while another request is open stays
    // owed and Update asks again.
    _refillTimeOwed = true;
    if (!net || _asking) return;
    _asking = true;
    std::weak_ptr<int> life = _life;
    net->GetNetTime([this, life](platform::DateTime now) {
        // `_life` dies with the component, so an expired reference means `this` must not be
        // touched.
        if (life.expired()) return;
        NetAnswered(now);
        _refillTimeOwed = false;
        // The first video of a period starts it; the later ones keep its end.
        if (now > timeToNextAvailableNFT) timeToNextAvailableNFT = now.AddHours(kRefillHours);
        const platform::Clock* clock = GetScene().Services().clock;
        platform::Prefs* prefs = PrefsOf(*this);
        if (clock && prefs) {
            prefs->SetString(kNextKey, timeToNextAvailableNFT.ToStoredText(*clock));
            prefs->Save();
        }
    });
}

// Restores the end of the period after a start and has the network judge it. An unreadable date
// leaves the member as it was, and no check is made.
void WatchVideoForNFT::LoadRefillTime() {
    const platform::Clock* clock = GetScene().Services().clock;
    platform::Prefs* prefs = PrefsOf(*this);
    if (!clock || !prefs || !prefs->HasKey(kNextKey)) {
        // Spent with no refill time stored (the network never answered): the period starts now.
        if (availableNFTs == 0) SaveRefillTime();
        return;
    }
    auto stored = platform::DateTime::FromStoredText(prefs->GetString(kNextKey), *clock);
    if (!stored) {
        GetScene().GetLog().Warning("WatchVideoForNFT: the stored \"NextAvailableNFTForVideo\" is not a date; it is ignored");
        return;
    }
    timeToNextAvailableNFT = *stored;
    CheckRefill();
}

// Refills only when the network time is strictly past the end. This also tops up a partly used
// allowance, for example 7 back to 10. Otherwise the timer flag is set even with videos left,
// which is harmless because Update also requires a count of 0.
void WatchVideoForNFT::CheckRefill() {
    auto* net = Get<NetTime>();
    if (!net || _asking) return;
    _asking = true;
    std::weak_ptr<int> life = _life;
    net->GetNetTime([this, life](platform::DateTime now) {
        if (life.expired()) return;
        NetAnswered(now);
        if ((now - timeToNextAvailableNFT).TotalSeconds() > 0) Refill();
        else isTimerActivated = true;
    });
}

// The end of the period stays in the past here; that is what makes the next reward's
// SaveRefillTime start a new one.
void WatchVideoForNFT::Refill() {
    availableNFTs = kVideos;
    isTimerActivated = false;
    if (platform::Prefs* prefs = PrefsOf(*this)) {
        prefs->SetInt(kAvailableKey, kVideos);
        prefs->Save();
    }
    ShowCounter();
}

// If the network said 12:00:00 at real time 100, then at real time 160 it is taken to be 12:01:00,
// and an end of 20:00:00 gives 28740 seconds. The result goes negative once the end has passed;
// before the first answer there is none.
std::optional<double> WatchVideoForNFT::SecondsLeft() const {
    if (!_netAt) return std::nullopt;
    const platform::DateTime netNow = _netAt->AddSeconds(GetTime().realtimeSinceStartup - _realAt);
    return (timeToNextAvailableNFT - netNow).TotalSeconds();
}

void WatchVideoForNFT::Update() {
    const double now = GetTime().realtimeSinceStartup;
    const bool counting = isTimerActivated && availableNFTs == 0;
    if (counting) {
        const std::optional<double> left = SecondsLeft();
        SetText(timerText, left ? NiceTime::HoursMinutes(platform::TimeSpan::FromSeconds(std::max(0.0, *left))) : "");
        SetSprite(button, "button_video_gray");
        // The countdown ran out: the network says whether the period is over.
        if (left && *left <= 0 && now >= _nextAsk) {
            // Both requests in this method share `_nextAsk`, so after either one the next waits at
            // least 5 seconds instead of going out every frame.
            _nextAsk = now + kNetRetrySeconds;
            CheckRefill();
        }
    } else {
        if (!TextOf(timerText).empty()) SetText(timerText, "");
        // Gray while nothing is left or no video is ready (a tap would do nothing).
        const bool ready = availableNFTs > 0 && hooks::IsVideoAvailable(GetScene());
        SetSprite(button, ready ? "button_video" : "button_video_gray");
    }
    // A reward whose refill time the network has not dated yet asks again.
    if (_refillTimeOwed && !_asking && now >= _nextAsk) {
        _nextAsk = now + kNetRetrySeconds;
        SaveRefillTime();
    }
}

// --- AddEthAnimation ---

void AddEthAnimation::Awake() {
    OnClick(okButton, [this] { OnClick_OK(); });
}

bool AddEthAnimation::IsOpen() const { return IsShown(panel); }

// The OK button stays hidden until StopAnimation, so the player cannot dismiss the panel with it
// while the payment is open.
void AddEthAnimation::StartAnimation() {
    _running = true;
    SetShown(panel, true);
    SetText(description, "Approve the game contract");
    SetShown(cube, true);
    SetShown(okButton, false);
    StartMintLoadingSound(*this);
    for (engine::Node* mark : stepMarks) SetShown(mark, true);
    Animate(0);
}

// Each step schedules the next one 0.2 seconds later and shows step % 4 dots, so step 5 shows one.
// After 120 steps, about 24 seconds, the text stands still, but the panel keeps waiting for
// StopAnimation.
void AddEthAnimation::Animate(int step) {
    // Dropping the pending call keeps a restarted animation from running two chains at once.
    if (_text) CancelInvoke(_text);
    _text = {};
    if (step >= kTextRounds * 4) return;
    SetText(loadingText, "Awaiting signature" + std::string(static_cast<std::size_t>(step % 4), '.'));
    _text = Invoke(kTextPeriod, [this, step] { Animate(step + 1); });
}

void AddEthAnimation::StopAnimation(bool added) {
    _running = false;
    // Without this the pending step would write the waiting text again after it is cleared below.
    if (_text) CancelInvoke(_text);
    _text = {};
    SetText(description, added ? "+" + amount + " ETH added successfully!" : "The ETH could not be added. Try again later.");
    SetShown(cube, false);
    SetShown(okButton, true);
    SetText(loadingText, "");
    StopMintLoadingSound(*this);
    for (engine::Node* mark : stepMarks) SetShown(mark, true);
}

void AddEthAnimation::OnClick_OK() {
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    SetShown(panel, false);
}

// --- WatchVideoForETH ---

void WatchVideoForETH::Awake() {
    Ads::AdsManager::OfferReward(GetScene(), Ads::VideoType::GetETH, [this] { GiveETH(); });
    OnClick(button, [this] { OnClick_Watch(); });
}

void WatchVideoForETH::OnClick_Watch() {
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    hooks::ShowRewardedVideo(GetScene(), Ads::VideoType::GetETH);
}

// Needs a user token; without one nothing is paid and the screen stays closed. Once the request is
// out, success and failure both end in StopAnimation, which brings the OK button back.
void WatchVideoForETH::GiveETH() {
    auto* client = Get<BLOCKCHAIN>();
    auto* users = Get<UserManager>();
    if (!client || !users || !users->userData || users->userData->user_token.empty()) {
        GetScene().GetLog().Warning("Vantor: ETH for a video needs the player's wallet; nothing was added");
        return;
    }
    // Opened before the request, so that StopAnimation in the answer comes after the start.
    if (ethScreen) ethScreen->StartAnimation();
    std::weak_ptr<int> life = _life;
    client->PayForToken(
        users->userData->user_token, tier,
        [this, life](const PayForTokenResponse&) {
            if (life.expired()) return;
            ++_topUps;
            if (ethScreen) ethScreen->StopAnimation(true);
            if (auto* market = Get<MarketPanel>()) market->UpdateBalance();
        },
        [this, life](const ServiceFailure& failure) {
            if (life.expired()) return;
            // Looked up again rather than captured, because the client found at the start may be
            // gone when the answer comes.
            if (auto* c = Get<BLOCKCHAIN>()) c->ShowError(failure);
            if (ethScreen) ethScreen->StopAnimation(false);
        });
}

// --- NftWelcomeBack ---

void NftWelcomeBack::Awake() {
    OnClick(closeButton, [this] { Hide(); });
}

void NftWelcomeBack::Start() { Check(); }

void NftWelcomeBack::OnApplicationPause(bool paused) {
    // Back from the background inside the layer counts as entering it.
    if (paused) StoreQuitTime();
    else Check();
}

void NftWelcomeBack::OnApplicationQuit() { StoreQuitTime(); }

// Runs on pause as well as on quit, since a system may end a paused app without a further call.
// Saved at once for the same reason.
void NftWelcomeBack::StoreQuitTime() {
    const platform::Clock* clock = GetScene().Services().clock;
    platform::Prefs* prefs = PrefsOf(*this);
    if (!clock || !prefs) return;
    prefs->SetString("QuitTime", clock->LocalNow().ToStoredText(*clock));
    prefs->Save();
}

void NftWelcomeBack::Check() {
    const platform::Clock* clock = GetScene().Services().clock;
    platform::Prefs* prefs = PrefsOf(*this);
    if (!clock || !prefs) return;
    // Stays 0 when no quit time is stored or it cannot be read, so a first visit shows nothing.
    // Exactly 60 seconds away is not enough either.
    _absence = 0;
    if (prefs->HasKey("QuitTime"))
        if (auto quit = platform::DateTime::FromStoredText(prefs->GetString("QuitTime"), *clock))
            _absence = (clock->LocalNow() - *quit).TotalSeconds();
    if (_absence > kMinimumAbsence) AskProject();
}

// Asks the service for current project details, retrying every second while the user has no
// project id. `_asking` covers both the wait and the request.
void NftWelcomeBack::AskProject() {
    auto* users = Get<UserManager>();
    auto* client = Get<BLOCKCHAIN>();
    if (!client || _asking) return;
    if (!users || !users->project || users->project->project_id.empty()) {
        // Until the account has a project: one retry at a time, however often the check runs.
        _asking = true;
        Invoke(kProjectRetry, [this] {
            // Cleared first, or the guard at the top of AskProject would end the retry.
            _asking = false;
            AskProject();
        });
        return;
    }
    _asking = true;
    std::weak_ptr<int> life = _life;
    client->GetProjectDetails(users->project->project_no, [this, life](const Project& project) {
        if (life.expired()) return;
        _asking = false;
        // The project is captured by copy because this runs a second later, after the answer's
        // reference may have ended.
        Invoke(kShowDelay, [this, project] {
            Show(project.burned_count);
            if (auto* users = Get<UserManager>()) users->UpdateProject(project);
        });
    });
}

// Schedules 21 text updates at once. With 50 burned, update 7 comes at 0.35 seconds and shows 50 *
// 7 / 20 = 17; update 20 shows exactly 50. Multiplying before dividing matters: 50 / 20 * 20 would
// end at 40.
void NftWelcomeBack::Show(int burned) {
    SetShown(panel, true);
    hooks::PlaySound(GetScene(), Sounds::OpenPanel);
    // The burned total counts up from 0 over a second.
    constexpr int kSteps = 20;
    for (int i = 0; i <= kSteps; ++i) {
        Invoke(kCountSeconds * i / kSteps, [this, burned, i] {
            SetText(burnedCountText, std::to_string(burned * i / kSteps));
        });
    }
}

void NftWelcomeBack::Hide() {
    PlayNftSound(*this, static_cast<int>(Sounds::ButtonClick));
    SetShown(panel, false);
}

bool NftWelcomeBack::IsOpen() const { return IsShown(panel); }

}  // namespace Vantor
