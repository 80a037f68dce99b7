#include "app/trace/TraceFile.h"

#include <algorithm>
#include <cmath>

namespace GlimmoApp {

namespace {

// Times are sums of frame deltas ("2.499999999999996" after 150 frames of 1/60 s); a reader
// wants the microsecond they stand for.
double Microseconds(double seconds) {
    return std::round(seconds * 1e6) / 1e6;
}

}  // namespace

bool TraceFile::Keeps(std::string_view kind) {
    return std::find(Kinds.begin(), Kinds.end(), kind) != Kinds.end();
}

TraceFile::TraceFile(const std::filesystem::path& file) : _path(file), _lines(file) {}

void TraceFile::Write(const Engine::TraceRecord& record) {
    if (!Keeps(record.Kind)) {
        return;
    }
    Engine::TraceRecord shown = record;
    shown.Stamp.RealTime = Microseconds(record.Stamp.RealTime);
    shown.Stamp.GameTime = Microseconds(record.Stamp.GameTime);
    _lines.Write(shown);
}

}  // namespace GlimmoApp
