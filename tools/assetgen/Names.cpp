// The star-name list (data/StarNames.txt): invented names built from syllables with a
// fixed seed, one a line, no two alike.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/types/qxTypes.h"
#include "tools/assetgen/AssetGen.h"

namespace assetgen {

namespace {

// Pick draws an index by the length of these tables, so adding or removing an entry changes the
// names that follow, even with the same seed.
const char* const Starts[] = {"Ka",   "Vel", "Tor", "Zy",  "Ash", "Or",  "Ny",  "Quel", "Mir", "Sar",
                              "Thal", "Ev",  "Ul",  "Dra", "Ix",  "Pho", "Ser", "Lu",   "Cae", "Bre",
                              "Yl",   "Fen", "Gal", "Hes", "Jor", "Kyr", "Oph", "Rho",  "Vos", "Zan",
                              "Tir",  "Ael", "Mor", "Sil", "Cor", "Nim", "Pra", "Wen",  "Ob",  "Esh"};
const char* const Middles[] = {"a",  "e",  "i",  "o",  "u",  "ae", "ei", "or",
                               "an", "el", "yr", "is", "un", "ar", "",   ""};
const char* const Ends[] = {"ris", "don",  "thys", "mar", "nos", "lia",  "vex",  "ra",   "tis",  "phor",
                            "nyx", "dell", "quin", "sar", "mos", "reth", "vani", "cyon", "lune", "ka",
                            "th",  "rion", "dris", "mek", "os",  "ul",   "ion",  "esh",  "ante", "oris"};

// The array length N is deduced from the argument, so a grown table needs no separate count.
// Random(N) has to stay below N to index the list.
template <size_t N> const char* Pick(const char* const (&list)[N]) {
    return list[Random(static_cast<int>(N))];
}

} // namespace

bool WriteStarNames(const std::string& root) {
    RandSeed(20240611);
    std::set<std::string> seen;
    std::vector<std::string> names;
    while (names.size() < 160) {
        std::string name = std::string(Pick(Starts)) + Pick(Middles) + Pick(Ends);
        // The length is tested before a suffix is added, so a finished name can be longer than 11:
        // ten letters plus " Prime" make 16.
        if (name.size() < 4 || name.size() > 11) continue;
        // Lower-case everything after the first letter, then an occasional numeral.
        for (size_t i = 1; i < name.size(); ++i)
            if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
        // About one name in nine gets a suffix. It counts towards uniqueness, so a bare name and
        // the same name with " Minor" may both be listed.
        if (Random(9) == 0) name += Random(2) == 0 ? " Prime" : " Minor";
        // The set only detects repeats, while the vector keeps the order of drawing. A repeat adds
        // nothing, and the loop draws again until 160 are stored.
        if (seen.insert(name).second) names.push_back(name);
    }
    std::string path = root + "/data/StarNames.txt";
    // Binary mode keeps each line end a single byte on Windows too. fopen does not create the data
    // directory, so it must exist already.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "velmora-assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = true;
    for (const std::string& n : names)
        ok = std::fprintf(f, "%s\n", n.c_str()) > 0 && ok;
    // fclose stands on the left of && so that the file is closed even after a failed write. Its
    // result matters because buffered text may reach the disk only here.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

} // namespace assetgen
