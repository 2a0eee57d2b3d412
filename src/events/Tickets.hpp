#pragma once

#include <optional>

#include "core/VideoType.hpp"
#include "engine/SingletonBehaviour.hpp"
#include "platform/DateTime.hpp"

namespace engine {
class Node;
}

namespace Tickets {

class FastForwardTime;
class DropWeaponBox;
class MagnetMerge;
class FasterWeaponDrop;
class ClaimTicketsEffect;

// The ticket balance, its labels and the tickets entry point. The balance is stored under
// "TicketsCount" at every change and read back when the scene starts.
class Tickets : public engine::SingletonBehaviour<Tickets> {
public:
    static constexpr const char* kCountKey = "TicketsCount";
    static constexpr int kClaimTickets = 5;
    static constexpr int kEntryPointLevel = 3;  // shown above this minion index

    int ticketsCount = 0;
    engine::Node* topText = nullptr;
    engine::Node* panelText = nullptr;
    engine::Node* shopText = nullptr;
    engine::Node* notificationIcon = nullptr;
    engine::Node* ticketsButton = nullptr;
    engine::Node* eventsUI = nullptr;
    engine::Node* spendingPanel = nullptr;
    engine::Node* ClaimTicketsText = nullptr;
    engine::Node* exclamation = nullptr;
    engine::Node* claimButton = nullptr;  // its animator: "StartRotate", "StopRotate"
    engine::Node* claimTicketIcon = nullptr;
    FastForwardTime* fastForwardTime = nullptr;
    DropWeaponBox* dropWeaponBox = nullptr;
    MagnetMerge* magnetMerge = nullptr;
    FasterWeaponDrop* fasterWeaponDrop = nullptr;
    ClaimTicketsEffect* claimEffect = nullptr;

    void Awake() override;
    void Start() override;

    void AddTickets(int n);
    // Spends n tickets; refuses (false, nothing spent) a price above the balance or below 0.
    bool DecreaseTicketsCount(int n);
    int GetTicketsCount() const { return ticketsCount; }
    void OnClaimTicket();
    void OnTimerEnded();
    void HighlightClaimButtonIfAvailable();
    engine::Node* GetTicketsCountTopText() const { return topText; }
    void OnNewMinion(int level);

    void OnClick_OpenPanel();
    void OnClick_ClosePanel();
    bool IsPanelOpen() const;

private:
    void RefreshLabels();
    // The spend buttons follow the balance while the panel shows: a claim lights them, a spend
    // greys what it no longer pays for.
    void ColourSpendButtons();
    void ShowEntryPointIfReached();
    void Store();
};

// The 12-hour claim of five tickets. Its lock ("TimeToNextTicket") is restored at start.
class Timer : public engine::SingletonBehaviour<Timer> {
public:
    static constexpr const char* kNextTicketKey = "TimeToNextTicket";
    static constexpr double kClaimHours = 12;

    engine::Node* timerText = nullptr;
    engine::Node* nextTicketIn = nullptr;
    engine::Node* claimTicketButton = nullptr;
    std::string claimTicketColorfulSpr = "button_claim_ticket";
    std::string claimTicketGraySpr = "button_claim_ticket_gray";
    platform::DateTime timeToGiveTicket;
    bool isActivated = false;

    void Start() override;
    void Update() override;

    void Init();
    void StartTimer();
    void OnClick_Claim();
    bool IsActivated() const { return isActivated; }
    double SecondsLeft() const;

private:
    void ActivateClaimButton();
    void Lock();
};

// The result panel that shows "+n" and counts the tickets into the top label. Tickets that come
// while the panel still shows others are added to them, and tickets shown or counting when the
// game leaves the scene (quit, background, another scene) go into the balance then.
class ClaimTicketsEffect : public engine::SingletonBehaviour<ClaimTicketsEffect> {
public:
    engine::Node* watchedPanelResult = nullptr;
    engine::Node* iconAnimator = nullptr;
    engine::Node* ticketsCountAnimator = nullptr;
    engine::Node* ticketsCountText = nullptr;
    bool canReceiveTickets = true;
    int ticketsToAdd = 0;  // shown on the panel, not yet received

    void Activate(int ticketsCount);
    void OnClick_Nice();
    bool IsShown() const;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void CreditPending();
    int _counting = 0;  // received, being counted into the top label
};

// One ticket per rewarded video, five in a row, then a 3-hour lock stored in
// "TimeToAllowUserWatchVideoForTicket"; a start with no lock in force offers five.
class TicketForVideo : public engine::SingletonBehaviour<TicketForVideo> {
public:
    static constexpr int TICKETS_LIMIT = 5;
    static constexpr double HOURS_TO_ALLOW_WATCH_AGAIN = 3;
    static constexpr const char* kUnlockKey = "TimeToAllowUserWatchVideoForTicket";
    static constexpr double kStartDelay = 0.5;
    static constexpr Ads::VideoType kVideoType = Ads::VideoType::Ticket;

    engine::Node* icon = nullptr;
    engine::Node* ticketsCount = nullptr;
    engine::Node* timerText = nullptr;
    engine::Node* watchButtonImg = nullptr;
    engine::Node* noVideoNote = nullptr;  // shown while videos are left but none is ready
    std::string greenSpr = "button_video";
    std::string graySpr = "button_video_gray";
    int availableTickets = TICKETS_LIMIT;
    platform::DateTime timeToAllowUserWatchVideoForTicket;

    void Start() override;
    void Update() override;
    void OnClick_Watch();
    void OnVideoWatched();

private:
    void SetAvailable(bool available);
    // Green only while a video is left and one is ready; otherwise grey, and the note says why.
    void ShowLook();
    bool _locked = false;
    int _shownLook = -1;  // 1 green, 0 grey, -1 not shown yet
};

// The status row of a running ticket booster: name, icon and minutes:seconds left.
class TicketActivated : public engine::Component {
public:
    engine::Node* nameText = nullptr;
    engine::Node* timerText = nullptr;
    engine::Node* iconImage = nullptr;
    engine::Node* useTicketButton = nullptr;
    engine::Node* activeTicketObject = nullptr;
    bool isActivated = false;
    float timer = 0;

    void ActivateTicket(const std::string& name, float seconds, const std::string& icon);
    void Update() override;
};

}  // namespace Tickets
