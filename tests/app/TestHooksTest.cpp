// The environment's hooks for checks: a galaxy fixed by VELMORA_GALAXY_SEED, and the message
// log copied to standard output.
#include "app/TestHooks.h"

#include "tests/support/AppTestSupport.h"
#include "tests/support/TestSystem.h"

#include "game/GameUnit.h"

#include <string>

namespace {
// The galaxy in short: the view sector, then every sector's name.
std::string Galaxy(const TGame& g) {
    std::string names = std::to_string(g.ViewSector.X) + "," + std::to_string(g.ViewSector.Y);
    for (const auto& column : g.Sectors)
        for (const TSector& s : column)
            names += "|" + s.Name;
    return names;
}

class TestHooksTest : public AppTest {
  protected:
    void TearDown() override {
        UnsetEnv(GalaxySeedVariable);
        UnsetEnv(EchoMessagesVariable);
        MessageEcho = nullptr;
        AppTest::TearDown();
    }
};
} // namespace

TEST_F(TestHooksTest, SeedIsTheNumberGivenElseTheClock) {
    const uint32_t clock = SystemTick();
    const struct {
        const char* value;
        uint32_t seed;
    } cases[] = {{"20240611", 20240611}, {"0", 0},       {"4294967295", 4294967295u},
                 {"4294967296", clock},  {"12x", clock}, {"", clock},
                 {"-1", clock},          {" 5", clock},  {"+5", clock}};
    for (const auto& c : cases) {
        SetEnv(GalaxySeedVariable, c.value);
        EXPECT_EQ(StartSeed(), c.seed) << '"' << c.value << '"';
    }
    UnsetEnv(GalaxySeedVariable);
    EXPECT_EQ(StartSeed(), clock);
}

// The page and a native run given the same seed start in the galaxy the scene tests draw from
// that seed, whatever the clock says.
TEST_F(TestHooksTest, GameStartsInTheGalaxyOfTheSeedGiven) {
    SetEnv(GalaxySeedVariable, "20240611");
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const std::string started = Galaxy(*Game);
    Form->Close();
    Form.reset();
    RandSeed(20240611);
    EXPECT_EQ(Galaxy(*TGame::Create()), started);
    RandSeed(SystemTick());
    EXPECT_NE(Galaxy(*TGame::Create()), started);
}

TEST_F(TestHooksTest, MessagesReachStandardOutputOnlyWhenAsked) {
    for (const char* asked : {"", "1"}) {
        SetEnv(EchoMessagesVariable, asked);
        MessageEcho = nullptr;
        ASSERT_NO_FATAL_FAILURE(StartGame());
        testing::internal::CaptureStdout();
        Game->AddMessage("Sending fleet to Somewhere");
        Game->AddMessage("Combat ended");
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  *asked ? "Sending fleet to Somewhere\nCombat ended\n" : "")
            << '"' << asked << '"';
        Form->Close();
        Form.reset();
    }
}
