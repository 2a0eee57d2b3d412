/*
 * Builds the classic scene's NFT objects, wires them together, and adds developer actions and a
 * JSON dump of their state. Build loads the settings first, because the service client and the
 * default project come from them, then makes the manager and the two screens. The wallet button is
 * not made at that point: the manager gets MakeWallet as a template and calls it when it drops the
 * button. The unpacking screen has to exist before the pack offer, which keeps a pointer to it.
 * Actions and dump look their components up in the scene at each call.
 */
#include "nft/classic/NftClassicModule.hpp"

#include <memory>

#include <nlohmann/json.hpp>

#include "core/Cell.hpp"
#include "core/Map.hpp"
#include "core/MinionsManager.hpp"
#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "feature/DevActions.hpp"
#include "feature/PanelParts.hpp"
#include "nft/BLOCKCHAIN.hpp"
#include "nft/NftUi.hpp"
#include "nft/ServiceSettings.hpp"
#include "nft/UserManager.hpp"
#include "nft/classic/OpenOrloButton.hpp"
#include "nft/classic/VantorTestManager.hpp"
#include "nft/classic/WatchToGetNFT.hpp"
#include "persistence/Tuning.hpp"
#include "platform/Services.hpp"

namespace Vantor {

namespace {

using engine::Node;
using Json = nlohmann::json;
namespace parts = feature::parts;

// Makes the button under the cell's node with its card and finger hidden. DropWallet then hands
// the node to the cell and sets its start height; ShowCard and ShowFinger reveal the two parts
// later.
OpenOrloButton& MakeWallet(Cell& cell, int nftScene) {
    Node& node = cell.GetNode()->AddChild("Wallet");
    node.sizeDelta = {130, 130};
    node.AddImage("button_purple");
    auto& wallet = cell.GetScene().Add<OpenOrloButton>(&node);
    wallet.nftScene = nftScene;
    node.AddButton().AddListener([&wallet] { wallet.OnClick_Open(); });
    parts::Label(node, "Text", parts::Term(cell.GetScene(), "Wallet"), 26, {120, 40}, {0, 0}).text->bold = true;
    Node& card = parts::Picture(node, "Card", "card_back", {60, 76}, {48, 48});
    card.AddAnimator();
    wallet.card = &card;
    // The count is a child of the card, so it shows and hides with it.
    wallet.cardsCountText = &parts::Label(card, "Count", "", 26, {56, 40}, {0, 0});
    card.SetActive(false);
    wallet.finger = &parts::Picture(node, "Finger", "finger", {80, 80}, {40, -60});
    wallet.finger->SetActive(false);
    return wallet;
}

// Needs the MinionsManager and its discovery screen; without either, no WatchToGetNFT is added
// here. The component goes on the managers node, not on the box, because its Update must run while
// the box is hidden to notice the screen opening.
void BuildPackOffer(engine::Scene& scene, Node& managers, UnlockNFT& unlock) {
    auto* minions = scene.Get<MinionsManager>();
    Node* discovery = minions ? minions->newMinionPanel : nullptr;
    if (!discovery) return;
    auto& offer = scene.Add<WatchToGetNFT>(&managers);
    // Below "tap to continue", clear of the weapon's name and the hide-known toggle; taps beside
    // its button still reach the discovery screen.
    Node& box = parts::Picture(*discovery, "NftPackOffer", "panel_dark", {660, 140}, {0, -525});
    box.AddAnimator();
    offer.offer = &box;
    offer.discoveryScreen = discovery;
    offer.description = &parts::Label(box, "Description", "", 24, {460, 56}, {70, 34});
    offer.staticIcon = &parts::Picture(box, "Icon", "crate_gift", {120, 120}, {-260, 0});
    offer.mintButton = &parts::Button(box, "MintButton", parts::kVideoSprite, {280, 66}, {70, -32}, {},
                                      parts::Term(scene, "GET NFT"));
    parts::RegisterVideoButton(scene, *offer.mintButton);
    // The spinner has the button's own position, {70, -32}, since the two are shown in turn: the
    // button while the pack is offered, the spinner while it is minted.
    offer.loading = &parts::Picture(box, "Loading", "circle", {60, 60}, {70, -32});
    offer.loading->SetActive(false);
    offer.unlockNFT = &unlock;
    box.SetActive(false);
}

// Pack and token share one spot, {0, 20}, and start hidden; UnlockNFT::Show brings them on in
// turn.
UnlockNFT& BuildUnlockScreen(engine::Scene& scene, Node& managers) {
    auto& unlock = scene.Add<UnlockNFT>(&managers);
    Node* window = nullptr;
    // Panel fills in window through its parameter, so it must run before the parts below are added
    // to *window.
    Node& screen = parts::Panel(scene, "UnlockNFT", {600, 700}, window);
    screen.SetLayer(parts::kDiscoveryLayer);
    unlock.screen = &screen;
    parts::Label(*window, "Title", parts::Term(scene, "NFT PACK"), 44, {540, 70}, {0, 280}).text->bold = true;
    unlock.packAnimator = &parts::Picture(*window, "Pack", "gift_box", {300, 300}, {0, 20});
    unlock.packAnimator->AddAnimator();
    unlock.tokenAnimator = &parts::Picture(*window, "Token", "minion_4", {260, 260}, {0, 20});
    unlock.tokenAnimator->AddAnimator();
    // A child of the token picture, so Show can set the name at once and it stays unseen until the
    // token appears.
    unlock.tokenName = &parts::Label(*unlock.tokenAnimator, "Name", "", 30, {520, 50}, {0, -190});
    unlock.packAnimator->SetActive(false);
    unlock.tokenAnimator->SetActive(false);
    return unlock;
}

// Works without settings too: with an empty assets path or an unreadable file no BLOCKCHAIN is
// added here and projectId is not set, but the manager and the screens are still built. Without a
// client, MintNow returns early and leaves the pending count as it was.
void Build(engine::Scene& scene, Node& managers, const Tuning& tuning) {
    const std::string& assets = scene.Services().assetsDir;
    std::string error;
    std::optional<ServiceSettings> settings;
    if (!assets.empty()) {
        settings = ServiceSettings::LoadFile(assets + "/nft-service.json", &error);
        if (!settings)
            scene.GetLog().Error("Vantor: cannot read " + assets + "/nft-service.json (" + error +
                                 "); the wallet is not made in the background until the file is mended");
    }
    // Has to happen before BLOCKCHAIN is constructed from the settings below, or the client would
    // be given the file's addresses.
    if (settings) settings->PointAt(scene.Services().serviceUrl);

    if (!scene.Get<UserManager>()) scene.Add<UserManager>(&managers);
    if (settings && !scene.Get<BLOCKCHAIN>()) scene.Add<BLOCKCHAIN>(*settings);

    auto& manager = scene.Add<VantorTestManager>(&managers);
    // The bounds 0 and 2 are the first and last TestCase values; a case added to the enum needs
    // the upper bound raised as well.
    manager.testCase = static_cast<TestCase>(tuning.Int("nft.TestCase", static_cast<int>(TestCase::WalletAndMint), 0, 2));
    if (settings) manager.projectId = settings->defaultProjectId;
    if (auto* map = scene.Get<Map>()) manager.cell = map->CellAt(tuning.Int("nft.WalletCell", 3, 0, 14));
    // Only stored here. DropWallet calls it with the free cell, and the lambda adds the index of
    // the scene the button will load.
    manager.walletTemplate = [](Cell& cell) -> OpenOrloButton& { return MakeWallet(cell, kNftSceneIndex); };

    // The developer's lines of the account (its public address and first token): not shown in play.
    Node& log = scene.Root().AddChild("VantorLog");
    log.sizeDelta = {0, 0};
    manager.walletLogText = &parts::Label(log, "Wallet", "", 20, {700, 30}, {0, 0});
    manager.mintLogText = &parts::Label(log, "Mint", "", 20, {700, 30}, {0, -30});
    log.SetActive(false);

    UnlockNFT& unlock = BuildUnlockScreen(scene, managers);
    // DropWallet holds the first hint back while this screen is active.
    manager.newNFTDiscovered = unlock.screen;
    BuildPackOffer(scene, managers, unlock);
}

VantorTestManager& RequireManager(engine::Scene& scene) {
    return feature::Require<VantorTestManager>(scene, "the NFT layer's classic hooks (VantorTestManager)");
}

void AddDevActions(std::vector<feature::DevAction>& actions) {
    actions.push_back({"nft_setup_now", "runs the NFT layer's background set-up now (account, first token, wallet button)",
                       [](engine::Scene& s, const Json&) { RequireManager(s).RunSetUp(); }});
    actions.push_back({"nft_drop_wallet", "tries to drop the wallet button onto its board cell (retried every 5 s while taken)",
                       [](engine::Scene& s, const Json&) { RequireManager(s).TryToDropWallet(); }});
    actions.push_back({"nft_open_wallet", "taps the wallet button on the board: opens the NFT layer",
                       [](engine::Scene& s, const Json&) {
                           OpenOrloButton* wallet = RequireManager(s).Wallet();
                           if (!wallet) throw feature::DevError("the wallet button is not on the board");
                           wallet->OnClick_Open();
                       }});
    actions.push_back({"nft_pack_offer", "shows the NFT pack offer in the discovery screen as a discovery above level 3 does",
                       [](engine::Scene& s, const Json&) {
                           auto& offer = feature::Require<WatchToGetNFT>(s, "the NFT pack offer (WatchToGetNFT)");
                           if (!offer.discoveryScreen || !offer.discoveryScreen->ActiveInHierarchy())
                               throw feature::DevError("the discovery screen is not open");
                           // ShowPanel fills in the offer but does not activate its box. In play
                           // Update does that after its level check, which this action skips.
                           if (offer.offer) offer.offer->SetActive(true);
                           offer.ShowPanel();
                       }});
    actions.push_back({"nft_pack_watch", "taps the NFT pack offer's video button",
                       [](engine::Scene& s, const Json&) {
                           auto& offer = feature::Require<WatchToGetNFT>(s, "the NFT pack offer (WatchToGetNFT)");
                           if (!offer.OfferShown()) throw feature::DevError("the NFT pack offer is not shown");
                           offer.OnClick_WatchVideoToGetNFT();
                       }});
}

// Parts that are absent are written as null so that their keys stay: the whole block without a
// manager, walletCell without a cell, wallet before the drop.
void Dump(engine::Scene& scene, Json& out) {
    auto* manager = scene.Get<VantorTestManager>();
    if (!manager) {
        out["nftClassic"] = nullptr;
        return;
    }
    Json j;
    j["setUpDelay"] = manager->SetUpDelay();
    j["setUpStarted"] = manager->SetUpStarted();
    j["hasAccount"] = manager->HasAccount();
    j["pendingMints"] = manager->PendingMints();
    j["mintsInFlight"] = manager->MintsInFlight();
    j["walletCell"] = manager->cell ? Json(manager->cell->CellIndex) : Json();
    j["walletRetryPending"] = manager->RetryPending();
    if (OpenOrloButton* wallet = manager->Wallet())
        j["wallet"] = {{"path", wallet->GetNode()->Path()},
                       {"cards", wallet->cardsCount},
                       {"cardShown", wallet->CardShown()},
                       {"fingerShown", wallet->FingerShown()}};
    else
        j["wallet"] = nullptr;
    if (auto* offer = scene.Get<WatchToGetNFT>())
        j["packOffer"] = {{"state", offer->StateName()}, {"shown", offer->OfferShown()}};
    else
        j["packOffer"] = nullptr;
    // Unlike wallet and packOffer, this key is left out altogether when the component is absent.
    if (auto* unlock = scene.Get<UnlockNFT>())
        j["unpacking"] = {{"showing", unlock->Showing()}, {"timesShown", unlock->TimesShown()}, {"token", unlock->LastToken()}};
    out["nftClassic"] = std::move(j);
}

}  // namespace

feature::Module NftClassicModule() { return {"nft classic", Build, AddDevActions, Dump}; }

}  // namespace Vantor
