#pragma once
#include <string>

namespace client {

// Whether a sound file holds what a player can play, judged from its content: a RIFF WAVE
// file with a sound format and some sound data, or an MP3 file (an ID3 tag or an MPEG audio
// frame at its start). The player itself reports nothing when it cannot play a file.
bool IsPlayableSound(const std::string& path);

} // namespace client
