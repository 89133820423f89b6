// The records, the type tables and the queries of TGame; the message log.
#include "tests/game/GameTestSupport.h"

using StateTest = GameTest;

namespace {
// Checks the type tables, the read-only queries of TGame and the message log on small scenes with
// known answers. A scene usually starts from Empty, which gives a game with no systems or ships,
// and then adds planets with AddSystem and ships with AddShip, so each expected result can be
// worked out by hand. The log tests read the shared MessageLog, which the fixture's reset leaves
// empty before the first message.
std::string Line(int i) {
    std::string text = "m";
    text += std::to_string(i);
    return text;
}
} // namespace

using MessageLogTest = GameTest;

TEST_F(StateTest, CreationStoresTheTypeNamesAndLeavesTexturesAtZero) {
    TGame& g = Empty();
    const char* names[] = {"Gas Giant", "Radiated", "Toxic", "Barren", "Desert",
                           "Tundra",    "Ocean",    "Swamp", "Terran", "Gaia"};
    for (int i = 0; i < PlanetTypeCount; ++i) {
        EXPECT_EQ(g.PlanetTypes[i].Name, names[i]);
        EXPECT_EQ(g.PlanetTypes[i].TextureIndex, 0);
    }
    // PlanetKinds is a table apart from the game's PlanetTypes, and the spelling differs: "Gas
    // giant" here, "Gas Giant" there. Text compared with one will not always match the other.
    EXPECT_STREQ(PlanetKinds[0].Name, "Gas giant");
    EXPECT_STREQ(PlanetKinds[9].Name, "Gaia");
    EXPECT_EQ(g.ParticleEngine, nullptr);
}

TEST_F(StateTest, PlanetCapacityByType) {
    // Types 0 to 2 hold nobody whatever their size. They need a rule of their own: type times size
    // fits both cases below, 9 * 12 = 108 and 3 * 10 = 30, but would give 14.5 for type 1 here.
    for (int type = 0; type < 3; ++type)
        EXPECT_EQ(TGame::PlanetCapacity(Planet(type, 14.5f, {})), 0) << type;
    EXPECT_FLOAT_EQ(TGame::PlanetCapacity(Planet(9, 12, {})), 108);
    EXPECT_FLOAT_EQ(TGame::PlanetCapacity(Planet(3, 10, {})), 30);
}

TEST_F(StateTest, GalaxyPositionAndDelta) {
    // A sector is 100000 wide, so column 3 and local x 10 give 3 * 100000 + 10 = 300010.
    const TVector2f p = TGame::GalaxyPosition(Vector2f(10, 20), SectorCoord(3, 4));
    EXPECT_FLOAT_EQ(p.x, 300010);
    EXPECT_FLOAT_EQ(p.y, 400020);
    const TVector2f zero =
        TGame::GalaxyDelta(Vector2f(123, 456), Vector2f(123, 456), SectorCoord(5, 5), SectorCoord(5, 5));
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
    const TVector2f d =
        TGame::GalaxyDelta(Vector2f(0, 0), Vector2f(0, 0), SectorCoord(1, 1), SectorCoord(2, 1));
    EXPECT_FLOAT_EQ(d.x, 100000);
    EXPECT_FLOAT_EQ(d.y, 0);
    // The delta runs from the first point and sector to the second: x is (0 - 10) + (3 - 4) *
    // 100000 = -100010, and y is (5 - 0) + (2 - 4) * 100000 = -199995.
    const TVector2f back =
        TGame::GalaxyDelta(Vector2f(10, 0), Vector2f(0, 5), SectorCoord(4, 4), SectorCoord(3, 2));
    EXPECT_FLOAT_EQ(back.x, -100010);
    EXPECT_FLOAT_EQ(back.y, -199995);
}

TEST_F(StateTest, CurrentSectorFollowsViewSector) {
    TGame& g = Empty();
    g.ViewSector = SectorCoord(7, 3);
    // Comparing addresses proves that the result refers to the stored sector and is not a copy.
    EXPECT_EQ(&g.CurrentSector(), &g.Sectors[7][3]);
}

TEST_F(StateTest, NearestPlanetPicksTheClosestAndTheLowerIndexOnTies) {
    TGame& g = Empty();
    AddSystem(g, 4, 4,
              {Planet(3, 10, Vector2f(50100, 50000)), Planet(3, 10, Vector2f(49900, 50000)),
               Planet(3, 10, Vector2f(50000, 50050))});
    TShip* s = g.AddShip(1, Vector2f(50000, 50000), SectorCoord(4, 4));
    // The distances are 100, 100 and 50, so the last planet wins although it is looked up by a
    // higher index.
    EXPECT_EQ(g.NearestPlanet(s), &g.Sectors[4][4].Planets[2]);
    s->Position = Vector2f(50000, 49000); // planets 0 and 1 at the same distance, planet 2 farther
    // Planets 0 and 1 are now about 1005 away and planet 2 is 1050 away, so the tie decides.
    EXPECT_EQ(g.NearestPlanet(s), &g.Sectors[4][4].Planets[0]);
}

