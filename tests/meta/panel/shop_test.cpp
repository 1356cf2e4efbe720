// The shop: buying, putting looks on and off, the effect choice and what each sub-view lists.
#include "panel_rig.h"

namespace meta::testing {
namespace {

// The memory store behind a disk that takes a set number of writes more and then refuses them.
class WritesRunOut final : public platform::KeyValueStore {
 public:
  explicit WritesRunOut(platform::MemoryStore& inner) : inner_(inner) {}
  std::optional<std::string> get(const std::string& key) override { return inner_.get(key); }
  void set(const std::string& key, const std::string& value) override {
    // Throws before the inner store is touched, so a refused write leaves the earlier value in
    // place. Only set() uses up the allowance; reading and removing stay free.
    if (writesLeft <= 0) throw platform::StoreError("disk full");
    --writesLeft;
    inner_.set(key, value);
  }
  void remove(const std::string& key) override { inner_.remove(key); }
  std::vector<std::string> keys() override { return inner_.keys(); }

  // Practically unlimited until a test lowers it, so starting the panel and preparing the state
  // cannot run out.
  int writesLeft = 1 << 30;

 private:
  platform::MemoryStore& inner_;
};

class Shop : public PanelRig {
 protected:
  // Goes from the name's element up to the nearest enclosing card. Null when the name is not shown
  // or is shown outside a card.
  overlay::Element* card(const std::string& name) {
    overlay::Element* label = find(name);
    return label ? label->closest([](const overlay::Element& e) { return e.hasClass("lm-card"); }) : nullptr;
  }
  // Reads what the card offers, such as a price, "Use" or "Using", from its last child. When that
  // child has no text of its own, the text comes from its own last child. A missing card gives a
  // readable string, so the comparison fails with a message instead of following a null pointer.
  std::string control(const std::string& name) {
    overlay::Element* c = card(name);
    if (!c) return "(no card)";
    const overlay::Element* last = c->children().back().get();
    return last->text().empty() && !last->children().empty() ? last->children().back()->text() : last->text();
  }
};

TEST_F(Shop, BuyingWithExactlyThePriceOwnsAndWearsTheLook) {
  start("2027-01-20");
  setGems(300);
  panel->open("shop");
  EXPECT_EQ(control("Aurora kart paint"), "300");
  act("buy", "aurora-kart");
  EXPECT_EQ(panel->store->s.gems, 0);
  EXPECT_TRUE(panel->store->owns("aurora-kart"));
  EXPECT_EQ(panel->toasts().back(), "Aurora kart paint is yours!");
  ASSERT_FALSE(applied.empty());
  EXPECT_EQ(applied.back(), (std::pair<std::string, std::optional<std::string>>{"kart", "aurora-kart"}));
  EXPECT_EQ(control("Aurora kart paint"), "Using");
  EXPECT_TRUE(card("Aurora kart paint")->hasClass("on"));
  // The same buy again (a repeated click) charges nothing.
  setGems(300);
  // The full price is there again, so it is owning the look, and not a lack of gems, that prevents
  // the charge.
  act("buy", "aurora-kart");
  EXPECT_EQ(panel->store->s.gems, 300);
}

TEST_F(Shop, APurchaseIsStoredWholeOrNotAtAll) {
  WritesRunOut disk(kv);
  // Has to come before start(), which hands the store to the panel.
  storeInUse = &disk;
  start("2027-01-20");
  setGems(300);
  panel->open("shop");
  disk.writesLeft = 1;  // the payment and the look must go in that one write
  act("buy", "aurora-kart");
  // Read from `kv` beneath the failing store, so this is what was really written and not what the
  // panel holds in memory.
  const PlayerState saved = parsePlayerState(kv.values.at("lumora.lm.skidlark"));
  EXPECT_EQ(saved.gems, 0);
  EXPECT_EQ(saved.inv, std::vector<std::string>{"aurora-kart"});

  // With no write left at all, the stored record keeps the gems and lacks the look.
  disk.writesLeft = 1;
  // setGems() saves, which takes the one write allowed, so the purchase after it has none. The
  // stored 400 gems show that this save went through.
  setGems(400);
  act("buy", "ember-kart");
  const PlayerState unchanged = parsePlayerState(kv.values.at("lumora.lm.skidlark"));
  EXPECT_EQ(unchanged.gems, 400);
  EXPECT_EQ(unchanged.inv, std::vector<std::string>{"aurora-kart"});
  panel.reset();  // its last try at the owed write goes to `disk`, which goes with this test
}

TEST_F(Shop, BuyingWithOneGemTooFewChangesNothing) {
  start("2027-01-20");
  setGems(299);
  panel->open("shop");
  // A copy of the whole state, so the comparison after the refused purchase covers every compared
  // field and not only the gems.
  const PlayerState before = panel->store->s;
  act("buy", "aurora-kart");
  EXPECT_EQ(panel->store->s, before);
  EXPECT_EQ(panel->toasts().back(), "Not enough gems yet. Claim your daily gift and season rewards.");
  EXPECT_TRUE(applied.empty());
}

TEST_F(Shop, UsingTakesTheKartPaintOffAndTheCardReadsUse) {
  start("2027-01-20");
  setGems(300);
  panel->open("shop");
  act("buy", "aurora-kart");
  ASSERT_TRUE(click("Using"));
  EXPECT_EQ(applied.back(), (std::pair<std::string, std::optional<std::string>>{"kart", std::nullopt}));
  // Taking the paint off erases the slot's entry instead of leaving an empty one.
  EXPECT_EQ(panel->store->s.eq.count("kart"), 0u);
  EXPECT_EQ(control("Aurora kart paint"), "Use");
  // The purchase used all 300 gems, so putting an owned look back on has to be free.
  act("equip", "aurora-kart");
  EXPECT_EQ(control("Aurora kart paint"), "Using");
}

TEST_F(Shop, DeluxeAndSupporterLooksAreEveryonesAndListedUnderLooks) {
  start("2027-01-20");
  panel->open("shop");
  // Nothing was bought and no gems were given, so "Use" in place of a price shows that the look is
  // already available.
  EXPECT_EQ(control("Supporter kart paint"), "Use");
  EXPECT_EQ(control("Spring deluxe boost trail"), "Use");
  EXPECT_EQ(card("Spring kart paint"), nullptr) << "a season's own looks are not in the looks sub-view";
}

TEST_F(Shop, SeasonSubViewMarksRunningSeasonRewardsAndSellsPastOnes) {
  start("2027-01-20");
  panel->open("shop");
  ASSERT_TRUE(click("Seasons"));
  EXPECT_NE(find("Winter (now)"), nullptr);
  EXPECT_EQ(control("Winter kart paint"), "Season reward");
  EXPECT_EQ(control("Winter night boost trail"), "Season reward");
  EXPECT_EQ(control("Autumn night kart paint"), "350");
  // 6 + 8 × 4 = 38 cards, so a look added to a season or a new season changes this number.
  EXPECT_EQ(texts("lm-cardname").size(), 6u + 8u * 4u) << "winter's six, then four looks of each other season";
}

TEST_F(Shop, EffectsListOnlyTheRunningGoldenEffectAndTheChoiceClearsAnEffectLook) {
  start("2027-01-20");
  panel->open("shop");
  ASSERT_TRUE(click("Effects"));
  EXPECT_NE(card("Golden winter effect"), nullptr);
  EXPECT_EQ(card("Golden autumn effect"), nullptr);
  EXPECT_NE(card("Supporter sparkle"), nullptr);
  EXPECT_TRUE(find("This season")->hasClass("on"));

  // `fx` holds one value at a time: a look's id, "off" or "auto". Each choice therefore replaces
  // the one before, and the "This season" button is marked only for "auto".
  act("equip", "fx-winter-gold");
  EXPECT_EQ(panel->store->s.fx, "fx-winter-gold");
  EXPECT_EQ(control("Golden winter effect"), "Using");
  EXPECT_FALSE(find("This season")->hasClass("on"));
  ASSERT_TRUE(click("Off"));
  EXPECT_EQ(panel->store->s.fx, "off");
  EXPECT_EQ(control("Golden winter effect"), "Use");

  act("equip", "fx-supporter");
  // Taking an effect look off goes back to "auto", the season's effect, and not to the "off"
  // chosen earlier.
  ASSERT_TRUE(click("Using"));
  EXPECT_EQ(panel->store->s.fx, "auto");
  EXPECT_TRUE(find("This season")->hasClass("on"));
}

TEST_F(Shop, SwatchesLastWhileTheShopIsOpenAndAreLetGoWhenItCloses) {
  start("2027-01-20");
  auto swatchOf = [&](const std::string& id) {
    const overlay::Element* e = ui->root().findByAttr("data-swatch-look", id);
    return e ? e->image() : nullptr;
  };
  panel->open("shop");
  std::shared_ptr<const overlay::Image> aurora = swatchOf("aurora-kart");
  ASSERT_NE(aurora, nullptr);
  EXPECT_EQ(aurora->width(), MetaPanel::kCardSwatch);
  act("buy", "no-such-look");  // an action rebuilds the view whole
  // Compares the image pointers, so an equal picture painted a second time would fail.
  EXPECT_EQ(swatchOf("aurora-kart"), aurora) << "the rebuilt view shows the swatch already painted";
  // A new day (or a new calendar) rebuilds the catalogue, and its swatches are painted anew.
  ASSERT_TRUE(panel->setNow("2027-06-20"));
  panel->open("shop");
  ASSERT_NE(swatchOf("aurora-kart"), nullptr);
  // `aurora` still holds the old image, so its address cannot have been reused and a different
  // pointer really means a new swatch.
  EXPECT_NE(swatchOf("aurora-kart"), aurora);
  // Closed, the panel keeps none of them; the next visit paints them again.
  const std::weak_ptr<const overlay::Image> kept = swatchOf("aurora-kart");
  aurora.reset();
  panel->close();
  // The clock stands still during these frames, so letting go of the images must not depend on
  // time passing. `kept` is a weak pointer and does not keep the image alive itself.
  for (int i = 0; i < 3; ++i) panel->frame(clock.monotonicMs());
  EXPECT_TRUE(kept.expired());
  panel->open("shop");
  EXPECT_NE(swatchOf("aurora-kart"), nullptr);
}

TEST_F(Shop, ShopTabLastsForTheRun) {
  start();
  panel->open("shop");
  ASSERT_TRUE(click("My key"));
  panel->close();
  panel->open("shop");
  // The panel object is the same one throughout, so the tab has to survive close() and an open()
  // that names only the shop.
  EXPECT_EQ(panel->shopTab, "key");
  EXPECT_TRUE(find("My key")->hasClass("on"));
}

}  // namespace
}  // namespace meta::testing
