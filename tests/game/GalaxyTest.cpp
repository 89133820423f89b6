// Galaxy generation, the names file and its faults.
#include "tests/game/GameTestSupport.h"

#include <cmath>
#include <set>

using GalaxyTest = GameTest;

namespace {
// Builds galaxies through TGame::Create from names files written by the fixture, then inspects the
// sectors, players, ships and camera that result. A sector is a star system when its Color is set,
// which SystemCount counts, and HomeOf finds a player's home by searching for the planet it owns.
// The layout depends on the random seed, so tests that compare or sweep galaxies seed the
// generator before creating one. The failure tests expect a null game and read the reason from the
// shared error text, which keeps the first error until it is reset.
double Dist(TVector2f a, TVector2f b) {
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

// Home sector of player p: the sector holding the one planet p owns.
TSectorCoord HomeOf(const TGame& g, int p) {
    for (int x = 0; x < GalaxyGrid; ++x)
        for (int y = 0; y < GalaxyGrid; ++y)
            for (const TPlanet& planet : g.Sectors[x][y].Planets)
                if (planet.Owner == p) return SectorCoord(x, y);
    // No owned planet. Callers check X for a negative value before using the result as an index.
    return SectorCoord(-1, -1);
}

int SystemCount(const TGame& g) {
    int n = 0;
    for (const auto& column : g.Sectors)
        for (const TSector& s : column)
            n += s.Color ? 1 : 0;
    return n;
}
} // namespace

// Sweeps 150 seeds, since a rule about random placement could hold by luck on a single one.
TEST_F(GalaxyTest, InvariantsHoldOverManySeeds) {
    const std::vector<std::string> names = InventedStarNames(100);
    const std::set<std::string> known(names.begin(), names.end());
    const std::string path = WriteNames(names);
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandSeed(seed);
        // The new game is built before the assignment frees the previous one, so the PlayerShip
        // checks below also show that the old game's end leaves the new pointer alone.
        game = TGame::Create(path);
        ASSERT_TRUE(game);
        const TGame& g = *game;

        std::set<std::string> used;
        int systems = 0, explored = 0;
        for (int x = 0; x < GalaxyGrid; ++x)
            for (int y = 0; y < GalaxyGrid; ++y) {
                const TSector& s = g.Sectors[x][y];
                explored += s.Explored ? 1 : 0;
                // A sector without a system must be blank in its other fields too, so code that
                // looks only at the name or the planet count agrees with the Color test.
                if (!s.Color) {
                    EXPECT_TRUE(s.Name.empty());
                    EXPECT_EQ(s.PlanetCount, 0);
                    EXPECT_FALSE(s.Explored);
                    continue;
                }
                ++systems;
                EXPECT_TRUE(known.count(s.Name));
                // insert reports false in second when the name is already in the set, which is how
                // a repeat is caught.
                EXPECT_TRUE(used.insert(s.Name).second) << "name used twice: " << s.Name;
                EXPECT_GE(s.Color->R, 200);
                EXPECT_GE(s.Color->G, 200);
                EXPECT_GE(s.Color->B, 200);
                EXPECT_EQ(s.PlanetCount, static_cast<int>(s.Planets.size()));
                EXPECT_LE(s.PlanetCount, MaxPlanets);
                for (int i = 0; i < s.PlanetCount; ++i) {
                    const TPlanet& planet = s.Planets[i];
                    const double d = Dist(planet.Position, Vector2f(50000, 50000));
                    // Planet i lies in a ring around the sector's centre, 1000 wide and starting
                    // at 5000 * (i + 1): the third planet is 15000 to 16000 away. The 0.01 allows
                    // for float rounding, as floats near 50000 are about 0.004 apart.
                    EXPECT_GE(d, 5000.0 * (i + 1) - 0.01);
                    EXPECT_LE(d, 5000.0 * (i + 1) + 1000 + 0.01);
                    EXPECT_GE(planet.Size, 10);
                    EXPECT_LT(planet.Size, 15);
                    EXPECT_LT(planet.PlanetType, PlanetTypeCount);
                    if (planet.Owner < 0) {
                        EXPECT_EQ(planet.Population, 0);
                    }
                }
            }
        // With 100 names on offer the number of systems is still limited to 21 to 30.
        EXPECT_GE(systems, 21);
        EXPECT_LE(systems, 30);
        // Together with the check on player 0's home below, this means that the one explored
        // sector is that home.
        EXPECT_EQ(explored, 1);

        for (int p = 0; p < PlayerCount; ++p) {
            SCOPED_TRACE("player " + std::to_string(p));
            const TSectorCoord home = HomeOf(g, p);
            // Must stop the test here, because a home of -1 would index outside Sectors on the
            // next line.
            ASSERT_GE(home.X, 0);
            const TSector& sector = g.Sectors[home.X][home.Y];
            const TPlanet* homePlanet = nullptr;
            int owned = 0;
            for (const auto& column : g.Sectors)
                for (const TSector& s : column)
                    for (const TPlanet& planet : s.Planets)
                        if (planet.Owner == p) {
                            ++owned;
                            homePlanet = &planet;
                        }
            // Counted over the whole galaxy, so a second planet anywhere fails. It also guarantees
            // that homePlanet is set before it is dereferenced.
            ASSERT_EQ(owned, 1);
            EXPECT_EQ(homePlanet->Population, 10);
            // Odd players start on type 9 and even ones on type 8, so player 3 gets 9 and player 4
            // gets 8.
            EXPECT_EQ(homePlanet->PlanetType, p % 2 == 1 ? 9 : 8);
            // The condition covers both comparisons: players 1 and 2 get their own number as
            // background, and the others get 0.
            EXPECT_EQ(sector.Background, p == 1 || p == 2 ? p : 0);
            if (p == 0) {
                EXPECT_TRUE(sector.Explored);
                EXPECT_GE(home.X, 6);
                EXPECT_LE(home.X, 16);
                EXPECT_GE(home.Y, 6);
                EXPECT_LE(home.Y, 16);
            }

            const TPlayer& player = g.Players[p];
            ASSERT_EQ(player.ShipCount, p == 0 ? 3 : 2);
            ASSERT_EQ(static_cast<int>(player.Ships.size()), player.ShipCount);
            // An X of -1 stands for no destination, since 0 is a valid column.
            EXPECT_EQ(player.DestSector.X, -1);
            EXPECT_FALSE(player.InCombat);
            for (int i = 0; i < player.ShipCount; ++i) {
                const TShip& s = *player.Ships[i];
                EXPECT_EQ(s.Owner, p);
                EXPECT_TRUE(s.Sector == home);
                EXPECT_EQ(s.ShipClass, i == 0 ? FlagshipClass : EscortClass);
                // Ship 0 is the flagship and ship 1 stays outside the fleet. Entry 2 exists only
                // for player 0, so the other players start with the flagship as their one fleet
                // member.
                EXPECT_EQ(s.FleetMember, i == 0 || i == 2);
                EXPECT_EQ(s.Hull, 100);
                EXPECT_EQ(s.Cooldown, 60);
                EXPECT_EQ(s.WarpState, 0);
                EXPECT_EQ(s.Target, nullptr);
                EXPECT_GE(s.Heading, 0);
                EXPECT_LT(s.Heading, 360);
                const double d = Dist(s.Position, homePlanet->Position);
                if (p == 0 && i == 0) {
                    // Player 0's flagship starts just off its planet, 11 away for a planet of size
                    // 10. The other ships take the planet's position unchanged, so their distance
                    // is exactly 0.
                    EXPECT_NEAR(d, 1.1 * homePlanet->Size, 1e-2);
                } else {
                    EXPECT_EQ(d, 0);
                }
            }
        }

        ASSERT_NE(PlayerShip, nullptr);
        EXPECT_EQ(PlayerShip, g.Players[0].Ships[0].get());
        EXPECT_TRUE(g.ViewSector == PlayerShip->Sector);
        EXPECT_EQ(g.CamPos.x, PlayerShip->Position.x);
        EXPECT_EQ(g.CamPos.y, PlayerShip->Position.y);
        EXPECT_EQ(g.CamYaw, PlayerShip->Heading);
        // Yaw, pitch and distance start equal to their targets, so a new game has no camera
        // movement pending.
        EXPECT_EQ(g.CamYawTarget, PlayerShip->Heading);
        EXPECT_EQ(g.CamPitch, 30);
        EXPECT_EQ(g.CamPitchTarget, 30);
        EXPECT_EQ(g.CamDist, 10);
        EXPECT_EQ(g.CamDistTarget, 10);
        EXPECT_TRUE(SectorZoom);
        EXPECT_EQ(MapSectorX, g.ViewSector.X);
        EXPECT_EQ(MapSectorY, g.ViewSector.Y);
        EXPECT_EQ(g.BeamCount, 0);

        for (const TBackgroundStar& star : g.Stars) {
            for (float c : {star.Position.x, star.Position.y, star.Position.z}) {
                EXPECT_GE(c, -100);
                EXPECT_LT(c, 100);
            }
            EXPECT_GE(star.Color.R, 47);
            EXPECT_GE(star.Color.G, 47);
            EXPECT_GE(star.Color.B, 47);
        }
        // The EXPECT checks do not stop the loop, so this ends it after the first failing seed
        // instead of repeating the fault for the rest.
        if (HasFailure()) return;
    }
}

