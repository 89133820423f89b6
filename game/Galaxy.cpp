// Galaxy generation and the star-name list.
#include "game/Game.h"

#include "engine/math/GameMath.h"
#include "game/Globals.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdio>
#include <utility>

namespace {
// The layout of a new galaxy.
// MinSystems to MinSystems + SystemChoices - 1 star systems (fewer when the names run out).
constexpr int MinSystems = 21, SystemChoices = 10;
// The human's home lies in the columns and rows HomeFrom to HomeFrom + HomeChoices - 1, near the
// middle of the grid.
constexpr int HomeFrom = 6, HomeChoices = 11;
// A star's colour channels lie in StarTintMin..255.
constexpr int StarTintMin = 200;
// Planets are PlanetMinSize to PlanetMinSize + PlanetSizeSpread across; planet i orbits on ring
// i + 1, the rings OrbitSpacing apart and OrbitWidth wide.
constexpr int PlanetMinSize = 10, PlanetSizeSpread = 5, OrbitWidth = 1000;
constexpr double OrbitSpacing = 5000.0;
// A background star is grey, StarGreyMin..255, each channel up to StarTint - 1 darker.
constexpr int StarGreyMin = 56, StarTint = 10;
// Home planets start with HomePopulation. The human's flagship starts FlagshipOrbit planet sizes
// from its planet's centre.
constexpr int HomePopulation = 10;
constexpr double FlagshipOrbit = 1.1;
// Player p's home planet is of the (p mod n)-th of the n home-world kinds of PlanetKinds, in table
// order: the human's of the first, the computer players' of each by turns.
constexpr uint8_t HomeKind(int p) {
    int n = 0;
    for (const TPlanetKind& kind : PlanetKinds)
        n += kind.HomeWorld ? 1 : 0;
    int pick = p % n;
    for (int type = 0;; ++type)
        if (PlanetKinds[type].HomeWorld && pick-- == 0) return static_cast<uint8_t>(type);
}
static_assert(std::any_of(std::begin(PlanetKinds), std::end(PlanetKinds),
                          [](const TPlanetKind& kind) { return kind.HomeWorld; }),
              "a home planet needs a home-world kind");

// The camera of a new game: StartCamDist behind the flagship, pitched down by StartCamPitch.
constexpr float StartCamDist = 10, StartCamPitch = 30;

// Reads path (FixPath applied) into lines split at CR, LF or CR LF; a final line without a
// break counts, a break at the end adds no empty line. Bytes are kept as they are.
// On failure records an error naming the file and returns false.
bool ReadNames(const std::string& path, std::vector<std::string>& lines) {
    std::string fixed = path;
    FixPath(fixed);
    std::FILE* f = std::fopen(fixed.c_str(), "rb");
    if (f == nullptr) {
        SetError("[NewGame] Star names file \"" + fixed + "\" not found or cannot be opened.");
        return false;
    }
    std::string data;
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, got);
    const bool failed = std::ferror(f) != 0;
    (void)std::fclose(f); // read only: nothing is lost if closing fails
    if (failed) {
        SetError("[NewGame] Star names file \"" + fixed + "\" cannot be read.");
        return false;
    }
    size_t start = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] != '\r' && data[i] != '\n') continue;
        lines.emplace_back(data, start, i - start);
        if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < data.size()) lines.emplace_back(data, start, data.size() - start);
    return true;
}

// v rounded to single precision, kept strictly below limit (a draw just below 1 can round up).
float Below(double v, float limit) {
    return std::min(static_cast<float>(v), std::nextafter(limit, 0.0f));
}

// Swaps each name with a random one, leaving empty lines where they are.
void ShuffleNames(std::vector<std::string>& names) {
    const int count = static_cast<int>(names.size());
    for (int i = 0; i < count; ++i) {
        const int j = Random(count);
        if (names[i].empty() || names[j].empty()) continue;
        std::swap(names[i], names[j]);
    }
}

// A star colour, each channel StarTintMin..255 (drawn red, green, blue).
std::unique_ptr<TColor3b> StarColor() {
    auto color = std::make_unique<TColor3b>();
    color->R = static_cast<uint8_t>(StarTintMin + Random(256 - StarTintMin));
    color->G = static_cast<uint8_t>(StarTintMin + Random(256 - StarTintMin));
    color->B = static_cast<uint8_t>(StarTintMin + Random(256 - StarTintMin));
    return color;
}

// Planet i of a system: its size and its place on the ring i + 1 around the star.
void PlacePlanet(TPlanet& planet, int i) {
    planet.Size = Below(PlanetMinSize + PlanetSizeSpread * RandomReal(), PlanetMinSize + PlanetSizeSpread);
    const double a = 2 * std::numbers::pi * RandomReal();
    const double d = OrbitWidth * RandomReal() + OrbitSpacing * (i + 1);
    planet.Position = Vector2f(static_cast<float>(SectorCentre + d * std::sin(a)),
                               static_cast<float>(SectorCentre + d * std::cos(a)));
}

