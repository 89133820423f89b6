// StarNameFixture.h -- invented star names for tests and benchmarks, made by code so that no
// test depends on the asset generator.
#pragma once

#include <fstream>
#include <string>
#include <vector>

// count distinct names ("Azurel", "Brinth", ...), the same list on every call.
inline std::vector<std::string> InventedStarNames(int count) {
    static const char* const heads[] = {"Az",  "Br",  "Cal", "Dor", "El",  "Fen", "Gal",  "Hy",  "Ix", "Jor",
                                        "Kel", "Lum", "Mor", "Nev", "Ost", "Pel", "Quin", "Rho", "Sy", "Tor"};
    static const char* const tails[] = {"urel", "inth", "ara", "os",    "ion",
                                        "eth",  "ova",  "ix",  "andor", "une"};
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        std::string name = std::string(heads[i % 20]) + tails[(i / 20 + i) % 10];
        if (i >= 200) {
            name += ' ';
            name += std::to_string(i / 200 + 1);
        }
        names.push_back(name);
    }
    return names;
}

// Writes lines joined by eol, with eol after the last line when trailingBreak is set.
inline bool WriteNamesFile(const std::string& path, const std::vector<std::string>& lines,
                           const std::string& eol = "\n", bool trailingBreak = true) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (size_t i = 0; i < lines.size(); ++i) {
        out << lines[i];
        if (i + 1 < lines.size() || trailingBreak) out << eol;
    }
    return static_cast<bool>(out);
}
