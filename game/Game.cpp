// TGame: creation, teardown and the queries.
#include "game/Game.h"

#include "engine/math/GameMath.h"
#include "game/Globals.h"
#include "game/NearestSearch.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace {
// The model's name of a planet type: its display name with every word capitalised ("Gas Giant").
std::string ModelTypeName(const char* displayName) {
    std::string name = displayName;
    // A word starts at index 0 or after a space. The cast to unsigned char is needed because
    // toupper is undefined for negative char values.
    for (size_t i = 0; i < name.size(); ++i)
        if (i == 0 || name[i - 1] == ' ')
            name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    return name;
}
} // namespace

TGame::TGame(std::string namesFile) : NamesFile(std::move(namesFile)) {
    for (int i = 0; i < PlanetTypeCount; ++i)
        PlanetTypes[i].Name = ModelTypeName(PlanetKinds[i].Name);
}

int32_t TGame::ShipTotal() const {
    int32_t total = 0;
    for (const TPlayer& player : Players)
        total += player.ShipCount;
    return total;
}

std::unique_ptr<TGame> TGame::Create(const std::string& namesFile) {
    std::unique_ptr<TGame> game(new TGame(namesFile));
    // On failure the unique_ptr destroys the unfinished game on return, so its destructor runs
    // here too.
    if (!game->NewGame()) return nullptr;
    return game;
}

TGame::~TGame() {
    // ClearGame clears PlayerShip; keep it when it belongs to another game that is still alive
    // (a new game assigned over an old one), so that it neither dangles nor gets lost.
    bool own = false;
    // Ownership has to be settled before ClearGame, while the ships are still listed. Only
    // addresses are compared; PlayerShip is never dereferenced.
    for (const TPlayer& player : Players)
        for (const auto& ship : player.Ships)
            own = own || ship.get() == PlayerShip;
    TShip* const other = own ? nullptr : PlayerShip;
    ClearGame();
    PlayerShip = other;
}

// Needs 0 <= i < ShipCount of player p, unchecked. The reference points into Dirs, so a later call
// for the same player after a fleet change may overwrite it or leave it dangling.
const std::array<double, 2>& TGame::FormationDir(int p, int i) {
    TFormation& f = Formations[p];
    const int n = Players[p].ShipCount;
    if (f.Count != n) {
        // Fleets change size all the time in a large war: renew the angles lazily, not all n.
        f.Count = n;
        // Raising the stamp makes every cached angle stale at once. When the counter wraps to 0,
        // old entries could match again, so all are reset and counting restarts at 1.
        if (++f.Stamp == 0) {
            std::fill(f.Stamps.begin(), f.Stamps.end(), 0u);
            f.Stamp = 1;
        }
        f.Dirs.resize(n);
        // Added entries get stamp 0, which the current stamp never equals here, so they are
        // computed on first use.
        f.Stamps.resize(n, 0u);
    }
    std::array<double, 2>& dir = f.Dirs[i];
    if (f.Stamps[i] != f.Stamp) {
        f.Stamps[i] = f.Stamp;
        // The product is an integer and the division is done in double, so fractions survive: ship
        // 3 of 8 gets 135 degrees, ship 1 of 7 about 51.43.
        const double theta = (i * 360) / static_cast<double>(n) * DegToRad;
        dir = {std::cos(theta), std::sin(theta)};
    }
    return dir;
}

TSector& TGame::CurrentSector() {
    return Sectors[ViewSector.X][ViewSector.Y];
}

TVector2f TGame::GalaxyPosition(TVector2f p, TSectorCoord s) {
    return Vector2f(p.x + static_cast<float>(s.X) * SectorSize, p.y + static_cast<float>(s.Y) * SectorSize);
}

// Vector from a to b across sectors. The subtraction happens in double before narrowing, because
// floats near the far edge of the galaxy are 0.25 apart. With a.x = 99990 in column 3 and b.x = 20
// in column 4, dx is 20 + 100000 - 99990 = 30.
TVector2f TGame::GalaxyDelta(TVector2f a, TVector2f b, TSectorCoord sa, TSectorCoord sb) {
    const double dx = static_cast<double>(b.x) + (sb.X - sa.X) * SectorSizeD - a.x;
    const double dy = static_cast<double>(b.y) + (sb.Y - sa.Y) * SectorSizeD - a.y;
    return Vector2f(static_cast<float>(dx), static_cast<float>(dy));
}

float TGame::PlanetCapacity(const TPlanet& planet) {
    return PlanetKinds[planet.PlanetType].CapacityPerSize * planet.Size;
}

TPlanet* TGame::NearestPlanet(const TShip* ship) {
    if (ship == nullptr) return nullptr;
    TSector& sector = Sectors[ship->Sector.X][ship->Sector.Y];
    TNearestSearch search;
    // The orbit index doubles as the scan order, so Best() can index Planets directly.
    for (int i = 0; i < sector.PlanetCount; ++i)
        search.Offer(TNearestSearch::DistSqr(ship->Position, sector.Planets[i].Position), i);
    return search.Best() >= 0 ? &sector.Planets[search.Best()] : nullptr;
}

TShip* TGame::FindTarget(const TShip& ship) {
    // The index answers only for a real player and a sector on the grid. Other ships fall through
    // to the scan, where an owner of -1 makes every player's ships candidates.
    if (Index.Live() && ship.Owner >= 0 && ship.Owner < PlayerCount && OnGrid(ship.Sector))
        return Index.FindTarget(ship);
    // The scan meets the candidates in scan order: their place is a count.
    TShip* best = nullptr;
    TNearestSearch search;
    int32_t order = 0;
    for (int p = 0; p < PlayerCount; ++p) {
        if (p == ship.Owner) continue;
        const TPlayer& player = Players[p];
        for (int i = 0; i < player.ShipCount; ++i) {
            TShip* other = player.Ships[i].get();
            if (!(other->Sector == ship.Sector)) continue;
            // The order rises with each candidate, so on equal distances the earlier ship stays.
            // Null is returned when none is nearer than SearchDistance, which can happen within
            // one sector since its diagonal is longer.
            if (search.Offer(TNearestSearch::DistSqr(ship.Position, other->Position), order++)) best = other;
        }
    }
    return best;
}

bool TGame::HasHostilePlanet(int p, TSectorCoord s) const {
    const TSector& sector = Sectors[s.X][s.Y];
    for (int i = 0; i < sector.PlanetCount; ++i) {
        const int owner = sector.Planets[i].Owner;
        // Unclaimed planets (-1) are not hostile.
        if (owner >= 0 && owner != p) return true;
    }
    return false;
}

bool TGame::HasPlayerPlanet(TSectorCoord s) const {
    const TSector& sector = Sectors[s.X][s.Y];
    for (int i = 0; i < sector.PlanetCount; ++i)
        if (sector.Planets[i].Owner == 0) return true;
    return false;
}

// Unlike FindTarget, the scan has no distance limit: one ship of another player anywhere in the
// sector is enough.
bool TGame::HasEnemyShips(int p, TSectorCoord s) const {
    if (Index.Live() && p >= 0 && p < PlayerCount && OnGrid(s)) return Index.HasEnemyShips(p, s);
    for (int q = 0; q < PlayerCount; ++q) {
        if (q == p) continue;
        const TPlayer& player = Players[q];
        for (int i = 0; i < player.ShipCount; ++i)
            if (player.Ships[i]->Sector == s) return true;
    }
    return false;
}
