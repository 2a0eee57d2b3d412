/*
 * Hands out pictures by URL, from a shared store when the URL is known and otherwise by download
 * and decode. GetSprite passes each download through a small closure that first stores the result
 * and then runs the callback. The closures hold the store and the component's life weakly, because
 * answers can come after the scene has ended.
 */
#include "nft/ImagesCache.hpp"

#include "engine/Game.hpp"
#include "engine/Log.hpp"
#include "engine/Scene.hpp"
#include "nft/BLOCKCHAIN.hpp"
#include "platform/PictureDecoder.hpp"
#include "platform/Services.hpp"

namespace Vantor {

namespace {

// Held by the game so the pictures outlive the scene.
struct ProcessImages {
    std::shared_ptr<ImagesCache::Store> store = std::make_shared<ImagesCache::Store>();
};

}  // namespace

void ImagesCache::Awake() {
    // Swaps the component's own store for the game's, so what was added before Awake is not
    // carried over.
    if (engine::Game* game = GetScene().GetGame()) _store = game->Process<ProcessImages>().store;
}

const ImagesCache::Item* ImagesCache::Find(const std::string& url) const {
    for (const Item& item : _store->items)
        if (item.url == url) return &item;
    return nullptr;
}

void ImagesCache::AddItem(const std::string& url, SpritePtr sprite) {
    _store->items.push_back({url, std::move(sprite)});
}

void ImagesCache::GetSprite(const std::string& url, std::function<void(SpritePtr)> callback) {
    if (const Item* item = Find(url)) {
        // The entry may hold nullptr from an earlier failure. The sprite goes by value, so the
        // callback may add entries even if that moves the vector.
        if (callback) callback(item->sprite);
        return;
    }
    auto* client = Get<BLOCKCHAIN>();
    if (!client) {
        GetScene().GetLog().Error("ImagesCache: no BLOCKCHAIN in this scene for url: " + url);
        return;
    }
    std::weak_ptr<Store> store = _store;
    auto keep = [store, url, callback = std::move(callback)](SpritePtr sprite) {
        // Stored before the callback runs, so a request made inside it for the same URL is already
        // answered.
        if (auto alive = store.lock()) alive->items.push_back({url, sprite});
        if (callback) callback(sprite);
    };
    platform::PictureDecoder* decoder = GetScene().Services().pictures;
    engine::Log* log = &GetScene().GetLog();
    std::weak_ptr<bool> life = _life;
    client->DownloadSprite(url, [decoder, log, life, url, keep = std::move(keep)](SpritePtr sprite) {
        if (!sprite || !decoder) {
            // Without a decoder the downloaded sprite is kept as it came, still encoded.
            keep(std::move(sprite));
            return;
        }
        // The picture is decoded once, here; one that does not decode is no picture.
        decoder->Decode(sprite->format, sprite->data, url,
                        [sprite, log, life, url, keep](platform::PictureDecoder::Result result) {
                            if (life.expired()) return;  // the scene ended meanwhile
                            if (!result.picture) {
                                log->Error("ImagesCache: the picture cannot be shown (" + result.error +
                                           ") for url: " + url);
                                keep(nullptr);
                                return;
                            }
                            // Works on a copy, so the downloaded sprite itself is left unchanged.
                            auto decoded = std::make_shared<Sprite>(*sprite);
                            decoded->data.clear();  // the pixels are what is kept
                            decoded->picture = std::move(result.picture);
                            keep(std::move(decoded));
                        });
    });
}

}  // namespace Vantor
