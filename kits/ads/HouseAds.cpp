/*
 * Holds a fixed list of our own games' adverts and hands them out in rotation. Next() picks an
 * entry from All() with the counter in turn(), which every caller shares, so a request from one
 * place moves the rotation on for the others. ResetForTests() puts the counter back to the first
 * game.
 */
#include "kits/ads/HouseAds.h"

namespace ads {

namespace {
std::size_t& turn() {
    static std::size_t t = 0;
    return t;
}
}  // namespace

const std::vector<HouseAd>& HouseAds::All() {
    using engine::Color;
    // Built on the first call and kept until the program ends, so the references Next() returns
    // stay valid.
    static const std::vector<HouseAd> games = {
        {"Mudline Haulers", "Deliver the load. Lose the mud.", "com.quarrowfen.mudline", HouseAdScene::Hills,
         Color(0.35f, 0.62f, 0.92f, 1), Color(0.93f, 0.86f, 0.70f, 1), Color(0.42f, 0.30f, 0.18f, 1),
         Color(0.90f, 0.55f, 0.10f, 1)},
        {"Scrapyard Derby", "Last wreck rolling wins.", "com.quarrowfen.scrapyard", HouseAdScene::Arena,
         Color(0.20f, 0.16f, 0.30f, 1), Color(0.95f, 0.45f, 0.20f, 1), Color(0.30f, 0.28f, 0.26f, 1),
         Color(0.85f, 0.15f, 0.12f, 1)},
        {"Frostpass Rally", "Ice. Speed. Nerve.", "com.quarrowfen.frostpass", HouseAdScene::Snow,
         Color(0.10f, 0.25f, 0.55f, 1), Color(0.75f, 0.88f, 0.98f, 1), Color(0.92f, 0.95f, 1.00f, 1),
         Color(0.10f, 0.55f, 0.85f, 1)},
        {"Dune Runner 4x4", "Outrun the storm.", "com.quarrowfen.dunerunner", HouseAdScene::Dunes,
         Color(0.95f, 0.55f, 0.25f, 1), Color(1.00f, 0.85f, 0.55f, 1), Color(0.86f, 0.66f, 0.38f, 1),
         Color(0.25f, 0.55f, 0.20f, 1)},
    };
    return games;
}

const HouseAd& HouseAds::Next() {
    const auto& games = All();
    // The counter steps after use and only its remainder is taken: with four games, calls give
    // entries 0, 1, 2, 3, then 0 again.
    return games[turn()++ % games.size()];
}

void HouseAds::ResetForTests() { turn() = 0; }

}  // namespace ads
