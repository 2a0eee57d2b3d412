#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/SingletonBehaviour.hpp"
#include "nft/Sprite.hpp"

namespace Vantor {

// Every token and project picture downloaded in this run, by exact URL, in the order they
// arrived; no limit and no eviction. The entries live as long as the game (process data of the
// engine's Game); a scene without a game keeps its own.
//
// A failed download is kept as "no picture" too, so it is not asked for again. Two requests for
// the same URL before the first download ends both download; both results are added and the
// first entry answers later lookups.
class ImagesCache final : public engine::SingletonBehaviour<ImagesCache> {
public:
    struct Item {
        std::string url;
        SpritePtr sprite;  // nullptr: no picture
    };
    struct Store {
        std::vector<Item> items;
    };

    void Awake() override;
    std::string TypeName() const override { return "ImagesCache"; }

    // A known URL answers at once; otherwise the picture is downloaded through the scene's
    // BLOCKCHAIN, decoded through the host's picture decoder, and the callback runs when it is
    // ready (it is not called should the scene end first). Callers that may be destroyed meanwhile guard their callback.
    void GetSprite(const std::string& url, std::function<void(SpritePtr)> callback);
    void AddItem(const std::string& url, SpritePtr sprite);
    const std::vector<Item>& items() const { return _store->items; }

private:
    const Item* Find(const std::string& url) const;

    std::shared_ptr<Store> _store = std::make_shared<Store>();
    std::shared_ptr<bool> _life = std::make_shared<bool>(true);  // a decode answering late checks it
};

}  // namespace Vantor
