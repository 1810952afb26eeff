#pragma once
// The glove selection panel of the start screen: one button per glove skin.
// An owned skin is chosen with a tap; a locked one is won by the
// "skin_mfzs" video and chosen at once. Ownership and the choice persist
// (see glove_ownership.h); the hands of the runner wear the chosen skin.
// While the panel is open the runner camera turns to the hands.
#include <vector>

#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
class Image;
}  // namespace eng

class GloveSelectionHandler : public eng::Component {
public:
    static constexpr const char* kVideoKey = "skin_mfzs";

    // Ownership flags, one per skin; the editor's values are the skins
    // owned from the start (1).
    std::vector<int> ActivatedList;
    std::vector<eng::Ref<eng::Image>> GloveButtonSelectedImages;  // the chosen skin's highlight
    std::vector<eng::Ref<eng::Image>> GloveButtonPurchaseImages;  // lock or video badge; may be empty
    int gloveID = 0;  // the skin being chosen or won
    // The panel object that OpenPanel and ClosePanel show and hide.
    eng::Ref<eng::GameObject> selectionPanel;

    void Awake() override;

    // Ownership from the store over the editor's flags; badges of owned
    // skins hidden; the chosen skin highlighted.
    void LoadGloves();
    // A skin button: choose an owned skin, or win a locked one by video.
    void GloveSelected(int GloveID);
    // Grants and chooses skin gloveID.
    void RewardedGlove();
    void PanelActivated();
    void PanelDeactivated();
    // The entry button and the panel's close button.
    void OpenPanel();
    void ClosePanel();

    int SkinCount() const { return static_cast<int>(ActivatedList.size()); }

    void VisitFields(eng::FieldVisitor& v) override;
    void CheckRules(eng::RuleChecker& r) const override;
    static void Declare(eng::ComponentType<GloveSelectionHandler>& t);

private:
    void Highlight(int skin, bool on);
    void PutOnHands(int skin);
};