// A background star anywhere in the cube reaching StarFieldReach around the eye, grey with a
// slight tint.
void ScatterStar(TBackgroundStar& star) {
    const float x = Below((2 * RandomReal() - 1) * StarFieldReach, StarFieldReach);
    const float y = Below((2 * RandomReal() - 1) * StarFieldReach, StarFieldReach);
    const float z = Below((2 * RandomReal() - 1) * StarFieldReach, StarFieldReach);
    star.Position = Vector3f(x, y, z);
    const int v = StarGreyMin + Random(256 - StarGreyMin);
    const int r = v - Random(StarTint);
    const int g = v - Random(StarTint);
    const int b = v - Random(StarTint);
    star.Color = Color3b(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}
} // namespace

void TGame::ClearGame() {
    for (auto& column : Sectors)
        for (TSector& sector : column) {
            sector.Color.reset();
            sector.Name.clear();
            sector.Planets.clear();
            sector.PlanetCount = 0;
            sector.Explored = false;
        }
    for (TPlayer& player : Players) {
        player.Ships.clear();
        player.ShipCount = 0;
        player.DestSector = SectorCoord(-1, -1);
    }
    BeamCount = 0;
    PlayerShip = nullptr;
}

bool TGame::NewGame() {
    ClearGame(); // state: every sector and player emptied, PlayerShip null
    std::vector<std::string> names;
    if (!ReadNames(NamesFile, names)) return false;
    ShuffleNames(names);
    PlaceSystems(names); // state: Sectors, the players' first ships, PlayerShip
    ViewHomeSystem();    // state: the camera, ViewSector, SectorZoom, MapSectorX/Y
    for (TBackgroundStar& star : Stars)
        ScatterStar(star); // state: Stars
    return true;
}

void TGame::PlaceSystems(const std::vector<std::string>& names) {
    int p = 0; // next player to place; -1 once all are placed
    const int last = std::min(static_cast<int>(names.size()) - 1, Random(SystemChoices) + MinSystems - 1);
    for (int k = last; k >= 0; --k) {
        const TSectorCoord coord = SystemPlace(p);
        TSector& sector = Sectors[coord.X][coord.Y];
        sector.Name = names[k];
        sector.Color = StarColor();
        sector.Background = static_cast<int8_t>(p == 1 || p == 2 ? p : 0);
        p = MakePlanets(sector, coord, p);
    }
}

TSectorCoord TGame::SystemPlace(int p) const {
    int X, Y;
    if (p == 0) {
        X = HomeFrom + Random(HomeChoices);
        Y = HomeFrom + Random(HomeChoices);
    } else {
        do {
            X = Random(GalaxyGrid);
            Y = Random(GalaxyGrid);
        } while (Sectors[X][Y].Color);
    }
    return SectorCoord(X, Y);
}

int TGame::MakePlanets(TSector& sector, TSectorCoord coord, int p) {
    int planetCount = Random(MaxPlanets + 1);
    planetCount *= Random(2);
    if (p >= 0 && planetCount < 1) planetCount = 1;
    sector.PlanetCount = static_cast<int8_t>(planetCount);
    sector.Planets.assign(planetCount, TPlanet{});
    const int home = Random(planetCount);
    for (int i = 0; i < planetCount; ++i) {
        TPlanet& planet = sector.Planets[i];
        PlacePlanet(planet, i);
        if (i == home && p >= 0) {
            SettleHome(sector, planet, coord, p);
            p = p + 1 < PlayerCount ? p + 1 : -1;
        } else {
            planet.PlanetType = static_cast<uint8_t>(Random(PlanetTypeCount));
            planet.Owner = -1;
            planet.Population = 0;
        }
    }
    return p;
}

void TGame::SettleHome(TSector& sector, TPlanet& planet, TSectorCoord coord, int p) {
    planet.PlanetType = HomeKind(p);
    planet.Owner = static_cast<int8_t>(p);
    planet.Population = HomePopulation;
    if (p == 0) {
        sector.Explored = true;
        const double b = 2 * std::numbers::pi * RandomReal();
        const double r = FlagshipOrbit * planet.Size;
        const TVector2f at = Vector2f(static_cast<float>(planet.Position.x + r * std::cos(b)),
                                      static_cast<float>(planet.Position.y + r * std::sin(b)));
        TShip* flagship = AddShip(0, at, coord);
        flagship->ShipClass = FlagshipClass;
        flagship->FleetMember = true;
        PlayerShip = flagship;
        AddShip(0, planet.Position, coord);
        AddShip(0, planet.Position, coord)->FleetMember = true;
    } else {
        TShip* flagship = AddShip(p, planet.Position, coord);
        flagship->ShipClass = FlagshipClass;
        flagship->FleetMember = true;
        AddShip(p, planet.Position, coord);
    }
}

void TGame::ViewHomeSystem() {
    if (PlayerShip != nullptr) {
        ViewSector = PlayerShip->Sector;
        CamPos = PlayerShip->Position;
    }
    CamDist = CamDistTarget = StartCamDist;
    CamYaw = CamYawTarget = PlayerShip != nullptr ? PlayerShip->Heading : 0.0f;
    CamPitch = CamPitchTarget = StartCamPitch;

    SectorZoom = true;
    MapSectorX = ViewSector.X;
    MapSectorY = ViewSector.Y;
}
