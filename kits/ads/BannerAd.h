#pragma once
#include <memory>

#include "kits/ads/FirstNetworkAd.h"

namespace ads {

// The first network's banner: a strip at the top (or bottom) of the screen. It is drawn while
// it is loaded and shown (Show before the advert arrived shows it on arrival); Hide takes it
// away. A tap leads to the advertised game's store page (events opening, left application).
class BannerAd : public FirstNetworkAd {
public:
    static std::shared_ptr<BannerAd> Create(std::string unitId, AdSize size, AdPosition position);
    ~BannerAd() override;

    void LoadAd(const AdRequest& request) { StartLoad(request); }
    void Show();
    void Hide();
    // Hidden and forgotten; a new request is needed to show it again.
    void Destroy();

    bool visible() const { return wanted_ && IsLoaded(); }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

private:
    BannerAd(std::string unitId, AdSize size, AdPosition position);
    void OnLoaded() override;
    void Draw();

    AdSize size_;
    AdPosition position_;
    int id_;
    bool wanted_ = false;
};

}  // namespace ads
