#pragma once
// A special car of the hall unlocked by rewarded videos: it stands as a dark
// silhouette until two "item_mfzs" videos have been watched in its ring, one
// per visit (the count, 0 to 2, is saved under unlockAreaName +
// "_TotalRewardWatch" and shown as "n/2"). Then its real materials come back
// and it wears the parts saved under its own specialCarID. Selling it returns
// it to the silhouette with the count and its parts reset.
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/render.h"

namespace eng {
template <class T>
class ComponentType;
class Image;
class Text;
}  // namespace eng

class ShowRoomItem;
class ShowroomCarEntity;

class UnlockCarRV : public eng::Component {
public:
    static constexpr int kVideosToUnlock = 2;
    static constexpr const char* kVideoKey = "item_mfzs";

    eng::Ref<ShowRoomItem> targetShowroomItem;   // the slot the special car stands on
    eng::Ref<ShowroomCarEntity> carReference;    // the special car
    std::vector<eng::Ref<eng::GameObject>> rims; // the car's rim objects; 0 is its own
    std::string unlockAreaName;
    std::string prefsKey;                        // unlockAreaName + "_TotalRewardWatch"
    eng::Ref<eng::GameObject> fillObject;
    eng::Ref<eng::Image> fillImage;
    eng::Ref<eng::GameObject> customizationAreaHolder;  // shown only while the car is real
    float fillTime = 1.5f;
    float filltimeSpent = 0;
    bool timerStarted = false;
    eng::Ref<eng::Text> rewardWatchTimeText;     // "count/2"
    eng::Ref<eng::Renderer> frontLightRenderer;
    eng::Ref<eng::Renderer> backLightRenderer;
    eng::Ref<eng::Renderer> otherGlassRenderer;
    eng::Ref<eng::Renderer> doorGlassRenderer;
    std::vector<eng::Ref<eng::Renderer>> otherRenderers;
    std::vector<eng::Ref<eng::Renderer>> paintableRenderers;
    eng::MaterialPtr silhouetteMaterial;
    // The real materials, saved on creation.
    eng::MaterialPtr frontLightDefaultColor;
    eng::MaterialPtr backlLightDefaultColor;
    eng::MaterialPtr glassRendererDefaultColor;
    eng::MaterialPtr otherRendererDefaultColor;
    eng::MaterialPtr paintableRendererDefaultColor;
    bool rewardCalled = false;  // this visit's fill asked for its video
    int currentRewardWatchCount = 0;
    bool isSold = false;        // not used

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

    // Saves the real materials and shows the silhouette; a count of 2
    // unlocks at once.
    void Initialize();
    void CallRewarded();
    void OnRewardedCompleted();
    // The real car: materials back, parts from its saved string, the slot taken.
    void UnlockCar();
    // The special car standing here was sold: its parts and its video count
    // start over in the store. Called inside the sale's transaction, so the
    // money and the car's return to locked are saved together.
    void SaveSpecialCarSold();
    // Shows the sold car as it stands again: own rims, parts reset (saving
    // them again, which is harmless when the sale saved them already).
    void OnSpecialCarSold();
    void SetSilhouette();

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<UnlockCarRV>& t);

private:
    void ShowCount();
    void PaintSilhouette();
    void SetSlotCollider(bool on);
};
