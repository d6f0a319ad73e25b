/*
 * Builds the JSON the page receives for window sizes, positions and monitors. Window values become
 * physical pixels by multiplying by the scale factor and rounding, while monitor values pass
 * through as stored.
 */
#include "shell/sets/window/geometry_json.hpp"

#include <cmath>

namespace tv::sets {

namespace {

// Rounds to the nearest whole number, with halves going away from zero; for example, 101 logical
// at scale 1.5 is 151.5, which gives 152.
long long physical(double logical, double scale) { return std::llround(logical * scale); }

}  // namespace

shell::Json physical_size(shell::LogicalSize size, double scale) {
  return {{"width", physical(size.width, scale)}, {"height", physical(size.height, scale)}};
}

shell::Json physical_position(shell::LogicalPosition position, double scale) {
  return {{"x", physical(position.x, scale)}, {"y", physical(position.y, scale)}};
}

shell::Json monitor_json(const shell::platform::Monitor& m) {
  return {{"name", m.name},
          {"size", {{"width", m.bounds.width}, {"height", m.bounds.height}}},
          {"position", {{"x", m.bounds.x}, {"y", m.bounds.y}}},
          {"workArea",
           {{"position", {{"x", m.work_area.x}, {"y", m.work_area.y}}},
            {"size", {{"width", m.work_area.width}, {"height", m.work_area.height}}}}},
          {"scaleFactor", m.scale_factor}};
}

}  // namespace tv::sets
