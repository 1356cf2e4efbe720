// Joins the meta panel to the game: the game's meta hooks (`init`, `points`, `autoDaily`), the
// usage ping at start-up, and what the screens take from the layer (the menu bar, the share
// button and the block of the maker's games). The game speaks in its own records (MetaInit with
// look palettes); the panel in the layer's (looks of the catalogue); this is where one becomes the
// other.
#pragma once

#include <memory>
#include <string>

#include "meta/panel/meta_panel.h"
#include "race/game_hooks.h"
#include "ui/screens/meta_links.h"

namespace host {

class MetaBridge final : public race::GameMeta, public race::GamePing, public ui::MetaLinks {
 public:
  // `http` may be null (no ping is sent then).
  MetaBridge(meta::MetaPanel& panel, platform::KeyValueStore& store, platform::HttpClient* http,
             const platform::Clock& clock, std::string serverBase)
      : panel_(panel), store_(store), http_(http), clock_(clock), serverBase_(std::move(serverBase)) {}

  void init(race::MetaInit init) override;
  void points(int n) override { panel_.points(n); }
  void autoDaily() override { panel_.autoDaily(); }
  void usagePing(const std::string& gameId) override;

  overlay::ElementPtr menuBar() override { return panel_.menuBar(); }
  overlay::ElementPtr shareButton(const std::string& text) override { return panel_.shareButton(text); }
  overlay::ElementPtr moreGames() override { return panel_.moreGames(); }

 private:
  meta::MetaPanel& panel_;
  platform::KeyValueStore& store_;
  platform::HttpClient* http_;
  const platform::Clock& clock_;
  std::string serverBase_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace host
