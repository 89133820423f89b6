// TSectorIndex: building the index at the start of the ship walk, keeping it current during the
// walk, and the target search over one sector.
#include "game/SectorIndex.h"

#include "game/NearestSearch.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int PrefetchAhead = 16;

// A dead entry: no distance to it compares below or equal to anything.
void Kill(float& x, float& y, int32_t& node) {
    x = y = std::numeric_limits<float>::quiet_NaN();
    node = -1;
}
} // namespace

void TSectorIndex::Build() {
    Indexed = false;
    int32_t total = 0;
    for (int p = 0; p < PlayerCount; ++p) {
        NodeBase[p] = total;
        NodeSpan[p] = Players[p].ShipCount;
        total += Players[p].ShipCount;
    }
    // These grow only past the largest number of ships so far, that is after ships were built.
    const auto size = static_cast<size_t>(total);
    if (Nodes.size() < size) {
        Nodes.resize(size);
        Entries.resize(size);
        Staging.resize(size);
        Aims.resize(size);
    }
    Movers.clear();
    Movers.reserve(size); // a ship changes sector at most once in its step
    for (int k = 0; k < OccupiedCount; ++k)
        SectorShips[Occupied[k].X][Occupied[k].Y] = TSectorShips{};
    OccupiedCount = 0;

    for (int p = 0; p < PlayerCount; ++p) {
        const TPlayer& player = Players[p];
        for (int i = 0; i < player.ShipCount; ++i) {
            if (i + PrefetchAhead < player.ShipCount) PrefetchShip<0>(player.Ships[i + PrefetchAhead].get());
            TShip* ship = player.Ships[i].get();
            // Only a ship edited by hand can be off the grid; then this walk scans.
            if (!OnGrid(ship->Sector)) return;
            const int32_t n = NodeBase[p] + i;
            Nodes[n] = TShipNode{ship, 0, ship->Sector, static_cast<int8_t>(p), false};
            Staging[n] = TShipEntry{ship->Position.x, ship->Position.y, n, ship->Sector};
            Aims[n] = ship->Target;
            TSectorShips& sector = Occupy(ship->Sector);
            ++sector.Total;
            ++sector.Count[p];
        }
    }
    int32_t start = 0;
    for (int k = 0; k < OccupiedCount; ++k) {
        TSectorShips& sector = SectorShips[Occupied[k].X][Occupied[k].Y];
        sector.Start = start;
        start += sector.Total;
    }
    for (int32_t n = 0; n < total; ++n) {
        const TShipEntry& e = Staging[n];
        TSectorShips& sector = SectorShips[e.Sector.X][e.Sector.Y];
        Nodes[n].Entry = sector.Start + sector.Length++;
        Entries[Nodes[n].Entry] = e;
    }
    Indexed = true;
}

TSectorIndex::TSectorShips& TSectorIndex::Occupy(TSectorCoord s) {
    TSectorShips& sector = SectorShips[s.X][s.Y];
    if (!sector.Listed) {
        sector.Listed = true;
        Occupied[OccupiedCount++] = s;
    }
    return sector;
}

void TSectorIndex::UnfileNode(const TShipNode& node) {
    TShipEntry& e = EntryOf(node);
    Kill(e.X, e.Y, e.Node);
    TSectorShips& sector = SectorShips[node.Sector.X][node.Sector.Y];
    --sector.Total;
    --sector.Count[node.Player];
}

void TSectorIndex::Refile(int p, int i) {
    const int32_t n = NodeBase[p] + i;
    TShipNode& node = Nodes[n];
    const TShip& ship = *node.Ship;
    Aims[n] = ship.Target;
    if (ship.Sector == node.Sector) {
        TShipEntry& e = EntryOf(node);
        e.X = ship.Position.x;
        e.Y = ship.Position.y;
        return;
    }
    if (!OnGrid(ship.Sector)) {
        Indexed = false;
        return;
    }
    UnfileNode(node);
    const TShipEntry e{ship.Position.x, ship.Position.y, n, ship.Sector};
    if (node.Moved) {
        Movers[node.Entry] = e;
    } else {
        node.Moved = true;
        node.Entry = static_cast<int32_t>(Movers.size());
        Movers.push_back(e);
    }
    node.Sector = ship.Sector;
    TSectorShips& sector = Occupy(node.Sector);
    ++sector.Total;
    ++sector.Count[p];
}

void TSectorIndex::Remove(int p, int i, int last) {
    const int32_t gone = NodeBase[p] + i, moved = NodeBase[p] + last;
    UnfileNode(Nodes[gone]);
    if (gone != moved) {
        // The last ship takes entry i of the list, and with it node `gone`.
        Nodes[gone] = Nodes[moved];
        EntryOf(Nodes[gone]).Node = gone;
        Aims[gone] = Aims[moved];
    }
    Nodes[moved].Ship = nullptr;
    Aims[moved] = nullptr;
}

void TSectorIndex::ClearTargets(const TShip* s) {
    if (Stepping != nullptr && Stepping->Target == s) Stepping->Target = nullptr;
    const TShip* const* aims = Aims.data();
    for (int p = 0; p < PlayerCount; ++p)
        for (int32_t n = NodeBase[p], end = n + Players[p].ShipCount; n < end; ++n)
            if (aims[n] == s && Nodes[n].Ship->Target == s) Nodes[n].Ship->Target = nullptr;
}

// The target search of TNearestSearch over the ships filed under one sector, offered in whatever
// order they are filed with their nodes as places in the scan. Dead entries have NaN distances
// and never win.
TShip* TSectorIndex::FindTarget(const TShip& ship) const {
    if (!HasEnemyShips(ship.Owner, ship.Sector)) return nullptr;
    const TSectorShips& sector = SectorShips[ship.Sector.X][ship.Sector.Y];
    const auto ownFirst = static_cast<uint32_t>(NodeBase[ship.Owner]);
    const auto ownCount = static_cast<uint32_t>(NodeSpan[ship.Owner]);
    TNearestSearch search;
    const auto consider = [&](const TShipEntry& e) {
        if (static_cast<uint32_t>(e.Node) - ownFirst < ownCount) return;
        search.Offer(TNearestSearch::DistSqr(ship.Position, e.X, e.Y), e.Node);
    };
    const TShipEntry* e = Entries.data() + sector.Start;
    for (const TShipEntry* end = e + sector.Length; e != end; ++e)
        consider(*e);
    for (const TShipEntry& m : Movers)
        if (m.Sector == ship.Sector) consider(m);
    return search.Best() >= 0 ? Nodes[search.Best()].Ship : nullptr;
}
