#pragma once
// The showroom roster of kept cars. Each kept car is one record in the saved
// string array "CarList" (five integers joined by ";", or "DELETED" for a
// sold car, kept in place so that the other cars' positions stay valid until
// the roster is next saved). Each rebuild turns the records into car objects
// on the hall's podium slots, filling the enabled slots in list order.
//
// Also the paint lists through which every car is painted: a colour number
// of -999 leaves the paint, 0 to 5 is a plain colour of colorList, 6 and
// above a coating texture of coatingList (numbered after the plain colours).
#include <optional>
#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "platform/template.h"
#include "showroom/showroom_car_data.h"

namespace eng {
template <class T>
class ComponentType;
class Renderer;
}  // namespace eng

class AreaBlocker;
class ShowRoomItem;
class UnlockableItem;
enum class CustomizationType;

class ShowroomController : public eng::Component {
public:
    static constexpr const char* kRosterKey = "CarList";
    static constexpr int kPlainColorCount = 6;  // colour numbers below are plain colours
    static constexpr int kUnpainted = -999;
    static constexpr float kConfettiDelay = 0.5f;
    static constexpr float kShowroomUiDelay = 1.0f;

    std::vector<eng::Template> showroomCarPrefabs;  // one car template per model number
    std::vector<eng::Color> colorList;              // plain paint colours (six expected)
    std::vector<std::string> coatingList;           // coating textures painted on cars
    std::vector<std::string> coatingSpriteList;     // coating pictures shown on coating gates
    std::vector<eng::Color> coatingParticleColors;  // one per coating, for the runner's paint particles
    std::vector<eng::Ref<ShowRoomItem>> showroomItems;  // the slots, in filling order
    eng::Ref<ShowRoomItem> targetShowroomItem;  // the slot the next kept car takes, or just took
    eng::Ref<ShowRoomItem> lastFilledShowroomItem;  // filled last by the latest rebuild
    eng::Ref<eng::GameObject> showroomCamera;   // the close-up camera of a showroom car
    std::vector<eng::Ref<AreaBlocker>> areaBlockerList;
    std::vector<eng::Ref<UnlockableItem>> sectionOneRewardedShowrooms;  // unlockable podiums, in offer order
    std::vector<eng::Ref<eng::GameObject>> generatedCarList;  // the cars of the latest rebuild

    // The roster in memory: record texts, tombstones dropped at each rebuild.
    std::vector<std::string> showroomCarData;
    // The readable records of showroomCarData, and where each one stands in
    // it (its indexInSaveData): a record that cannot be read is skipped but
    // keeps its place.
    std::vector<ShowroomCarData> showroomDataList;
    std::vector<int> showroomDataIndices;

    // The candidate of the last reveal and what the level end reads of it.
    std::string newCarCandidate;  // "model;colour;-1;-1;-1"
    bool newCarStored = false;    // the candidate is already in the saved roster
    int newCarModelIndex = -1;
    int newCarColorIndex = -1;
    int newCarRimIndex = -1;
    int newCarSpoilerIndex = -1;
    int newCarWindowIndex = -1;
    bool alreadyHaveCar = false;
    bool showroomFull = false;

    // The looping counter (levels advanced since the first start). Read from
    // the saved value as well as the level manager, so that it is right
    // before the level manager has loaded.
    static int LoopingCounter();
    // Whether a part number is -1 or an entry of the catalogue (any number
    // passes while the hub has no catalogue of that kind).
    static bool PartInRange(CustomizationType type, int index);

    void Awake() override;

    // ---- the rebuild ----
    void InitializeShowroom();
    void RemoveEmptyEntries();
    void GenerateCars();
    // Full rebuild of the hall from the saved roster.
    void SortShowroomCars();

    // ---- the roster ----
    // Prepares the revealed car as the candidate: sets alreadyHaveCar, or
    // the candidate with its target slot, or showroomFull.
    void GenerateShowroomCar(int carIndex, int colorIndex);
    // Stores the candidate and shows it on its slot.
    void SaveNewCarToShowroom();
    // Saves the candidate into the roster at once, as part of the keep that
    // chose it; SaveNewCarToShowroom then only shows it on its slot.
    void StoreNewCar();
    // Marks roster entry i as sold and saves the roster.
    void DeleteCarByIndex(int i);
    // Rewrites one field of roster entry `index` and saves the roster; false
    // (nothing written) when there is no such entry.
    bool ReplaceRecordField(int index, int field, int value);

    // ---- slots ----
    // Re-evaluates which podium slots are open.
    void CheckPodiumStatus();
    // The first slot, in list order, that is enabled and empty, or null.
    ShowRoomItem* GetNextEmptyItem() const;
    // The first unlockable podium whose slot is not enabled yet, or null.
    UnlockableItem* GetNextUnlockablePoduim() const;
    // Gives each car template its model number.
    void IndexShowroomCars();
    // Asks every area blocker to re-check its level.
    void CheckBlockage();

    // Paints renderers by a colour number; true when it was a coating.
    bool PaintRenderers(const std::vector<eng::Ref<eng::Renderer>>& renderers, int colorID) const;

    // Deferred steps of a keep.
    void LatePopShowroomItemConfetti();
    void LateCallShowroomUI();

    void VisitFields(eng::FieldVisitor& v) override;
    // A hall needs its slots and the six plain colours the colour numbers
    // count on.
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<ShowroomController>& t);

private:
    // Why a parsed record cannot be shown, or empty when it can.
    std::string RecordProblem(const ShowroomCarData& data) const;
    void SaveRoster();
    // Makes the car of parsed record k and puts it on the next free slot;
    // false when no slot is free.
    bool PlaceRecord(size_t k);
    // The hall shows exactly what a rebuild from the roster in memory would.
    bool HallInRosterOrder() const;
};
