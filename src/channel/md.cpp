#include "channel/md.h"

#include "platform/channel_sdk.h"

void MD::AddMd(std::string_view eventId) { eng::ChannelSdk::Get().ReportEvent(eventId); }
