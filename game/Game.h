// Game.h -- TGame: the whole state of a running game and every operation on it.
// Headless: it needs no window, GL context or audio device.
#pragma once

#include "game/GameTypes.h"
#include "game/Player.h"
#include "game/SectorIndex.h"
#include "game/Ship.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class TParticleEngine;

class TGame {
  public:
    // The star names file the game reads, relative to the working folder.
    static constexpr const char* DefaultNamesFile = "data\\StarNames.txt";

    // Creates a game and generates its galaxy from the names file (FixPath applies). Returns
    // null when the file is missing or unreadable; the error text (SetError) then names the file.
    static std::unique_ptr<TGame> Create(const std::string& namesFile = DefaultNamesFile);

    TGame(const TGame&) = delete;
    TGame& operator=(const TGame&) = delete;
    virtual ~TGame();

    TVector2f CamPos;
    float CamYaw = 0;
    float CamPitch = 0;
    float CamYawTarget = 0;   // [0, 360)
    float CamPitchTarget = 0; // [-90, 90]
    float CamDist = 0;
    float CamDistTarget = 0; // [2, 25]
    TSectorCoord ViewSector;
    std::array<TPlayer, PlayerCount> Players;
    std::array<std::array<TSector, GalaxyGrid>, GalaxyGrid> Sectors; // [X][Y]
    std::array<TBackgroundStar, StarCount> Stars;
    std::array<TPlanetType, PlanetTypeCount> PlanetTypes;
    std::array<TBeam, MaxBeams> Beams; // live ones packed at the front
    int32_t BeamCount = 0;
    TParticleEngine* ParticleEngine = nullptr; // non-owning; null: no explosions are made
    std::string NamesFile;                     // as given to Create, before FixPath
    // While the tick walks the ships, FindTarget and HasEnemyShips answer from an index of the
    // ships by sector. Off: they scan every ship, the reference the index is tested against.
    // Both search by TNearestSearch, so either way gives the same results (the sector index
    // tests compare them); below SectorIndexMinShips ships in all the scans cost less than
    // building the index, so the tick scans.
    bool UseSectorIndex = true;
    int32_t SectorIndexMinShips = 1000;

    // Queries; none changes state.
    TSector& CurrentSector();
    static TVector2f GalaxyPosition(TVector2f p, TSectorCoord s);
    static TVector2f GalaxyDelta(TVector2f a, TVector2f b, TSectorCoord sa, TSectorCoord sb);
    static float PlanetCapacity(const TPlanet& planet);
    // The nearest planet of the ship's sector and the nearest enemy ship in it, by TNearestSearch.
    TPlanet* NearestPlanet(const TShip* ship);
    TShip* FindTarget(const TShip& ship);
    bool HasHostilePlanet(int p, TSectorCoord s) const;
    bool HasPlayerPlanet(TSectorCoord s) const;
    bool HasEnemyShips(int p, TSectorCoord s) const;
    // The ships of all players together.
    int32_t ShipTotal() const;

    // Galaxy. NewGame returns false, with the error text recorded and the model
    // left cleared, when the names file cannot be read.
    bool NewGame();
    void ClearGame();

    // Ships and warp. AddShip returns null (error text recorded) for p outside 0..7;
    // the ship it returns is owned by Players[p].
    TShip* AddShip(int p, TVector2f position, TSectorCoord sector);
    // Orders ship to warp to destination in destSector (a sector of the grid); a ship already
    // warping keeps its warp and nothing is drawn. Otherwise it starts aligning (WarpAligning)
    // toward a point up to WarpScatter units from destination (two random draws), loses its target, and
    // a flagship's order ends its player's combat mode. The jump itself is UpdateWarp's.
    void WarpTo(TShip& ship, TVector2f destination, TSectorCoord destSector);
    // One tick of ship's warp (WarpState > 0; p is its owner). Every tick the engine is on and
    // the ship turns toward the warp target. While aligning (WarpState counted up a tick) it
    // keeps the flight rule (CruiseIfFacing); on reaching WarpJumping it stops. Then it
    // jumps: WarpProgress rises by JumpSpeed / WarpDistance a tick, Sector and Position following the
    // eased line in galaxy coordinates. On arrival it stands on WarpTarget in WarpSector with
    // WarpState 0, engine off and a slow drift along its heading; Players[p] loses its
    // destination, and the human player's arrival explores the sector. No random draws.
    void UpdateWarp(TShip& ship, int p);
    static void CrossSectorBorder(TShip& ship);
    void DestroyShip(TShip* ship);
    // Removes and frees ship i of player p (0 <= i < ShipCount, not checked): every ship aiming
    // at it loses its target, PlayerShip becomes null if it was the flagship, a flagship takes
    // its player's destination with it, and the player's last ship moves into index i (the
    // others keep theirs). Pointers to the ship dangle afterwards.
    void RemoveShip(int p, int i);