TEST_F(GalaxyTest, TheSameSeedMakesTheSameGalaxy) {
    auto a = Standard(77);
    // The shared pointer refers to a ship inside a, which stays alive; clearing it keeps that
    // pointer out of the second creation.
    PlayerShip = nullptr;
    auto b = Standard(77);
    ASSERT_TRUE(a && b);
    for (int x = 0; x < GalaxyGrid; ++x)
        for (int y = 0; y < GalaxyGrid; ++y) {
            EXPECT_EQ(a->Sectors[x][y].Name, b->Sectors[x][y].Name);
            // Has to be an ASSERT, because the loop below indexes b's planets with a's count.
            ASSERT_EQ(a->Sectors[x][y].PlanetCount, b->Sectors[x][y].PlanetCount);
            for (int i = 0; i < a->Sectors[x][y].PlanetCount; ++i)
                EXPECT_EQ(a->Sectors[x][y].Planets[i].Position.x, b->Sectors[x][y].Planets[i].Position.x);
        }
    for (int p = 0; p < PlayerCount; ++p)
        EXPECT_EQ(a->Players[p].Ships[0]->Heading, b->Players[p].Ships[0]->Heading);
    // Guards against a generator that ignores its seed, which would pass the comparisons above.
    // One differing name is enough.
    auto c = Standard(78);
    int differences = 0;
    for (int x = 0; x < GalaxyGrid; ++x)
        for (int y = 0; y < GalaxyGrid; ++y)
            differences += a->Sectors[x][y].Name != c->Sectors[x][y].Name;
    EXPECT_GT(differences, 0);
}

