#pragma once
// Video buttons that are there only while their video is: the holder shows
// its own object exactly when the channel video `adName` is ready.
// ADisReady checks when enabled and, while online, every 10 s of game time;
// ADisReady2 only when enabled. A holder that hid its own object gets no
// updates, so it stays hidden until something enables it again.
#include <string>

#include "platform/fields.h"
#include "platform/object.h"

class ADisReady : public eng::Component {
public:
    static constexpr float kCheckSeconds = 10;

    float checkTime = 0;  // game seconds since the last check
    std::string adName;

    void OnEnable() override;
    void Update() override;
    void Check();

    void VisitFields(eng::FieldVisitor& v) override { eng::Field(v, "adName", adName); }
};

class ADisReady2 : public eng::Component {
public:
    std::string adName;

    void OnEnable() override;

    void VisitFields(eng::FieldVisitor& v) override { eng::Field(v, "adName", adName); }
};
