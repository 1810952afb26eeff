#pragma once
// Shows the hall's two groups of video rings by video readiness: the
// furniture-and-segway group exactly while "dj_mfzs" is ready, the
// podium-and-special-car group exactly while "item_mfzs" is ready. Checked
// on start and every 10 s while online; offline both groups are hidden.
#include "platform/fields.h"
#include "platform/object.h"

namespace eng {
template <class T>
class ComponentType;
}  // namespace eng

class UpdateAdShow : public eng::Component {
public:
    static constexpr float kCheckSeconds = 10.0f;

    eng::Ref<eng::GameObject> Segway_FunitureAd;  // may be absent
    eng::Ref<eng::GameObject> Car_CarSpaceAd;     // may be absent
    float checkTime = 0;

    void Start() override;
    void Update() override;
    void CheckReady();

    void VisitFields(eng::FieldVisitor& v) override;
    static void Declare(eng::ComponentType<UpdateAdShow>& t);
};