TEST_F(StateTest, NearestPlanetIsNoneWithoutShipPlanetsOrWithinRange) {
    TGame& g = Empty();
    // A null ship is accepted and gives no planet, so callers may pass PlayerShip when there is no
    // flagship.
    EXPECT_EQ(g.NearestPlanet(nullptr), nullptr);
    TShip* s = g.AddShip(1, Vector2f(50000, 50000), SectorCoord(2, 2));
    EXPECT_EQ(g.NearestPlanet(s), nullptr);
    AddSystem(g, 2, 2, {Planet(3, 10, Vector2f(90000, 90000))});
    s->Position = Vector2f(-20000, -20000); // 155000 away: beyond the 100000 search distance
    EXPECT_EQ(g.NearestPlanet(s), nullptr);
}

TEST_F(StateTest, FindTargetIgnoresOwnShipsAndOtherSectors) {
    TGame& g = Empty();
    TShip* me = g.AddShip(2, Vector2f(500, 500), SectorCoord(5, 5));
    g.AddShip(2, Vector2f(501, 500), SectorCoord(5, 5)); // own ship, nearest of all
    g.AddShip(3, Vector2f(500, 500), SectorCoord(6, 5)); // same local point, other sector
    EXPECT_EQ(g.FindTarget(*me), nullptr);
    TShip* far = g.AddShip(0, Vector2f(900, 500), SectorCoord(5, 5));
    TShip* near = g.AddShip(7, Vector2f(600, 500), SectorCoord(5, 5));
    // The ship 100 away beats the one 400 away, although it belongs to a later player and was
    // added last.
    EXPECT_EQ(g.FindTarget(*me), near);
    near->Position = Vector2f(100, 500); // now as far as `far`: the earlier player wins the tie
    EXPECT_EQ(g.FindTarget(*me), far);
}

TEST_F(StateTest, FindTargetOnlyWithinTheSearchDistance) {
    TGame& g = Empty();
    TShip* me = g.AddShip(1, Vector2f(0, 0), SectorCoord(0, 0));
    g.AddShip(2, Vector2f(100000, 0), SectorCoord(0, 0)); // exactly 100000: not below
    EXPECT_EQ(g.FindTarget(*me), nullptr);
    TShip* other = g.AddShip(2, Vector2f(99999, 0), SectorCoord(0, 0));
    // The ship at exactly 100000 is still present, so the limit alone separates the two results.
    EXPECT_EQ(g.FindTarget(*me), other);
}

TEST_F(StateTest, PlanetAndShipPresenceQueries) {
    TGame& g = Empty();
    AddSystem(g, 3, 3, {Planet(3, 10, {}, -1), Planet(4, 10, {}, 2)});
    AddSystem(g, 4, 3, {Planet(3, 10, {}, -1)});
    AddSystem(g, 5, 3, {Planet(3, 10, {}, 0)});
    // Hostile means owned by some player other than the one asked about, so player 2's planet
    // counts against player 0 but not against player 2.
    EXPECT_TRUE(g.HasHostilePlanet(0, SectorCoord(3, 3)));
    EXPECT_FALSE(g.HasHostilePlanet(2, SectorCoord(3, 3)));
    EXPECT_FALSE(g.HasHostilePlanet(0, SectorCoord(4, 3))); // unclaimed planets are not hostile
    // This query is about player 0 alone: a planet of player 2 and an unclaimed one do not count,
    // while the owner 0 planet in (5, 3) does.
    EXPECT_FALSE(g.HasPlayerPlanet(SectorCoord(3, 3)));
    EXPECT_TRUE(g.HasPlayerPlanet(SectorCoord(5, 3)));
    EXPECT_FALSE(g.HasPlayerPlanet(SectorCoord(0, 0)));

    g.AddShip(4, Vector2f(1, 1), SectorCoord(3, 3));
    EXPECT_TRUE(g.HasEnemyShips(0, SectorCoord(3, 3)));
    EXPECT_FALSE(g.HasEnemyShips(4, SectorCoord(3, 3)));
    EXPECT_FALSE(g.HasEnemyShips(0, SectorCoord(4, 3)));
}

TEST_F(MessageLogTest, FirstMessageIsPaddedToFiveLines) {
    TGame& g = Empty();
    EXPECT_TRUE(MessageLog.empty());
    g.AddMessage("Combat ended");
    // The first message takes the log from empty straight to five entries, with blanks in front so
    // that the newest line is at the end.
    EXPECT_EQ(MessageLog, (TStringList{"", "", "", "", "Combat ended"}));
}

TEST_F(MessageLogTest, KeepsTheLastFiveOldestFirst) {
    TGame& g = Empty();
    for (int i = 1; i <= 6; ++i)
        g.AddMessage(Line(i));
    // Six messages for five places: m1 is dropped from the front.
    EXPECT_EQ(MessageLog, (TStringList{"m2", "m3", "m4", "m5", "m6"}));
}

TEST_F(MessageLogTest, EmptyTextIsAnOrdinaryLine) {
    TGame& g = Empty();
    for (int i = 1; i <= 5; ++i)
        g.AddMessage(Line(i));
    g.AddMessage("");
    // The empty text still pushes out m1, so it is stored as a message and not skipped.
    EXPECT_EQ(MessageLog, (TStringList{"m2", "m3", "m4", "m5", ""}));
}
