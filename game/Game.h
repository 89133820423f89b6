// Game.h -- TGame: the whole state of a running game and every operation on it.
// Headless: it needs no window, GL context or audio device.
#pragma once

#include "game/GameTypes.h"
#include "game/Ship.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class TParticleEngine;

struct TPlayer {
    std::vector<std::unique_ptr<TShip>> Ships; // owned; entry 0 is the fleet leader
    int32_t ShipCount = 0;                     // == Ships.size()
    TSectorCoord DestSector{-1, -1};           // X = -1: no fleet destination
    TVector2f DestPos;
    bool InCombat = false;
};

class TGame {
  public:
    // The names file of the real game, relative to the working folder.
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
    // Either way gives the same results; below SectorIndexMinShips ships in all the scans cost
    // less than building the index, so the tick scans.
    bool UseSectorIndex = true;
    int32_t SectorIndexMinShips = 1000;

    // Queries; none changes state.
    TSector& CurrentSector();
    static TVector2f GalaxyPosition(TVector2f p, TSectorCoord s);
    static TVector2f GalaxyDelta(TVector2f a, TVector2f b, TSectorCoord sa, TSectorCoord sb);
    static float PlanetCapacity(const TPlanet& planet);
    TPlanet* NearestPlanet(const TShip* ship);
    TShip* FindTarget(const TShip& ship);
    bool HasHostilePlanet(int p, TSectorCoord s) const;
    bool HasPlayerPlanet(TSectorCoord s) const;
    bool HasEnemyShips(int p, TSectorCoord s) const;

    // Galaxy. NewGame returns false, with the error text recorded and the model
    // left cleared, when the names file cannot be read.
    bool NewGame();
    void ClearGame();

    // Ships and warp. AddShip returns null (error text recorded) for p outside 0..7;
    // the ship it returns is owned by Players[p].
    TShip* AddShip(int p, TVector2f position, TSectorCoord sector);
    void WarpTo(TShip& ship, TVector2f destination, TSectorCoord destSector);
    void UpdateWarp(TShip& ship, int p);
    static void CrossSectorBorder(TShip& ship);
    void DestroyShip(TShip* ship);
    void RemoveShip(int p, int i);

    // One game step.
    void Tick();

    // Appends a line to the global MessageLog, keeping its last five lines.
    void AddMessage(const std::string& text);

    // Behaviour and combat.
    void ShipBehaviour(TShip& s, int p, int i);
    void CombatStep(TShip& s);
    // The 100 explosion particles of a destroyed ship at position, carried along by velocity
    // (with all their random draws). Called only when ParticleEngine is set.
    void SpawnExplosion(TVector2f position, TVector2f velocity);

  private:
    explicit TGame(std::string namesFile);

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

    // The sector index (ShipIndex.cpp). It lives only during the ship walk of a tick: built from
    // the ship lists when the walk starts, kept up to date by RemoveShip and by refiling each
    // ship after its step (the walk is the only place where ships move while the index lives),
    // dropped when the walk ends. Outside the walk the queries scan, so ships edited directly
    // between ticks never meet a stale index.
    //
    // Ship i of player p is node NodeBase[p] + i, so node order is the scan order (players 0..7,
    // ships in list order) and FindTarget breaks distance ties by the lower node. Each node has
    // one entry holding its ship's position as of the ship's last step: entries are grouped by
    // sector when the walk starts; a ship that changes sector during the walk leaves a dead entry
    // (NaN position, node -1) behind and gets a new one in Movers.
    struct TShipNode {
        TShip* Ship = nullptr;
        int32_t Entry = 0;   // in Entries, or in Movers when Moved
        TSectorCoord Sector; // the sector it is filed under
        int8_t Player = 0;
        bool Moved = false;
    };
    struct TShipEntry {
        float X = 0, Y = 0;
        int32_t Node = -1;
        TSectorCoord Sector;
    };
    struct TSectorShips {
        int32_t Start = 0, Length = 0; // its entries, as grouped when the walk started
        int32_t Total = 0;             // ships in the sector now
        std::array<int32_t, PlayerCount> Count{};
        bool Listed = false; // in Occupied
    };
    std::vector<TShipNode> Nodes;
    std::vector<TShipEntry> Entries, Movers, Staging;
    // Aims[n]: node n's Target as of its ship's last step, null for a removed ship. Only the
    // stepping ship sets a target during the walk, so a removal need only look at these and at
    // Stepping.
    std::vector<const TShip*> Aims;
    TShip* Stepping = nullptr;
    std::array<int32_t, PlayerCount> NodeBase{}, NodeSpan{};
    std::array<std::array<TSectorShips, GalaxyGrid>, GalaxyGrid> SectorShips;
    // The sectors that held a ship during the last walk: the next build clears only these.
    std::array<TSectorCoord, GalaxyGrid * GalaxyGrid> Occupied;
    int32_t OccupiedCount = 0;
    bool Indexed = false;

    void BuildSectorIndex();
    TShipEntry& EntryOf(const TShipNode& node) {
        return node.Moved ? Movers[node.Entry] : Entries[node.Entry];
    }
    TSectorShips& Occupy(TSectorCoord s);
    void UnfileNode(const TShipNode& node);
    void RefileShip(int p, int i);
    void RemoveFromSectorIndex(int p, int i, int last);
    void ClearTargetsInIndex(const TShip* s);
    TShip* FindTargetInSector(const TShip& ship) const;
};