TEST_F(GalaxyTest, EmptyFileMakesAnEmptyGalaxyWithDefaultCamera) {
    TGame& g = Empty();
    EXPECT_EQ(SystemCount(g), 0);
    for (const TPlayer& p : g.Players)
        EXPECT_EQ(p.ShipCount, 0);
    EXPECT_EQ(PlayerShip, nullptr);
    EXPECT_TRUE(g.ViewSector == SectorCoord(0, 0));
    EXPECT_EQ(g.CamYaw, 0);
    EXPECT_EQ(g.CamPitch, 30);
    EXPECT_EQ(g.CamDist, 10);
    EXPECT_EQ(MapSectorX, 0);
    EXPECT_EQ(MapSectorY, 0);
    g.Tick(); // an empty galaxy ticks without a flagship
    // A names file of zero bytes is valid input: neither the creation nor the tick reports an
    // error.
    EXPECT_EQ(LastErrorText(), "");
}

TEST_F(GalaxyTest, FewerThanEightNamesLeaveTheLastPlayersEmpty) {
    game = TGame::Create(WriteNames({"Azurel", "Brinth", "Calara", "Doros", "Elion"}));
    ASSERT_TRUE(game);
    EXPECT_EQ(SystemCount(*game), 5);
    for (int p = 0; p < PlayerCount; ++p) {
        // Homes are handed out in player order, one per name: with five names player 0 has 3
        // ships, players 1 to 4 have 2, and the rest have none.
        EXPECT_EQ(game->Players[p].ShipCount, p < 5 ? (p == 0 ? 3 : 2) : 0) << p;
        EXPECT_EQ(HomeOf(*game, p).X >= 0, p < 5) << p;
    }
    // Players without ships or planets stay in the game, so ticking has to cope with them.
    for (int t = 0; t < 100; ++t)
        game->Tick();
}

