#pragma once
// Installs every engine service into a world, in the order the frame needs:
// input first (touches, then UI presses), physics, tweens, media, web
// requests, then the two SDKs.
namespace eng {

class EventLog;
class World;
struct SdkConfig;

void InstallEngineServices(World& world, const SdkConfig& sdk, EventLog* events);
// Every engine component type that scene files may name.
void RegisterEngineComponents();

}  // namespace eng
