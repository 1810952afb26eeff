#pragma once
// The headless frontend: no window, no sound; frames run as fast as the
// machine allows on the injected clock. Tests, CI and the bot use it.
#include "platform/application.h"

namespace eng {

class HeadlessBackend final : public Backend {
public:
    bool Init(World&, std::string*) override { return true; }
    void PumpEvents(World&) override {}
    void Present(World&) override {}
    bool realTime() const override { return false; }
};

}  // namespace eng
