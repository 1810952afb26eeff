#pragma once
// The showroom's two video offers on the floor: the cosmetics and segway
// offer ("dj_mfzs") and the podium-slot offer ("item_mfzs") are shown
// exactly while their video is ready, checked on start and every 10 s of
// game time while online. Offline at start both are hidden. Either object
// may be absent.
#include <string_view>

#include "channel/ad_data.h"
#include "platform/fields.h"
#include "platform/object.h"

class UpdateAdShow : public eng::Component {
public:
    static constexpr float kCheckSeconds = 10;
    static constexpr std::string_view kFurnitureVideo = ADData::dj_mfzs;
    static constexpr std::string_view kCarSpaceVideo = ADData::item_mfzs;

    eng::Ref<eng::GameObject> Segway_FunitureAd;
    eng::Ref<eng::GameObject> Car_CarSpaceAd;
    float checkTime = 0;

    void Start() override;
    void Update() override;
    void Check();

    void VisitFields(eng::FieldVisitor& v) override {
        eng::Field(v, "Segway_FunitureAd", Segway_FunitureAd);
        eng::Field(v, "Car_CarSpaceAd", Car_CarSpaceAd);
    }
};
