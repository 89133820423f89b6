// SectorIndex.h -- TSectorIndex: the ships of the tick's ship walk filed by sector, with counts per
// player, so that target searches look at one sector and enemy checks count instead of scan.
#pragma once

#include "game/Player.h"

#include <array>
#include <cstdint>
#include <vector>

// The index lives only during the ship walk of a tick: built from the ship lists when the walk
// starts, kept up to date by Remove and by refiling each ship after its step (the walk is the only
// place where ships move while the index lives), dropped when the walk ends. Outside the walk the
// game's queries scan, so ships edited directly between ticks never meet a stale index.
//
// Ship i of player p is node NodeBase[p] + i, so node order is the scan order of TNearestSearch
// (players 0..7, ships in list order) and a node is its ship's place in it. Each node has one
// entry holding its ship's position as of the ship's last step: entries are grouped by sector when
// the walk starts; a ship that changes sector during the walk leaves a dead entry (NaN position,
// node -1) behind and gets a new one in Movers.
//
// Its buffers grow only past the largest number of ships so far, so a walk after the first
// allocates nothing unless ships were built.
class TSectorIndex {
  public:
    // players: the game's ship lists, which the index reads and whose ships' Target it clears.
    explicit TSectorIndex(const std::array<TPlayer, PlayerCount>& players) : Players(players) {}
    TSectorIndex(const TSectorIndex&) = delete;
    TSectorIndex& operator=(const TSectorIndex&) = delete;

    // Files every ship of every player. A ship off the grid (only one edited by hand can be)
    // leaves the index off for the walk.
    void Build();
    // The index is built and current: the queries below may answer.
    bool Live() const { return Indexed; }
    // Ends the index until the next Build; also the way to end it early (a ship built mid-walk).
    void Drop() { Indexed = false; }
    // The ship the walk is stepping (null between walks): its Target may be newer than its node's.
    void SetStepping(TShip* ship) { Stepping = ship; }

    // After ship i of player p made its step: its entry and aim follow the ship. A ship that left
    // the grid drops the index.
    void Refile(int p, int i);
    // Ship i of player p leaves its list and the last ship, `last`, takes entry i. Called before
    // the lists change.
    void Remove(int p, int i, int last);
    // Clears every Target that points to s.
    void ClearTargets(const TShip* s);

    // The answers of TGame::FindTarget and HasEnemyShips while Live, for a ship of a player
    // 0..7 and a sector on the grid. An enemy of player p is a ship of any other player.
    TShip* FindTarget(const TShip& ship) const;
    bool HasEnemyShips(int p, TSectorCoord s) const {
        const TSectorShips& sector = SectorShips[s.X][s.Y];
        return sector.Total > sector.Count[p];
    }

  private:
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

    const std::array<TPlayer, PlayerCount>& Players;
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

    TShipEntry& EntryOf(const TShipNode& node) {
        return node.Moved ? Movers[node.Entry] : Entries[node.Entry];
    }
    TSectorShips& Occupy(TSectorCoord s);
    void UnfileNode(const TShipNode& node);
};
