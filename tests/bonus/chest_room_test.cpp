// The chest room of the real scene: its prize (gift spoilers, then money),
// the money chests, the keys and their offer, the prize reveal that holds
// the room, and leaving for the podium.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bonus/box_opening_manager.h"
#include "bonus/chest_object_ui.h"
#include "core/economy_manager.h"
#include "core/game_manager.h"
#include "core/pref_store.h"
#include "platform/ui.h"
#include "support/game_fixture.h"
#include "ui/ui_manager.h"

namespace {

constexpr const char* kMoreKeys = "ChestRoom/MoreKeysButton";
constexpr const char* kLeave = "ChestRoom/NoThanksButton";
constexpr float kScale = 2000;

class ChestRoom : public test::GameTest {
protected:
    BoxOpeningManager& room() { return *hub().uiManager->boxOpeningManager; }

    // Opens the room at a scale of 2000 with `gifts` gifts handed out, and
    // waits for its chests to take clicks.
    void Open(int gifts, const eng::SdkConfig& config = {}) {
        OpenStore();
        PrefStore::SetInt("LoopingLevels", 1);
        PrefStore::SetInt("GiftSpoilerIndex", gifts);
        Launch(config);
        // As at a level end: the start screen's buttons have gone with the run.
        hub().uiManager->FadeOutUpgradeButtons();
        hub().uiManager->DisableTutorialItem();
        StepSeconds(0.6f);
        room().MoneyAmountList = {1, 2, 5};
        room().PopulatePanel(kScale);
        ASSERT_TRUE(StepUntil([&] { return Pressable(Path(0)); }, 5)) << "the chests never took clicks";
        events.Clear();
    }
    static std::string Path(size_t k) { return "ChestRoom/Chests/Chest" + std::to_string(k); }
    size_t PrizeChest() {
        for (size_t k = 0; k < room().ChestObjects.size(); ++k)
            if (room().ChestObjects[k]->boxContent == 1) return k;
        ADD_FAILURE() << "no prize chest";
        return 0;
    }
    // A closed chest other than the prize's.
    size_t MoneyChest() {
        for (size_t k = 0; k < room().ChestObjects.size(); ++k)
            if (room().ChestObjects[k]->boxContent == 0 && !room().ChestObjects[k]->IsOpened) return k;
        ADD_FAILURE() << "no closed money chest";
        return 0;
    }
    float Money() { return hub().economyManager->globalMoney; }
};

TEST_F(ChestRoom, OneChestHoldsTheGiftAndTheOthersMoney) {
    Open(0);
    EXPECT_EQ(room().KeyCount, 3);
    EXPECT_EQ(room().PriceImage->sprite(), "gift_spoiler_0");
    std::set<float> amounts;
    int prizes = 0;
    for (auto& chest : room().ChestObjects) {
        if (chest->boxContent == 1) {
            ++prizes;
            EXPECT_EQ(chest->ContentImage->sprite(), "gift_spoiler_0");
            EXPECT_FALSE(chest->MoneyAmountText->gameObject()->activeSelf());
        } else {
            amounts.insert(chest->MoneyAmount);
            EXPECT_EQ(chest->ContentImage->sprite(), room().MoneySprite);
            EXPECT_EQ(chest->MoneyAmountText->text(), EconomyManager::FormatString(chest->MoneyAmount));
        }
    }
    EXPECT_EQ(prizes, 1);
    for (float a : amounts) EXPECT_TRUE(a == 2000 || a == 4000 || a == 10000) << a;

    // The gift pays nothing and is counted; a money chest pays its amount.
    const float money = Money();
    ASSERT_TRUE(Press(Path(PrizeChest())));
    EXPECT_EQ(PrefStore::GetInt("GiftSpoilerIndex"), 1);
    EXPECT_EQ(Money(), money);
    EXPECT_EQ(room().KeyCount, 2);
    const size_t other = MoneyChest();
    EXPECT_FALSE(Pressable(Path(other))) << "the reveal holds the room";
    StepSeconds(2.9f);
    EXPECT_FALSE(Pressable(Path(other)));
    StepSeconds(0.2f);
    ASSERT_TRUE(Pressable(Path(other))) << "3 s after the reveal began";
    const float amount = room().ChestObjects[other]->MoneyAmount;
    ASSERT_TRUE(Press(Path(other)));
    EXPECT_EQ(Money(), money + amount);
    EXPECT_EQ(AnalyticsCount("CollectMoneyFromChest:level_2:-1"), 1u);
}

TEST_F(ChestRoom, OnceTheGiftsAreGoneThePrizeIsMoney) {
    Open(5);
    const size_t prize = PrizeChest();
    ChestObjectUI& chest = *room().ChestObjects[prize];
    EXPECT_TRUE(room().IsPricesEnded);
    EXPECT_EQ(chest.MoneyAmount, kScale * room().MoneyPriceAmount);
    EXPECT_EQ(room().MoneyPriceText->text(), EconomyManager::FormatString(kScale * room().MoneyPriceAmount));
    const float money = Money();
    ASSERT_TRUE(Press(Path(prize)));
    EXPECT_TRUE(room().IsRevealingPrice);
    EXPECT_EQ(Money(), money + kScale * room().MoneyPriceAmount);
    EXPECT_EQ(PrefStore::GetInt("GiftSpoilerIndex"), 5);
}

// The third key on the prize: the offer waits out the reveal (3.5 s); on a
// money chest it comes after 1 s. The leave button follows 2.5 s later.
TEST_F(ChestRoom, TheMoreKeysOfferWaitsForThePrizeReveal) {
    for (bool prizeLast : {true, false}) {
        SCOPED_TRACE(prizeLast ? "prize with the last key" : "money with the last key");
        Open(1);
        for (int k = 0; k < 2; ++k) ASSERT_TRUE(Press(Path(MoneyChest())));
        ASSERT_TRUE(Press(Path(prizeLast ? PrizeChest() : MoneyChest())));
        const float wait = prizeLast ? 3.5f : 1.0f;
        EXPECT_FALSE(room().KeysOwnedPanel->activeSelf() && Pressable(kMoreKeys));
        StepSeconds(wait - 0.1f);
        EXPECT_FALSE(Pressable(kMoreKeys));
        StepSeconds(0.6f);
        EXPECT_TRUE(Pressable(kMoreKeys));
        EXPECT_FALSE(Pressable(Path(MoneyChest()))) << "no keys, no chests";
        EXPECT_FALSE(Pressable(kLeave));
        StepSeconds(2.5f);
        EXPECT_TRUE(Pressable(kLeave));
        Close();
    }
}

// Three keys by video, then every chest: the ninth closes the room by itself
// 2.5 s later and the podium opens; a second visit starts closed again.
TEST_F(ChestRoom, TheNinthChestClosesTheRoom) {
    Open(5);
    const float money = Money();
    float paid = 0;
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 3; ++k) {
            const size_t next = round == 2 && k == 2 ? PrizeChest() : MoneyChest();
            paid += room().ChestObjects[next]->MoneyAmount;
            ASSERT_TRUE(StepUntil([&] { return Pressable(Path(next)); }, 4)) << round << " " << k;
            ASSERT_TRUE(Press(Path(next)));
        }
        if (round < 2) {
            ASSERT_TRUE(StepUntil([&] { return Pressable(kMoreKeys); }, 5));
            ASSERT_TRUE(Press(kMoreKeys));
            ASSERT_TRUE(StepUntil([&] { return room().KeyCount == 3; }, 2)) << "the video pays three keys";
            EXPECT_EQ(AnalyticsCount("MoreKeysButton:level_2"), static_cast<size_t>(round + 1));
        }
    }
    EXPECT_EQ(Money(), money + paid);
    EXPECT_FALSE(room().KeysOwnedPanel->activeSelf());
    StepSeconds(2.4f);
    EXPECT_TRUE(room().gameObject()->activeSelf());
    EXPECT_FALSE(Pressable(kMoreKeys)) << "no offer after the ninth chest";
    StepSeconds(0.2f);
    EXPECT_FALSE(room().gameObject()->activeSelf());
    EXPECT_TRUE(hub().uiManager->greatJobText->activeSelf()) << "the podium";
    for (auto& chest : room().ChestObjects) {
        EXPECT_FALSE(chest->IsOpened);
        EXPECT_EQ(chest->transform().localScale().x, 0.0f);
    }
    EXPECT_EQ(room().OpenedChestsCount, 0);
}

TEST_F(ChestRoom, ABrokenGiftCountReadsAsNoGiftsYet) {
    for (int saved : {-3, 99}) {
        SCOPED_TRACE(saved);
        Open(saved);
        EXPECT_EQ(room().PriceImage->sprite(), "gift_spoiler_0");
        Close();
    }
}

}  // namespace
