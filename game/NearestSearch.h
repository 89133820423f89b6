// NearestSearch.h -- TNearestSearch: the rule of the target and planet searches (distance, limit,
// tie-break), the one that the plain scans of TGame and the sector index both answer with.
#pragma once

#include "engine/types/qxTypes.h"
#include "game/GameTypes.h"

#include <cstdint>

// The searches count only what lies nearer than this.
constexpr double SearchDistance = SectorSizeD;

// Candidates are offered one by one, each with its place in the scan order: for a target search
// players 0..7 and each player's ships in list order, for a planet search the orbit order. The
// search keeps the nearest candidate strictly within SearchDistance and, among equal distances,
// the one earliest in the scan, in whatever order the candidates are offered. Distances are
// squared in double, so that ties and the limit compare exactly; a NaN distance never wins.
class TNearestSearch {
  public:
    // The squared plane distance from `from` to (x, y). The game's results depend on its exact
    // arithmetic: keep the order of the operations.
    static double DistSqr(TVector2f from, float x, float y) {
        const double dx = static_cast<double>(x) - from.x, dy = static_cast<double>(y) - from.y;
        return dx * dx + dy * dy;
    }
    static double DistSqr(TVector2f from, TVector2f to) { return DistSqr(from, to.x, to.y); }

    // Offers the candidate at place `order` of the scan (>= 0), d = DistSqr away. True when it
    // is the nearest so far.
    bool Offer(double d, int32_t order) {
        if (!(d < Dist || (d == Dist && BestOrder >= 0 && order < BestOrder))) return false;
        Dist = d;
        BestOrder = order;
        return true;
    }
    // The place of the nearest candidate so far; -1 while none lies within SearchDistance.
    int32_t Best() const { return BestOrder; }

  private:
    double Dist = SearchDistance * SearchDistance;
    int32_t BestOrder = -1;
};
