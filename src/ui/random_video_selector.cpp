/*
 * Hands the player the clip at a stored index, then advances the index in a circle: three clips
 * give 0, 1, 2, 0.
 */
#include "ui/random_video_selector.h"

void RandomVideoSelector::SelectRandomVideo() {
    if (videoList.empty()) return;
    if (selectedVideoIndex < 0 || selectedVideoIndex >= static_cast<int>(videoList.size())) selectedVideoIndex = 0;
    if (eng::VideoPlayer* player = videoPlayer.get()) player->SetClip(videoList[static_cast<size_t>(selectedVideoIndex)]);
    selectedVideoIndex = (selectedVideoIndex + 1) % static_cast<int>(videoList.size());
}