TEST_F(GalaxyTest, LineBreaksOfEveryKindAndAFinalLineWithoutOne) {
    struct Case {
        std::string bytes;
        std::set<std::string> names;
    };
    // A carriage return with a line feed is one break, and either alone is also one. A break at
    // the very end adds no further name, so a lone break gives one empty name. Tabs and spaces are
    // kept as they are.
    const Case cases[] = {
        {"Azurel\r\nBrinth\rCalara\nDoros", {"Azurel", "Brinth", "Calara", "Doros"}},
        {"Azurel\nBrinth\n", {"Azurel", "Brinth"}},
        {"Azurel\r\n\r\nBrinth\r\n", {"Azurel", "", "Brinth"}},
        {"\n", {""}},
        {"Only", {"Only"}},
        {"Tab\tand  spaces \n", {"Tab\tand  spaces "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        game.reset();
        // WriteRaw writes in binary mode, so the line breaks reach the reader exactly as listed.
        game = TGame::Create(WriteRaw(c.bytes));
        ASSERT_TRUE(game);
        // A multiset keeps repeats, so a name wrongly used for two systems would not go unnoticed
        // as it would in a set.
        std::multiset<std::string> made;
        for (const auto& column : game->Sectors)
            for (const TSector& s : column)
                if (s.Color) made.insert(s.Name);
        EXPECT_EQ(made, std::multiset<std::string>(c.names.begin(), c.names.end()));
    }
}

TEST_F(GalaxyTest, BlankLinesStayInPlaceAndNameSystemsEmpty) {
    // Line 0 is blank, so it never moves; systems are made from the last line down, so the
    // third system made (player 2's home) is always named by line 0.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        RandSeed(seed);
        game.reset();
        game = TGame::Create(WriteNames({"", "Azurel", "Brinth"}));
        ASSERT_TRUE(game);
        const TSectorCoord home2 = HomeOf(*game, 2);
        ASSERT_GE(home2.X, 0);
        EXPECT_EQ(game->Sectors[home2.X][home2.Y].Name, "");
        const TSectorCoord home0 = HomeOf(*game, 0);
        // Player 0's home is made first and so takes the last line, which holds one of the two
        // real names whatever the seed.
        EXPECT_NE(game->Sectors[home0.X][home0.Y].Name, "");
    }
}

TEST_F(GalaxyTest, MissingNamesFileFailsWithTheFileNamed) {
    // The data folder is not created in this test, so the path cannot exist.
    const std::string path = (dir / "data" / "StarNames.txt").generic_string();
    game = TGame::Create(path);
    EXPECT_EQ(game, nullptr);
    EXPECT_NE(LastErrorText().find(path), std::string::npos) << LastErrorText();
    EXPECT_NE(LastErrorText().find("not found"), std::string::npos) << LastErrorText();
    EXPECT_EQ(PlayerShip, nullptr);
}

TEST_F(GalaxyTest, UnreadableNamesFileFailsWithTheFileNamed) {
    std::filesystem::create_directories(dir / "folder");
    const std::string path = (dir / "folder").generic_string(); // opens, but cannot be read as a file
    game = TGame::Create(path);
    EXPECT_EQ(game, nullptr);
    // Only the path is required in the message here, not a particular reason.
    EXPECT_NE(LastErrorText().find(path), std::string::npos) << LastErrorText();
}

TEST_F(GalaxyTest, FirstErrorWinsOverTheNamesFileError) {
    SetError("[Earlier] first");
    EXPECT_EQ(TGame::Create((dir / "missing.txt").generic_string()), nullptr);
    // The failed Create still returns null, but its own message must not replace the one set
    // before it.
    EXPECT_EQ(LastErrorText(), "[Earlier] first");
}

TEST_F(GalaxyTest, BackslashPathsOpen) {
    std::filesystem::create_directories(dir / "data");
    WriteNames(InventedStarNames(30), "\n", true, "data/StarNames.txt");
    // The backslashes are added by hand, so on systems where they are not separators the path
    // opens only if it is converted first.
    game = TGame::Create(dir.string() + "\\data\\StarNames.txt");
    ASSERT_TRUE(game);
    EXPECT_GE(SystemCount(*game), 21);
}

// Without a path the game reads StarNames.txt in the data folder below the working folder.
TEST_F(GalaxyTest, WithoutAPathReadsDataStarNamesOfTheWorkingFolder) {
    // The working folder belongs to the whole process, so it is saved here and put back for the
    // tests that follow.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    game = TGame::Create();
    EXPECT_EQ(game, nullptr);
    EXPECT_NE(LastErrorText().find("\"data/StarNames.txt\""), std::string::npos) << LastErrorText();
    std::filesystem::create_directories(dir / "data");
    WriteNames(InventedStarNames(30), "\n", true, "data/StarNames.txt");
    // Since the first error is kept, the text of the failed attempt would otherwise still be there
    // if the second one failed.
    ResetErrorForTesting();
    std::unique_ptr<TGame> found = TGame::Create();
    // Restored before the assertions, because a failing ASSERT leaves the function at once.
    std::filesystem::current_path(before);

    ASSERT_TRUE(found) << LastErrorText();
    EXPECT_GE(SystemCount(*found), 21);
}
