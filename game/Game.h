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

    // The ships by sector while the tick walks them (UseSectorIndex).
    TSectorIndex Index{Players};
};
