#pragma once
#include <cstddef>
#include <string_view>

// A walk over the markers of a JPEG file that decodes nothing: it finds the picture's size
// and counts its scans, so that a picture can be judged before the decoder spends any time
// on it.
namespace platform {

struct JpegMarkers {
    bool Frame = false;  // the file starts a picture and holds a frame header before any scan
    int Width = 0;       // from the first frame header
    int Height = 0;
    int Scans = 0;       // start-of-scan markers up to the end of the picture (or of the file)
};

// Walks the markers the way the decoder meets them: segments are skipped by their length,
// the entropy-coded data after each scan header (stuffed bytes and restart markers
// included) up to the next marker, and stray bytes between markers up to the next 0xFF.
// The walk ends at the end-of-image marker, at the end of the bytes or where a segment is
// cut short. A file that does not start with a start-of-image marker, or that holds a
// second one, has no Frame.
JpegMarkers WalkJpegMarkers(std::string_view bytes);

} // namespace platform