    // One game step.
    void Tick();

    // Appends a line to the global MessageLog, keeping its last five lines.
    void AddMessage(const std::string& text);

    // Behaviour and combat.
    // One tick's decisions for s, ship i of player p, when it is not warping. An escort chases
    // its target, else keeps formation around its leader (warping to the leader's sector), else
    // guards the nearest planet; a computer flagship enters combat mode (1 % a tick) or leaves
    // it with the enemies in its sector, and out of combat now and then (0.1 %) sends its fleet
    // to a random planet; the human flagship in combat mode takes the next target, and with
    // none left captures the nearest planet and ends combat. Changes s's heading, velocity,
    // engine and target, the player's combat mode and destination; may start warps and log.
    void ShipBehaviour(TShip& s, int p, int i);
    // s's weapon for one tick. A target in another sector is dropped; with a target and not
    // warping, a computer ship turns toward it, and within 100 units and with its cooldown at 0
    // s fires: cooldown 50, a beam when the view shows the sector, 3 to 5 damage (one random
    // draw). A target brought to 0 hull or less is destroyed (DestroyShip), with an explosion
    // when ParticleEngine is set and the view shows its sector.
    void CombatStep(TShip& s);
    // The 100 explosion particles of a destroyed ship at position, carried along by velocity
    // (with all their random draws). Called only when ParticleEngine is set.
    void SpawnExplosion(TVector2f position, TVector2f velocity);

  private:
    explicit TGame(std::string namesFile);

    // The steps of NewGame. Star systems are placed from the end of the shuffled names, 21 to
    // 30 of them: first the players' homes, the human's near the middle of the grid, then the
    // unowned ones, each on a cell without a star.
    void PlaceSystems(const std::vector<std::string>& names);
    TSectorCoord SystemPlace(int p) const;
    // Fills sector with its planets; p is the next player to settle (-1: none), returned as
    // the next one after this system.
    int MakePlanets(TSector& sector, TSectorCoord coord, int p);
    // Player p's home planet and first ships: a flagship and an escort, for the human player
    // also a fleet escort, the flagship beside the planet and the sector explored.
    void SettleHome(TSector& sector, TPlanet& planet, TSectorCoord coord, int p);
    // The camera on the flagship, the map zoomed into its sector.
    void ViewHomeSystem();

    // The steps of Tick.
    void FadeBeams();
    // Every owned planet may build a ship and every planet grows toward its capacity.
    void GrowPlanets();
    void BuildShip(const TPlanet& planet, TSectorCoord sector);
    // Behaviour or warp, combat and movement of every ship; returns the scroll of the star
    // field (the flagship's motion reversed).
    TVector2f StepShips();
    void FollowFlagship();
    void ScrollStars(TVector2f scroll);

    // The steps of ShipBehaviour.
    void EscortBehaviour(TShip& s, int p, int i);
    // Where an escort heads; false when it has nothing to head for (no target, no fleet and
    // no planet in reach).
    bool EscortGoal(TShip& s, int p, int i, TVector2f& goal);
    void ComputerFlagshipBehaviour(TShip& s, int p);
    void UpdateComputerCombat(TShip& s, int p);
    // A random planet's surroundings as the player's destination; false when no sector has
    // planets.
    bool ChooseFleetDestination(TPlayer& player);
    void HumanFlagshipBehaviour(TShip& s, int p);

    // cos and sin of the formation angles i * 360 / n of one player for n ships, each made when
    // first asked for since n last changed (Stamps[i] == Stamp).
    struct TFormation {
        int32_t Count = -1;
        uint32_t Stamp = 0;
        std::vector<std::array<double, 2>> Dirs;
        std::vector<uint32_t> Stamps;
    };
    std::array<TFormation, PlayerCount> Formations;
    const std::array<double, 2>& FormationDir(int p, int i);

    // The ships by sector while the tick walks them (UseSectorIndex).
    TSectorIndex Index{Players};
};
